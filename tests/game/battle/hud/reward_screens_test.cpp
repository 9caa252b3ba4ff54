/*
 * Follows rewards from the server's grant through the chest, card, summary and level-up screens
 * that show them. The screens credit the local player record themselves, so most cases have the
 * server grant a gift, let a screen play it out and then reload the player to compare the two.
 * Other cases feed made-up rewards straight to a screen or card and check that nothing is
 * credited, or that it is credited just once. Waiting for the right moment matters throughout, as
 * reveals, unlock screens and backend calls take several frames.
 */
#include "engine/ui/image.h"
#include "game/battle/rewards/gacha_rewards_screen.h"
#include "game/battle/rewards/level_up_screen.h"
#include "game/battle/rewards/reward_frame.h"
#include "game/battle/rewards/rewards_summary_screen.h"
#include "game/battle/widgets/character_progress_bar.h"
#include "game/characters/widgets/character_color_selector.h"
#include "game/characters/widgets/character_skin_lock.h"
#include "game/shell/utils/time_scaler.h"
#include "game/shop/reward_definition.h"
#include "rewards_fixture.h"

namespace tarvo {
namespace {

using tarvocore::Reward;

class RewardScreens : public RewardsFixture {
 protected:
  GachaRewardsScreen& ShowChest(std::string_view name) {
    // The definitions load asynchronously, so the chest can be looked up only once they have
    // arrived.
    const auto chests = Await<std::shared_ptr<RewardDefinition>>(RewardDefinition::Load);
    return Open<GachaRewardsScreen>(ScreenNames::GachaRewards, {chests->Find(name), true});
  }

  void WaitForItem(const GachaRewardsScreen& chest) {
    // Gives the preceding tap time to take effect; otherwise the wait could end at once on the
    // item that was already showing. An unlock screen lying over the chest also has to be gone.
    RunFrames(2);
    WaitUntil([&] { return chest.IsWaitingForPress() && !Ui().IsShowingUnlockScreens(); }, "an item");
    RunSeconds(0.3);
  }

  static std::string Belongings() {
    // Dumped to text so that currencies, characters and skills can be compared in one go.
    return Json::Array({ToJson(UserData().VirtualCurrencies), ToJson(UserData().Characters),
                        ToJson(UserData().Skills)})
        .Dump();
  }

  /// Has the server grant a gift, and gives the list that a screen is to mirror.
  Rewards ReceiveGift(std::vector<std::string> items) {
    // The gift command expects the player's id ahead of the items.
    items.insert(items.begin(), Session().PlayFabId);
    EXPECT_EQ(server.Gift(items), 0);
    UserData().CheckForLoginUpdates();
    WaitForBackend();
    // Copied before the grant, so the list handed to the screen does not depend on what granting
    // does to the player's record.
    const Rewards rewards = UserData().RewardIDs;
    UserData().GrantGiftItems();
    WaitForBackend();
    return rewards;
  }

