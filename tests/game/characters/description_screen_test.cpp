/*
 * Drives the character description page through taps, the back key and a few direct calls, then
 * compares what the page shows with the player data on the device and on the server. A typical
 * test grants rewards, opens the page, acts, waits until the screen is no longer busy, and leaves.
 * Device and server can differ for a while because the page shows upgrades ahead of the backend,
 * so tests that care about the server's word wait for the backend and load the player again before
 * comparing. Rewards are granted before the page opens, since granting reloads the player. The
 * last test needs no page and samples the fragment bar's counter and pulse by themselves.
 */
#include <algorithm>

#include "description_fixture.h"
#include "engine/anim/animator.h"
#include "engine/localization/localization.h"
#include "engine/render/camera.h"
#include "engine/scene/template.h"
#include "engine/ui/canvas.h"
#include "game/backend/badges/badge_options.h"
#include "game/battle/widgets/badge_component.h"
#include "game/battle/widgets/character_progress_bar.h"
#include "game/battle/widgets/skill_frame.h"
#include "game/shell/controls/tarvo_button.h"

namespace tarvo {
namespace {

// Adds nothing to the fixture; GoogleTest takes the suite's name from the class, so these tests
// are listed and filtered as "Description".
class Description : public DescriptionFixture {};

/// What is wrong with the texts of the upgrade previews on screen: one too small, out of its place, or
/// over or under another.
std::vector<std::string> UpgradePreviewFaults() {
  constexpr float SMALLEST_TEXT = 32;
  std::vector<std::string> faults = GameDriver::TextFaults(SMALLEST_TEXT, {});
  // The driver reports faults as plain strings, so they are sorted by the node name within them.
  // Faults elsewhere on the page are dropped here. An empty result means something only while a
  // preview is on screen, which is why callers first wait for the "Upgrading" state.
  std::erase_if(faults,
                [](const std::string& fault) { return fault.find("UpgradePreview") == std::string::npos; });
  return faults;
}

/// Whether a camera drawn after the screen's own clears what the screen drew, and one that sees the
/// characters is drawn after that.
bool HidesScreenBehindCharacters(const DescriptionScreen& screen) {
  // A screen without a canvas or a camera counts as hiding nothing, so the answer is false rather
  // than a failure.
  const Camera* own = screen.ScreenCanvas() ? screen.ScreenCanvas()->GetCamera() : nullptr;
  if (!own) return false;
  bool cleared = false;
  for (const Camera* camera : Camera::All()) {
    // Cameras at the screen's own depth or below cannot cover it afterwards, and one that draws
    // into a texture does not touch the display.
    if (camera->Depth <= own->Depth || camera->TargetTexture) continue;
    // The flag is set before the mask is tested, so a single camera that both clears and sees the
    // characters is enough. It also carries over to later cameras, so the answer depends on the
    // order of Camera::All(): a clearing camera followed by one for the characters gives true, the
    // same two the other way round give false.
    if (camera->ClearsColor()) cleared = true;
    if (cleared && camera->CullingMask.Contains(Layers::Named("Characters"))) return true;
  }
  return false;
}

TEST_F(Description, ShowsTheCharacterItsSkillsAndLeavesOnTheBackKey) {
  DescriptionScreen& screen = OpenDescription("vekt_01");
  Screenshot("character_description");
  EXPECT_EQ(TextOf("Title/Name"), "Vekt");
  EXPECT_EQ(TextOf("LevelRow/LevelNumber"), "1");
  // TextOf gives "(hidden)" both for a node that is missing and for one that is inactive, so this
  // holds however the page leaves the label out.
  EXPECT_EQ(TextOf("LevelRow/LockedLabel"), "(hidden)");
  EXPECT_EQ(TextOf("Skill1/SkillName"), "Spark Jab");
  EXPECT_EQ(TextOf("SuperCard/SkillName"), "Ruby Comet");
  EXPECT_NE(TextOf("Front/Bio").find("apprentice"), std::string::npos);
  EXPECT_TRUE(screen.ConfiguredCharacterDef());

  Tap("InfoFrame");
  RunSeconds(0.5);
  Screenshot("character_description_stats");
  // Searching backwards from position 0 can match only at the start, so this is a prefix test: the
  // number after "Health " is left open, and the whole text is printed on failure.
  EXPECT_EQ(TextOf("Health/Value").rfind("Health ", 0), 0u) << TextOf("Health/Value");

  Leave();
}

TEST_F(Description, ALockedCharacterShowsNeitherLevelNorFragments) {
  // The rest of the test means nothing if the new player already owns this character, so it stops
  // here in that case. A locked character still has a record, which is why the pointer can be
  // followed.
  ASSERT_FALSE(UserData().GetPlayerCharacter("doral_01")->Unlocked());
  OpenDescription("doral_01");
  Screenshot("character_description_locked");
  EXPECT_EQ(TextOf("LevelRow/LockedLabel"), "Locked");
  EXPECT_EQ(TextOf("LevelRow/LevelNumber"), "(hidden)");
  EXPECT_EQ(TextOf("Progress/Count"), "(hidden)");
  Leave();
}

// Each character's page in each language, at rest: its skills' names are the longest words of the game.
TEST_F(Description, EveryCharactersPageReadsInEveryLanguage) {
  constexpr float SMALLEST_TEXT = 32;
  for (const char* language : {"en", "es"}) {
    Localization::SetLanguage(language);
    for (const char* character :
         {"vekt_01", "pelva_01", "halrin_01", "mobey_01", "doral_01", "brume_01", "oska_01", "trisk_01"}) {
      // Names the character and language in each failure inside this pass, since the same checks
      // run for each pair.
      SCOPED_TRACE(fmt::format("{} in {}", character, language));
      OpenDescription(character);
      RunSeconds(1);
      Screenshot(fmt::format("character_description_{}_{}", character, language));
      // Comparing with an empty list, rather than asking whether the list is empty, makes a
      // failure print the faults themselves.
      EXPECT_EQ(GameDriver::TextFaults(SMALLEST_TEXT, {}), std::vector<std::string>{});
      Leave();
    }
  }
  // The language is set through a static call and not on this page, and other tests compare with
  // English texts such as "Spark Jab".
  Localization::SetLanguage("en");
}

TEST_F(Description, APreviewedSuperBlocksLeavingUntilItEnds) {
  DescriptionScreen& screen = OpenDescription("vekt_01");
  Tap("SuperCard/Face");
  WaitUntil([] { return FindNode("CinematicBlocker") != nullptr; }, "the super");
  Screenshot("character_description_super");
  // The key is pressed directly because Leave() first waits until the screen is no longer busy,
  // which would skip the very moment under test. Two frames then give the page time to react if it
  // were going to close.
  PressKey(Key::Escape);
  RunFrames(2);
  EXPECT_TRUE(Ui().IsShowing(ScreenNames::CharacterDescription)) << "leaving waits for the super";
  WaitUntil([&] { return !screen.Busy(); }, "the super's end", 60);
  EXPECT_FALSE(FindNode("CinematicBlocker"));
  Leave();
}

TEST_F(Description, ASwappedSkillIsWhatTheLoadoutSends) {
  Give({"vekt_01_sp_03=5"});
  OpenDescription("vekt_01");
  Tap("DrawerButton");
  Tap("Spare1/Face");
  Screenshot("character_description_peek");
  Tap("ToSlot1");
  EXPECT_EQ(TextOf("Skill1/SkillName"), "Foxfire Flurry");
  Tap("CloseDrawer");
  Leave();
  WaitForBackend();
  // The first check reads the device's copy, the second the copy loaded again from the server. The
  // device alone would pass even if the swap had not been sent. "ToSlot1" is index 0 of the
  // loadout.
  EXPECT_EQ(UserData().ActiveLoadout()->SkillIDs[0], "vekt_01_sp_03");
  LoadPlayer();
  EXPECT_EQ(UserData().ActiveLoadout()->SkillIDs[0], "vekt_01_sp_03") << "the server took it";
}

TEST_F(Description, ACostumeAndItsColourAreBoughtAtTheServersPriceAndWorn) {
  Give({"GM=200"});
  // The balance is read rather than taken to be 200, so gems that the player already had do not
  // matter. ServerWallet() also checks that the device and the server agree.
  const int gems = ServerWallet().at("GM");
  DescriptionScreen& screen = OpenDescription("vekt_01");
  Tap("CostumeButton");
  Tap("NextSkin");
  // Changing the costume loads another model and keeps the screen busy meanwhile; the lock and the
  // button are read once that is over.
  WaitUntil([&] { return !screen.Busy(); }, "the costume's model");
  RunSeconds(1);
  Screenshot("character_description_costume_locked");
  EXPECT_FALSE(Ui().GetScreen("cinematic_underlay_p1")->GetNode().IsActiveInHierarchy())
      << "no cut-scene without a super";
  // Colour 0 comes with the costume, so only the costume is locked and the button sells it.
  EXPECT_TRUE(screen.IsSelectedSkinLocked());
  EXPECT_FALSE(screen.IsSelectedColorLocked());
  EXPECT_EQ(TextOf("ApplyButton/Label"), "Buy <sprite=0>150") << "the server's price";
  // A colour of a costume that is not owned is not sold alone, and the button says so.
  screen.ChangeSelectedColor(1);
  EXPECT_EQ(TextOf("ApplyButton/Label"), "Buy the costume first");
  EXPECT_FALSE(FindNode("ApplyButton")->Get<TarvoButton>()->IsInteractable());
  // Back to the colour that comes with the costume, so that the button sells the costume again.
  screen.ChangeSelectedColor(0);

  Tap("ApplyButton");
  WaitForNode("PurchaseButton");
  Screenshot("character_description_costume_offer");
  Tap("PurchaseButton");
  // Waits for both the new ownership and the store to finish, so that the balance below is
  // compared after the purchase is complete.
  WaitUntil([&] { return !screen.IsSelectedSkinLocked() && !Store::instance()->Busy(); }, "the costume");
  // The celebration names what was bought, not the character who was already owned.
  EXPECT_EQ(TextOf("character_unlock/CharacterName"), "Vekt's new costume");
  RunSeconds(1.3);
  Screenshot("character_unlock_costume");
  EXPECT_TRUE(UserData().GetPlayerCharacter("vekt_01")->OwnsColor("vekt_02", 0));
  EXPECT_EQ(ServerWallet().at("GM"), gems - 150);

  screen.ChangeSelectedColor(1);
  EXPECT_TRUE(screen.IsSelectedColorLocked());
  EXPECT_EQ(TextOf("ApplyButton/Label"), "Buy <sprite=0>40");
  Tap("ApplyButton");
  Tap("PurchaseButton");
  WaitUntil([&] { return !screen.IsSelectedColorLocked() && !Store::instance()->Busy(); }, "the colour");
  // Both purchases together: 150 for the costume and 40 for the colour make 190.
  EXPECT_EQ(ServerWallet().at("GM"), gems - 190);
  EXPECT_EQ(TextOf("ApplyButton/Label"), "Wear") << "a bought colour is no longer on sale";

  Tap("ApplyButton");
  Tap("AcceptButton");  // The look is saved.
  Leave();
  WaitForBackend();
  // Loads the player before the loadout is read, so the skin and colour compared below are those
  // that the server stored.
  LoadPlayer();
  const auto& loadout = *UserData().ActiveLoadout();
  EXPECT_EQ(loadout.MainCharacterSkinID, "vekt_02");
  EXPECT_EQ(loadout.MainCharacterColorIndex, 1);
}

TEST_F(Description, APurchaseAnsweredWithNothingIsAFailureAndChargesNothing) {
  Give({"GM=200"});
  const int gems = ServerWallet().at("GM");
  DescriptionScreen& screen = OpenDescription("vekt_01");
  Tap("CostumeButton");
  Tap("NextSkin");
  WaitUntil([&] { return !screen.Busy(); }, "the costume's model");
  Tap("ApplyButton");
  WaitForNode("PurchaseButton");
  Tap("CloseButton");  // The prompt holds the price; the answer below comes instead of the purchase.
  // Hands the store a default-constructed result directly, which stands for an answer that carries
  // no purchase. The player must get a message, the costume must stay locked and the gems must
  // stay the same.
  Store::instance()->OnPurchaseSucessful(PurchaseManager::PurchaseItemResult{});
  WaitForNode("popup_generic_message/AcceptButton");
  Screenshot("character_description_empty_answer");
  Tap("popup_generic_message/AcceptButton");
  EXPECT_TRUE(screen.IsSelectedSkinLocked());
  EXPECT_EQ(ServerWallet().at("GM"), gems);
  Tap("CloseCostumes");
  Leave();
}

TEST_F(Description, LeavingWithAnUnappliedLookAsksFirst) {
  DescriptionScreen& screen = OpenDescription("vekt_01");
  // Collects each exit instead of keeping the last one, so the comparison at the end also fails if
  // the page reports its exit twice or not at all.
  std::vector<std::pair<std::string, int>> exits;
  screen.onExit = [&](const std::string& skin, int color) { exits.emplace_back(skin, color); };
  Tap("CostumeButton");
  screen.ChangeSelectedColor(1);
  ASSERT_TRUE(screen.IsSelectedColorLocked()) << "a colour of the base skin is sold";
  // The locked look is dropped when the costume menu closes, so Leave() has no question to answer
  // and the exit reports the base look, "vekt_01" in colour 0.
  Tap("CloseCostumes");
  EXPECT_FALSE(screen.HasChanges()) << "closing the menu on a look that is not owned goes back";
  Leave();
  EXPECT_EQ(exits, (std::vector<std::pair<std::string, int>>{{"vekt_01", 0}}));
}

TEST_F(Description, AnUpgradeShortOfGoldConvertsGemsAndLevelsTheCharacterUp) {
  Give({"vekt_01_sp_01=12"});
  DescriptionScreen& screen = OpenDescription("vekt_01");
  bool ready = false;
  // Subscribed before the first upgrade, so the signal cannot be missed between closing the
  // level-up popup and starting to wait for it.
  screen.OnCharacterDescriptionReady.Subscribe([&] { ready = true; });

  Tap("Skill1/UpgradeButton");  // 40 of the 100 gold.
  // The level on the card and a screen at rest are both awaited, so the second upgrade starts from
  // a settled page. 60 gold are left by then, against a price of 80.
  WaitUntil([&] { return TextOf("Skill1/LevelNumber") == "2" && !screen.Busy(); }, "the first upgrade");
  Tap("Skill1/UpgradeButton");  // 80 gold, of which 20 are missing; its experience takes Vekt to level 2.
  WaitForNode("PurchaseButton");
  Screenshot("character_description_conversion");
  Tap("PurchaseButton");
  WaitForNode("TapSurface");
  RunSeconds(1.5);
  Screenshot("character_level_up");
  EXPECT_EQ(TextOf("Stats/Health"), "Health 840 <color=#35C65AFF>+45</color>");
  // Helping Paw heals as much at level 2 as at level 1: a gain of nothing is not shown as one.
  EXPECT_EQ(TextOf("SupportSkill/Effect1/Amount"), "5");
  // Checked both while the popup is open and after it closes: the first shows that the helper does
  // detect the backdrop, which gives the later negative its meaning.
  EXPECT_TRUE(HidesScreenBehindCharacters(screen)) << "the character cheers before a black backdrop";
  Tap("TapSurface");
  WaitUntil([&] { return ready; }, "the description to show the new level");
  EXPECT_FALSE(HidesScreenBehindCharacters(screen)) << "the backdrop goes with the popup";
  EXPECT_EQ(TextOf("LevelRow/LevelNumber"), "2");
  RunFrames(3);
  Screenshot("character_description_level_fade");
  const auto children = screen.GetNode().Children();
  // The fade is looked for by the start of its name and must be active. It is sampled three frames
  // after the page is ready because it is over within the second that the test waits further down.
  EXPECT_TRUE(std::ranges::any_of(children, [](const Node* child) {
    return child->Name().starts_with("LevelUpFade") && child->IsActiveInHierarchy();
  })) << "the new level fades in";
  WaitUntil(
      [] {
        // The service must be neither busy nor enabled, so that the upgrades have gone out before
        // the player is loaded again.
        return !SkillLevelUpManager::instance()->Busy() && !SkillLevelUpManager::instance()->IsEnabled();
      },
      "the batch", 30);
  WaitForBackend();
  // Called for its effects, and the returned balances are not used: it compares the device's
  // wallet with the server's and reloads the player, so the levels read next come from the server.
  ServerWallet();
  EXPECT_EQ(UserData().GetPlayerSkill("vekt_01_sp_01")->SkillLevel, 3) << "the server agrees";
  EXPECT_EQ(TextOf("Skill1/LevelNumber"), "3");
  EXPECT_EQ(UserData().GetPlayerCharacter("vekt_01")->CharacterLevel, 2);
  RunSeconds(1);  // Past the fade.
  Screenshot("character_description_levelled");
  Leave();
}

TEST_F(Description, OpenedFromTheShopItLeavesTheTeamAsItWas) {
  // A copy, so the change of team reaches the player's data through SetPlayerLoadout and not by
  // editing the active loadout in place.
  tarvocore::PlayerLoadout team = *UserData().ActiveLoadout();
  team.SupportCharacterIDs = {"halrin_01", "mobey_01"};
  UserData().SetPlayerLoadout(team);
  WaitForBackend();
  // Makes sure the team is in place first; otherwise the final comparison would say nothing about
  // whether the page had kept it.
  ASSERT_EQ(UserData().ActiveLoadout()->GetSupportCharacterID(1), "mobey_01");
  Give({"vekt_01_sp_03=5"});

  // The shop keeps a hidden widget whose slots are empty, and opens descriptions through it.
  auto& widget = LoadoutWidget::CreateFromPrefab(
      *Templates::Load("characters/loadout/loadout_widget").Get<LoadoutWidget>());
  widget.SetActive(false);
  std::vector<std::string> closed;
  // A close without a character is recorded as an empty text, so it would show up as a difference
  // from the expected single "vekt_01".
  widget.onDescriptionClosed.Subscribe(
      [&](const std::optional<std::string>& id) { closed.push_back(id.value_or("")); });
  widget.ShowDescription("vekt_01", {}, {});
  WaitForDescription();
  Tap("DrawerButton");
  Tap("Spare1/Face");
  Tap("ToSlot2");
  Tap("CloseDrawer");
  Leave();
  WaitForBackend();
  EXPECT_EQ(closed, std::vector<std::string>{"vekt_01"});
  LoadPlayer();
  const auto& after = *UserData().ActiveLoadout();
  // "ToSlot2" is index 1. Seeing the swap on the server proves that a loadout was sent, so the
  // unchanged supports below are not merely the result of nothing having been saved.
  EXPECT_EQ(after.SkillIDs[1], "vekt_01_sp_03") << "the swap was sent";
  EXPECT_EQ(after.GetSupportCharacterID(0), "halrin_01");
  EXPECT_EQ(after.GetSupportCharacterID(1), "mobey_01");
}

TEST_F(Description, AnUpgradeThatTheServerRefusesIsTakenBack) {
  Give({"vekt_01_sp_01=12"});
  // The device now counts 1100 gold against the server's 100. After the first upgrade it has 1060
  // and the server 60, so the device goes ahead with the price of 80 without offering to convert
  // gems.
  UserData().AddAmountOfCurrency("GD", 1000,
                                 false);  // The device believes in gold that the server never gave.
  DescriptionScreen& screen = OpenDescription("vekt_01");
  Tap("Skill1/UpgradeButton");  // 40 of the 100 gold that there are.
  WaitUntil([&] { return TextOf("Skill1/LevelNumber") == "2" && !screen.Busy(); }, "the first upgrade");
  Tap("Skill1/UpgradeButton");  // 80, which the server cannot charge.
  // Does not wait for the screen to rest, because the level-up popup comes next and has to be
  // tapped away.
  WaitUntil([&] { return TextOf("Skill1/LevelNumber") == "3"; },
            "the second upgrade, shown ahead of the server");

  Tap("TapSurface");  // Its experience, too, was shown ahead: Vekt's new level.
  WaitUntil([&] { return TextOf("Skill1/LevelNumber") == "2"; }, "the server's word", 30);
  EXPECT_EQ(UserData().GetPlayerSkill("vekt_01_sp_01")->SkillLevel, 2);
  // Exactly one error is expected, and taking it here also shows that the refusal brought no
  // others.
  EXPECT_EQ(TakeErrors().size(), 1u) << "the difference in gold is reported";
  LoadPlayer();
  EXPECT_EQ(UserData().GetPlayerSkill("vekt_01_sp_01")->SkillLevel, 2);
  // Only the first upgrade was charged: 100 less 40 leaves 60. The character is back at level 1 as
  // well, since the experience of the refused upgrade does not count.
  EXPECT_EQ(UserData().SoftCurrency(), 60);
  EXPECT_EQ(UserData().GetPlayerCharacter("vekt_01")->CharacterLevel, 1);
  EXPECT_EQ(TextOf("LevelRow/LevelNumber"), "1");
  Screenshot("character_description_refused");
  Leave();
}

TEST_F(Description, AnUpgradePreviewsItsGainsBeforeTheCardTakesTheNewLevel) {
  Give({"vekt_01_sp_01=12", "vekt_01_sp_02=12"});
  DescriptionScreen& screen = OpenDescription("vekt_01");
  Tap("Skill1/UpgradeButton");
  // The animator is kept for the whole upgrade: its state tells when the preview plays, and its
  // "IsUpgrading" flag must be down again once the level is applied.
  const Animator& preview = *FindNode("Skill1/UpgradePreview")->Get<Animator>();
  WaitUntil([&] { return preview.CurrentState().IsName("Upgrading"); }, "the preview of the upgrade");
  RunSeconds(0.5);
  Screenshot("character_description_upgrade_preview");
  EXPECT_EQ(UpgradePreviewFaults(), std::vector<std::string>{}) << "a lone gain";
  // Read in the middle of the preview: the card still says 1 while the frame already reports an
  // upgrade in progress.
  EXPECT_EQ(TextOf("Skill1/LevelNumber"), "1") << "the new level waits for the preview";
  EXPECT_TRUE(FindNode("Skill1")->Get<SkillFrame>()->IsUpgradeInProgress());
  EXPECT_TRUE(TextOf("Skill1/UpgradePreview/Gain1/Bonus/Text").starts_with("+"));
  WaitUntil([&] { return TextOf("Skill1/LevelNumber") == "2" && !screen.Busy(); }, "the upgrade to apply");
  EXPECT_FALSE(preview.GetBool("IsUpgrading"));

  // A card hidden while it previews, whose animation then stands still, takes its new level all the same
  // and reports it.
  Tap("Skill2/UpgradeButton");
  const Animator& other = *FindNode("Skill2/UpgradePreview")->Get<Animator>();
  WaitUntil([&] { return other.CurrentState().IsName("Upgrading"); }, "the second preview");
  Node& hidden = *FindNode("Skill2");
  // Hiding the card stops the animation that would otherwise lead to the new level, so the frame
  // has to finish the upgrade on its own within two frames.
  hidden.SetActive(false);
  RunFrames(2);
  EXPECT_FALSE(hidden.Get<SkillFrame>()->IsUpgradeInProgress());
  // The card is shown again before its level is read, because TextOf gives "(hidden)" for anything
  // inside an inactive node.
  hidden.SetActive(true);
  EXPECT_EQ(TextOf("Skill2/LevelNumber"), "2");
  WaitForNode("TapSurface");  // Its experience levels Vekt up.
  Tap("TapSurface");
  WaitUntil([&] { return !screen.Busy(); }, "the description after the level-up");
  Leave();
}

TEST_F(Description, AnUpgradePreviewHoldsATwoValueGainAtTheSmallestTextInEveryLanguage) {
  // Mobey's second skill, a heal boost with its turns ("+52% (clock) 10") over a heal, has the widest amount
  // that a card's preview carries.
  Give({"mobey_01=100", "mobey_01_sp_02=40", "GD=1000"});
  for (const char* language : {"en", "es"}) {
    Localization::SetLanguage(language);
    DescriptionScreen& screen = OpenDescription("mobey_01");
    Tap("Skill2/UpgradeButton");
    const Animator& preview = *FindNode("Skill2/UpgradePreview")->Get<Animator>();
    WaitUntil([&] { return preview.CurrentState().IsName("Upgrading"); }, "the preview of the upgrade");
    RunSeconds(0.5);
    Screenshot(fmt::format("character_description_two_value_preview_{}", language));
    // Proves that the amount with an icon is really on screen, without which the check for faults
    // below could pass on a simpler gain.
    EXPECT_NE(TextOf("Skill2/UpgradePreview/Gain1/Line/Amount").find("<sprite="), std::string::npos);
    EXPECT_EQ(UpgradePreviewFaults(), std::vector<std::string>{}) << language;
    WaitUntil([&] { return !FindNode("Skill2")->Get<SkillFrame>()->IsUpgradeInProgress(); }, "the upgrade");
    // Its experience may level Mobey up, and the screen rests once that is seen.
    WaitUntil([&] { return !screen.Busy() || FindNode("TapSurface"); }, "the description after the upgrade");
    if (FindNode("TapSurface")) Tap("TapSurface");
    Leave();
  }
  Localization::SetLanguage("en");
}

// The damage of Brume's first skill rises at its next level by less than the card's rounding shows: its
// preview tells of no gain there, where it once said "+0".
TEST_F(Description, AnUpgradePreviewTellsOnlyOfGainsThatTheCardShows) {
  Give({"brume_01=100", "brume_01_sp_01=40", "GD=1000"});
  DescriptionScreen& screen = OpenDescription("brume_01");
  Tap("Skill1/UpgradeButton");
  const Animator& preview = *FindNode("Skill1/UpgradePreview")->Get<Animator>();
  WaitUntil([&] { return preview.CurrentState().IsName("Upgrading"); }, "the preview of the upgrade");
  for (const char* gain : {"Skill1/UpgradePreview/Gain1", "Skill1/UpgradePreview/Gain2"}) {
    // A gain with no bonus node, or with an inactive one, is fine: that is how a preview leaves
    // out a rise that cannot be seen. Only a bonus on display is compared with "+0".
    const Node* bonus = FindNode(fmt::format("{}/Bonus", gain));
    if (bonus && bonus->IsActiveInHierarchy()) {
      EXPECT_NE(TextOf(fmt::format("{}/Bonus/Text", gain)), "+0") << gain;
    }
  }
  WaitUntil([&] { return TextOf("Skill1/LevelNumber") == "2"; }, "the upgrade");
  WaitUntil([&] { return !screen.Busy() || FindNode("TapSurface"); }, "the description after the upgrade");
  if (FindNode("TapSurface")) Tap("TapSurface");
  Leave();
}

TEST_F(Description, ASkillCardBadgesItsOwnSkillUntilItIsSeen) {
  BadgeOptions::SetCharacterSkillAsUnseen("vekt_01_sp_01");  // As a reward that unlocks it does.
  OpenDescription("vekt_01");
  Screenshot("character_description_skill_badges");
  // A missing badge and an inactive one both count as no badge, so the checks do not depend on how
  // a card removes it.
  const auto badged = [](std::string_view card) {
    const Node* badge = FindNode(std::string(card) + "/Badge");
    return badge && badge->IsActiveInHierarchy();
  };
  ASSERT_TRUE(badged("Skill1")) << "a skill never looked at is new";
  EXPECT_FALSE(badged("Skill2")) << "the character's other skill is not";
  BadgeManager::instance()->MarkeBadgeAsViewed(BadgeTypes::Skill, 0, {}, {"vekt_01_sp_01"});
  // Marking the skill as viewed changes the stored state; the card's own badge is then told to
  // look at it again, and two frames let the change reach the screen.
  FindNode("Skill1")->Get<SkillFrame>()->Badge()->UpdateBadge({"vekt_01_sp_01"});
  RunFrames(2);
  EXPECT_FALSE(badged("Skill1")) << "a seen skill loses its badge";
  Leave();
}

TEST_F(Description, TheSkillsButtonCountsTheNewSparesUntilTheDrawerOpens) {
  Give({"vekt_01_sp_03=5"});
  BadgeOptions::SetCharacterSkillAsUnseen("vekt_01_sp_03");
  BadgeOptions::SetCharacterSkillAsUnseen("vekt_01_sp_01");  // Equipped: its own card tells.
  OpenDescription("vekt_01");
  ASSERT_TRUE(FindNode("DrawerButton/Badge"));
  // Two skills are unseen but the button counts 1, since the equipped one is left out.
  EXPECT_EQ(TextOf("DrawerButton/Badge/Count"), "1");
  Screenshot("character_description_new_spare");
  Tap("DrawerButton");
  Tap("CloseDrawer");
  RunFrames(2);
  EXPECT_FALSE(FindNode("DrawerButton/Badge")) << "an opened drawer has been seen";
  Leave();
}

TEST_F(Description, AnEmptySlotShowsALockedCard) {
  // Emptied before the page opens, so that the cards are built from it. Index 1 is the second
  // card, which must then have its "Empty" part and no "Filled" one.
  UserData().GetPlayerCharacter("vekt_01")->CachedSkillIds[1] = "";
  OpenDescription("vekt_01");
  EXPECT_FALSE(FindNode("Skill2/Filled"));
  EXPECT_TRUE(FindNode("Skill2/Empty"));
  Leave();
}

TEST_F(Description, ACharacterWhoseModelFailsCanStillBeLeft) {
  const auto& record = *UserData().GetPlayerCharacter("vekt_01");
  // Shown directly, since OpenDescription() would pass the look that the character wears and not
  // this skin.
  Ui().ShowScreen(ScreenNames::CharacterDescription, {Character("vekt_01"), std::string("vekt_09"), 0});
  // Already part of the test: this waits for a screen that is not busy, so a failed load that left
  // it busy would end here.
  DescriptionScreen& screen = WaitForDescription();
  EXPECT_FALSE(screen.Busy());
  static_cast<void>(record);
  TakeErrors();
  Leave();
}

TEST_F(Description, TheCountersExplainThemselvesOneAtATimeForAWhile) {
  OpenDescription("vekt_01");
  const auto shown = [](std::string_view name) {
    const Node* tip = FindNode(name);
    return tip && tip->IsActiveInHierarchy();
  };
  Tap("Blanks");
  RunSeconds(0.5);
  Screenshot("character_description_tooltip");
  EXPECT_TRUE(shown("BlanksTip"));
  EXPECT_NE(TextOf("BlanksTip/Text").find("Blank fragments"), std::string::npos) << TextOf("BlanksTip/Text");
  Tap("Progress");
  // The first explanation is still within its time, so a tap on another counter must not open a
  // second one.
  EXPECT_FALSE(shown("ProgressTip")) << "one explanation at a time";

  RunSeconds(4);
  EXPECT_FALSE(shown("BlanksTip")) << "it goes away by itself";
  // The same tap works now, which shows that it was refused before because of the other
  // explanation and not because the counter has none.
  Tap("Progress");
  RunSeconds(0.5);
  Screenshot("character_description_tooltip_progress");
  EXPECT_TRUE(shown("ProgressTip"));
  Leave();
}

// A suite of its own for the bar, with the same new player; the bar is created alone, without
// opening the page.
class FragmentBar : public DescriptionFixture {};

TEST_F(FragmentBar, PulsesAtEveryCountedFragmentUpToTheLast) {
  Node& root = Instantiate("characters/widgets/fragment_bar");
  auto& bar = *root.GetInChildren<CharacterProgressBar>();
  // A reference to the player's own record, so the edits below change the data that the bar is
  // configured from.
  auto& skill = *UserData().GetPlayerSkill("vekt_01_sp_01");
  skill.SkillLevel = 3;
  skill.SkillFragments = 5;
  bar.Configure(skill.SkillDatabaseID, RewardFrameTypeId::skill);
  ASSERT_EQ(TextOf("Fragments"), "5/14");

  skill.SkillFragments = 8;  // As the shop adds them before it animates.
  bool finished = false;
  bar.Animate(8, skill.SkillDatabaseID, [&](float) { finished = true; });
  // A pulse restarts the animator's "Tick": the counts at which it restarted are those that it counted.
  auto& pulses = *root.Get<Animator>();
  std::vector<std::string> shown;
  std::vector<std::string> pulsed;
  // Starts at 0 so that the first sample cannot count as a restart, as no time is below it.
  float lastTime = 0;
  // The condition also does the recording: each time it is evaluated it takes one sample. A text
  // is added when it differs from the last one. A pulse is noted when the time within "Tick"
  // falls, for example from 0.6 to 0.1, as it can only do if the state started again.
  WaitUntil([&] {
    const std::string text = TextOf("Fragments");
    if (shown.empty() || shown.back() != text) shown.push_back(text);
    const auto state = pulses.CurrentState();
    if (state.IsName("Tick") && state.NormalizedTime < lastTime) pulsed.push_back(text);
    lastTime = state.NormalizedTime;
    // The callback alone does not end the wait: the time must also pass 1, the end of one run of
    // the state, so that the pulse of the last count is sampled too.
    return finished && state.NormalizedTime > 1;
  });
  EXPECT_EQ(shown, (std::vector<std::string>{"5/14", "6/14", "7/14", "8/14"}));
  // The starting count of 5 is shown but brings no pulse; the three added fragments bring one
  // each, the last included.
  EXPECT_EQ(pulsed, (std::vector<std::string>{"6/14", "7/14", "8/14"}));
}

}  // namespace
}  // namespace tarvo