  void ExpectTheServerToAgree() {
    // Taken before the reload, which replaces the local records with the server's.
    const std::string mirrored = Belongings();
    LoadPlayer();
    EXPECT_EQ(mirrored, Belongings());
  }
};

TEST_F(RewardScreens, AChestMirrorsExactlyWhatTheServerGranted) {
  const int gold = UserData().SoftCurrency();
  // Five rewards but four items to reveal: both amounts of gold are merged into 200 + 50 = 250,
  // which leaves three after the first.
  Rewards rewards = ReceiveGift({"GD=200", "vekt_01_sp_01=3", "GD=50", "vekt_01_sp_03=100", "GM=20"});
  ASSERT_EQ(rewards.size(), 5u);
  rewards[1].Rarity = "Epic";

  auto& chest = ShowChest("gacha_medium");
  RunSeconds(0.4);
  Screenshot("chest_closed");
  int finishes = 0;
  chest.ShowRewards(
      rewards, [&finishes] { ++finishes; }, "Gift", true);
  WaitForItem(chest);
  EXPECT_EQ(TextOf("RewardAmount"), "+250");
  EXPECT_EQ(TextOf("Balance/Amount"), std::to_string(gold + 250));
  EXPECT_EQ(TextOf("Remaining/Count"), "3");
  Screenshot("chest_gold");

  // Escape moves the chest on just as a tap does.
  PressKey(Key::Escape);
  WaitForItem(chest);
  Screenshot("chest_skill");

  chest.OnScreenTap();
  WaitForScreen(ScreenNames::SkillUnlock);
  RunSeconds(1.8);
  Screenshot("skill_unlock");
  // No input is sent to the unlock screen; it has to close by itself before the chest goes on.
  WaitForItem(chest);

  chest.OnScreenTap();
  WaitForItem(chest);
  EXPECT_TRUE(chest.IsLastReward());
  EXPECT_FALSE(FindNode("Remaining"));
  chest.OnScreenTap();
  WaitUntilClosed(ScreenNames::GachaRewards);
  EXPECT_EQ(finishes, 1);
  ExpectTheServerToAgree();
}

TEST_F(RewardScreens, ALockedSkillsCardSaysUnlockedOnlyWhenItsCardsUnlockIt) {
  // A legendary skill unlocks at two cards and an epic one at three: one card leaves the first locked.
  const Rewards rewards = ReceiveGift({"halrin_01_sp_03=1", "vekt_01_sp_03=3"});
  ASSERT_EQ(rewards.size(), 2u);
  auto& chest = ShowChest("gacha_medium");
  chest.ShowRewards(rewards, {}, "Gift", true);
  for (const Reward& reward : rewards) {
    SCOPED_TRACE(reward.RewardId);
    WaitForItem(chest);
    const bool unlocks = reward.RewardId == "vekt_01_sp_03";
    Screenshot(unlocks ? "chest_unlocked_skill" : "chest_locked_skill");
    EXPECT_EQ(TextOf("RewardAmount"), unlocks ? "Unlocked!" : "+1");
    EXPECT_EQ(TextOf("FragmentBar/Fragments") == "Locked", !unlocks) << TextOf("FragmentBar/Fragments");
    chest.OnScreenTap();
  }
  WaitUntilClosed(ScreenNames::GachaRewards);
  ExpectTheServerToAgree();
}

TEST_F(RewardScreens, ATapHurriesOneStepOfAChestThatNeedNotCredit) {
  const std::string before = Belongings();
  for (const char* name : {"gacha_mini", "gacha_small", "gacha_large"}) {
    auto& chest = ShowChest(name);
    EXPECT_TRUE(chest.IsLastReward()) << "Nothing is left of the chest before";
    // The last argument turns crediting off, and the belongings are compared at the end to prove
    // it.
    chest.ShowRewards({Item("trisk_01", 10, "Legendary")}, {}, "Shop", false);
    chest.OnScreenTap();
    RunFrames(2);
    // A tap during the reveal doubles the speed of time, and normal speed must be back once the
    // item waits for a press.
    EXPECT_EQ(TimeScaler::TimeScale(), 2);
    WaitForItem(chest);
    EXPECT_EQ(TimeScaler::TimeScale(), 1);
    Screenshot(name);
    chest.OnScreenTap();
    WaitUntilClosed(ScreenNames::GachaRewards);
  }
  EXPECT_EQ(Belongings(), before);
}

TEST_F(RewardScreens, AFlippedCardCreditsTheRealAndTheExtraRewardOnce) {
  // The first card shows 5 gems and brings 40 gold as an extra. The second shows 999 gems on its
  // face, but the reward behind it is 40 gold. Both therefore look like gem cards and add 40 gold,
  // and only the first adds gems.
  Reward withExtra = Item("GM", 5);
  withExtra.ExtraReward = std::make_shared<Reward>(Item("GD", 40));
  Reward duplicate = Item("GD", 40);
  duplicate.OverriddenReward = std::make_shared<Reward>(Item("GM", 999));

  for (const auto& [reward, gemsGained] : {std::pair(withExtra, 5), std::pair(duplicate, 0)}) {
    const int gold = UserData().SoftCurrency();
    const int gems = UserData().HardCurrency();
    auto& card = Instantiate<RewardFrame>("rewards/card");
    card.Setup(reward, true, false, "Test");
    EXPECT_EQ(card.RewardType(), RewardFrameTypeId::gm);

    // The reward is applied before the reveal and again at its end, yet the totals may rise only
    // once.
    card.ApplyReward();
    card.PlayEffect([&card] { card.ApplyReward(); });
    WaitUntil([&card] { return !card.PlayingEffect(); }, "the reveal to end");
    EXPECT_EQ(TextOf("Balance/Amount"), std::to_string(gold + 40));
    EXPECT_EQ(UserData().SoftCurrency(), gold + 40);
    EXPECT_EQ(UserData().HardCurrency(), gems + gemsGained);
    // Removed at once, because the next round looks up the balance label by name and could find
    // this card's instead.
    card.GetNode().DestroyNow();
  }
}

TEST_F(RewardScreens, ARewardIdDecidesTheCard) {
  using enum RewardFrameTypeId;
  // The suffix decides first: _sp_ and a number make a skill, _col a colour. A bare id ending in
  // 01 is the character and one ending in 02 a costume, which is also where an unknown id ends up.
  const std::pair<const char*, RewardFrameTypeId> cases[] = {
      {"GD", gd},      {"RP", rp},           {"vekt_01", ch}, {"vekt_01_sp_01", skill},
      {"vekt_02", sk}, {"vekt_02_col", col}, {"None", sk}};
  for (const auto& [id, type] : cases) {
    EXPECT_EQ(RewardFrame::IdentifyRewardType(Item(id, 1)), type) << id;
  }
}

TEST_F(RewardScreens, TheSummaryMirrorsEveryPageOnce) {
  // Eight items with two amounts of gold make seven entries once those are merged. Seven do not
  // fit on a page of six, so they are split into four and three.
  const Rewards rewards = ReceiveGift(
      {"GD=120", "GM=15", "vekt_01_sp_01=2", "vekt_01_col=2", "BF=4", "TK=1", "vekt_01_sp_02=1", "GD=30"});
  int closes = 0;
  const std::function<void()> onClose = [&closes] { ++closes; };
  Open(ScreenNames::RewardSummary, {rewards, true, true, onClose});

  WaitForNode("TapPrompt");
  RunSeconds(1.5);
  EXPECT_TRUE(FindNode("Hook4") && !FindNode("Hook5"));
  Screenshot("reward_summary");
  Tap("TapSurface");
  WaitUntilGone("TapPrompt");

  WaitForNode("TapPrompt");
  EXPECT_TRUE(FindNode("Hook3") && !FindNode("Hook4"));
  Screenshot("reward_summary_second_page");
  Tap("TapSurface");
  WaitUntilClosed(ScreenNames::RewardSummary);
  EXPECT_EQ(closes, 1);
  ExpectTheServerToAgree();
}

TEST_F(RewardScreens, TheSummaryMirrorsANewCharacterAndCostume) {
  Open(ScreenNames::RewardSummary, {ReceiveGift({"trisk_01=100", "vekt_02=1"}), true});
  WaitForNode("TapPrompt");
  Screenshot("reward_summary_unlocks");
  Tap("TapSurface");
  WaitUntilClosed(ScreenNames::RewardSummary);
  ExpectTheServerToAgree();
}

TEST(RewardPages, AreHalvedRatherThanLeftNearlyEmpty) {
  // Up to six fit on one page. Seven to twelve are halved, rounding up, so 7 gives 4 and then 3
  // instead of 6 and 1. Thirteen fills a page of six and leaves seven, which are halved in turn.
  for (const auto& [queued, page] : {std::pair(3u, 3u), {6, 6}, {7, 4}, {10, 5}, {13, 6}}) {
    EXPECT_EQ(RewardsSummaryScreen::PageSize(queued, 6), page) << queued;
  }
}

TEST_F(RewardScreens, ALevelUpClosedAtTheFirstChanceLosesNothing) {
  const Rewards rewards = ReceiveGift({"vekt_01_col=1", "GD=300", "BF=6"});
  auto& popup = Open<LevelUpScreen>(ScreenNames::PopupLevelUp, {7, rewards});
  // This early tap must not close the popup; only one made after the first reveal may. The rewards
  // that had not been revealed by then still have to be credited.
  Tap("popup_level_up");
  WaitUntil([&popup] { return popup.Ready(); }, "the first reveal to end");
  ASSERT_TRUE(Ui().IsShowing(ScreenNames::PopupLevelUp));
  Screenshot("level_up");
  Tap("popup_level_up");
  WaitUntilClosed(ScreenNames::PopupLevelUp);
  ExpectTheServerToAgree();
}

TEST_F(RewardScreens, ACardThatIsTakenAwayMidRevealStillAnnouncesItsUnlock) {
  auto& card = Instantiate<RewardFrame>("rewards/card");
  card.Setup(Item("vekt_01_sp_03", 100), true, false, "Test");
  card.PlayEffect();
  // The unlock is held back while the bar fills. Destroying the card cuts that short, and the
  // announcement has to come anyway.
  card.ApplyReward();
  EXPECT_FALSE(Ui().IsShowingUnlockScreens()) << "Not while the bar fills";
  card.GetNode().Destroy();
  WaitForScreen(ScreenNames::SkillUnlock);
}

TEST_F(RewardScreens, TheRewardLevelScreenHasTwoSteps) {
  Open(ScreenNames::RewardScreen);
  RunSeconds(0.3);
  Screenshot("reward_level");
  Tap("NextButton");
  EXPECT_TRUE(FindNode("LevelUpText") && !FindNode("RewardText"));
  Tap("DoneButton");
  WaitUntilClosed(ScreenNames::RewardScreen);
}

TEST_F(RewardScreens, TheFragmentBarCountsUpAndThenShowsTheRecord) {
  auto& bar = *Instantiate("characters/widgets/fragment_bar").GetInChildren<CharacterProgressBar>();
  bar.Configure("vekt_01_sp_03", RewardFrameTypeId::skill);
  EXPECT_EQ(TextOf("Fragments"), "Locked");

  bar.Configure("vekt_01_sp_01", RewardFrameTypeId::skill);
  const std::string record = TextOf("Fragments");
  std::set<int> counted;
  int finishes = 0;
  bar.Animate(3, "vekt_01_sp_01", [&finishes](float) { ++finishes; });
  // The label is read before each frame so that the starting 0 is caught, and a set is used
  // because a number stays up for several frames. Counting up by three shows 0, 1 and 2, and then
  // the label returns to the recorded text. It must begin with a number throughout, or the
  // conversion throws.
  while (bar.IsAnimating()) {
    counted.insert(std::stoi(TextOf("Fragments")));
    RunFrames();
  }
  EXPECT_EQ(counted, (std::set{0, 1, 2}));
  EXPECT_EQ(TextOf("Fragments"), record);
  EXPECT_EQ(finishes, 1);
}

TEST_F(RewardScreens, LocksOfColoursAndCostumesComeAndGo) {
  auto& swatch = Instantiate<CharacterColorSelector>("characters/widgets/color_selector");
  swatch.SetLocked(true);
  // Selecting a locked colour must not unlock it; only the unlock animation does.
  swatch.SetSelected(true);
  RunSeconds(1);
  EXPECT_TRUE(swatch.IsLocked());
  swatch.UnlockWithAnimation();
  RunSeconds(1);
  EXPECT_FALSE(swatch.IsLocked());

  auto& overlay = Open<CharacterSkinLock>(ScreenNames::CharacterDescriptionOverlay);
  int clicks = 0;
  overlay.OnCostumesClicked.Subscribe([&clicks] { ++clicks; });
  Node& model = Node::Create("Model");
  // The model starts without children, so its child 0 below is the one that the overlay adds.
  overlay.SetModel(model);
  overlay.SetShown(true);
  overlay.SetSkinLocked(true);
  EXPECT_FALSE(model.Child(0).IsActiveSelf());
  Tap("CostumeButton");
  EXPECT_EQ(clicks, 1);
  // Outside the costume menu a locked costume offers the button; inside it the button goes away
  // and the overlay's child on the model appears.
  overlay.SetInCostumeMenu(true);
  EXPECT_TRUE(model.Child(0).IsActiveSelf());
  EXPECT_FALSE(FindNode("CostumeButton"));
}

}  // namespace
}  // namespace tarvo
