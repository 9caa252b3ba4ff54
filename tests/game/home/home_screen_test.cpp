/*
 * Runs the home screen against a private server and follows what it shows: banners and their
 * links, the hero and portrait, event decorations and the news badge. Tests that need odd event
 * records replace the title data before the boot. The last two tests need no server data of their
 * own; they register badge conditions with BadgeManager and spawn a BadgeComponent to check how
 * the answers become a number, a picture or a hidden node.
 */
#include "engine/localization/localization.h"
#include "engine/render/material.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/sprite.h"
#include "engine/text/label.h"
#include "engine/ui/image.h"
#include "game/backend/session/play_fab_manager.h"
#include "game/battle/widgets/badge_component.h"
#include "game/characters/description/description_screen.h"
#include "game/home/promo/home_promo_container.h"
#include "game/shop/store.h"
#include "services/backend_client.h"
#include "support/game_test.h"

namespace tarvo {
namespace {

using Home = GameTest;

/// One sound banner among broken ones, and a special event that runs.
class HomeWithOddEvents : public GameTest {
 protected:
  HomeWithOddEvents() : GameTest({.TitleData = {{"PromoEvents", PROMOS}, {"EventList", EVENTS}}}) {}

  // The first record is whole. The second names a page prefab called "missing", and the third
  // gives no icon bundle.
  static constexpr const char* PROMOS = R"([
    {"Id": "sound", "Prefab": "promo_banner", "IconBundleName": "promo_home", "IconBundleID": "promo_tour",
     "Name": "NEWS", "Label1": "NEWS", "Link": "pve"},
    {"Id": "no_page", "Prefab": "missing", "IconBundleName": "promo_home", "IconBundleID": "promo_tour"},
    {"Id": "no_picture", "Prefab": "promo_banner"}])";
  // A type 3 event points to its promo through Data, and "d" points to an Id that no promo has.
  // The two fairs are of one type and differ in their end dates, one far ahead and one past, which
  // is what the toggler test compares.
  static constexpr const char* EVENTS = R"([
    {"Id": "a", "TypeOfEvent": 3, "Data": "sound", "EndTime": "2999-01-01"},
    {"Id": "b", "TypeOfEvent": 3, "Data": "no_page", "EndTime": "2999-01-01"},
    {"Id": "c", "TypeOfEvent": 3, "Data": "no_picture", "EndTime": "2999-01-01"},
    {"Id": "d", "TypeOfEvent": 3, "Data": "no_record", "EndTime": "2999-01-01"},
    {"Id": "fair", "TypeOfEvent": 4, "EndTime": "2999-01-01"},
    {"Id": "old_fair", "TypeOfEvent": 4, "EndTime": "2020-01-01"},
    {"Id": "week", "TypeOfEvent": 2, "Data": "lantern_week", "StartTime": "2025-01-06", "EndTime": "2025-01-13"}])";
};

TEST_F(Home, BannersTurnAndFollowTheirLinks) {
  BootToHome();
  WaitUntil([] { return FindNode("Hero")->ChildCount() == 1; }, "the main character");
  RunSeconds(0.5);
  Screenshot("home");

  std::set<std::string> titles;
  // The comma expression records the current title at each poll and then tests the count, so the
  // wait ends once two different titles have been seen.
  WaitUntil([&] { return titles.insert(TextOf("Promos/Name")), titles.size() == 2; }, "every banner");
  // The tap follows the link of whichever banner is up, so the tour's has to come round first.
  WaitUntil([&] { return TextOf("Promos/Name") == "Tour the Harbour"; }, "the tour's banner");
  Tap("Promos");
  WaitForScreen(ScreenNames::WorldTour);
}

/// The first colour of each of the hero's model parts, as drawn.
std::set<std::string> HeroColors() {
  // Being a set, it folds equal colours together: a result with one entry means that every
  // material of every part has that colour.
  std::set<std::string> colors;
  for (auto* renderer : GameDriver::FindNode("Hero")->GetAllInChildren<SkinnedMeshRenderer>()) {
    for (const auto& material : renderer->MaterialInstances())
      colors.insert(material->GetColor("_Color1").ToHex());
  }
  return colors;
}

TEST_F(Home, AColourBoughtAndWornIsWhatTheHeroAndThePortraitWear) {
  BootToHome();
  ASSERT_EQ(server.Gift({PlayFabManager::instance()->PlayFabId, "GM=100"}), 0) << server.Log();
  // The gift is claimed here and the answer awaited, so that the next boot loads a player who
  // already has the currency.
  BackendClient::Current().ExecuteCloudScript({"grantGiftItems"}, {}, {});
  WaitForBackend();
  BootToHome();
  ASSERT_EQ(Player().ActiveLoadout()->MainCharacterID, "vekt_01");
  WaitUntil([] { return FindNode("Hero")->ChildCount() == 1; }, "the hero");
  const Image& portrait = *FindNode("StatusHud/Picture")->Get<Image>();
  // The sprite may still be null while the picture loads, hence the test before its name is read.
  WaitUntil([&] { return portrait.GetSprite() && portrait.GetSprite()->Name() == "vekt_01_cp_01"; },
            "the portrait");

  Tap("HeroButton");
  auto& description = dynamic_cast<DescriptionScreen&>(WaitForScreen(ScreenNames::CharacterDescription));
  WaitUntil([&] { return !description.Busy(); }, "the model");
  Tap("CostumeButton");
  description.ChangeSelectedColor(1);
  // The colour is still locked, so this first Apply leads to the purchase. Only the second one,
  // pressed once the colour is unlocked and the store is idle, saves the look.
  Tap("ApplyButton");
  Tap("PurchaseButton");
  WaitUntil([&] { return !description.IsSelectedColorLocked() && !Store::instance()->Busy(); }, "the colour");
  Tap("ApplyButton");
  AnswerPopup("IDS_TARVO_D01_UI_CHARACTER_INFO_CUSTOMIZATION_CHANGES_SAVED");
  // The status bar over the description wears it from the moment the look is said to be saved.
  WaitUntil([&] { return portrait.GetSprite()->Name() == "vekt_01_cp_01_c1"; },
            "the portrait in the new colour");
  WaitUntil([&] { return !description.Busy(); }, "the costume menu to close");
  PressKey(Key::Escape);
  WaitUntilClosed(ScreenNames::CharacterDescription);
  WaitForBackend();

  // Vekt's second colour set begins with this white.
  WaitUntil([] { return HeroColors() == std::set<std::string>{"#E9EEFAFF"}; }, "the hero in the new colour");
  EXPECT_EQ(portrait.GetSprite()->Name(), "vekt_01_cp_01_c1");
  RunSeconds(0.5);
  Screenshot("home_new_colour");

  Tap("CharactersButton");
  const Image& card = *WaitForNode("Character_vekt_01/Portrait").Get<Image>();
  WaitUntil([&] { return card.GetSprite() && card.GetSprite()->Name() == "vekt_01_cp_01_c1"; }, "the card");
}

TEST_F(HomeWithOddEvents, BrokenBannersAreLeftOutAndTextsFollowTheLanguage) {
  BootToHome();
  TakeErrors();
  // Four events of type 3 run, but "no_page", "no_picture" and "no_record" each lack something,
  // which leaves one banner.
  EXPECT_EQ(FindNode("Promos")->Get<HomePromoContainer>()->DisplayCount(), 1);

  Tap("NewsButton");
  // The language changes while the news feed is open, so the banner under it has to show the new
  // texts when the feed closes.
  Localization::SetLanguage("es");
  Tap("news_feed/BackButton");
  WaitUntilClosed(ScreenNames::NewsFeed);
  // Both texts come from the word NEWS in the record: the name is translated, while the tag is
  // shown as written.
  EXPECT_EQ(TextOf("Promos/Name"), "Noticias");
  EXPECT_EQ(TextOf("Promos/Tag"), "NEWS");
}

TEST_F(HomeWithOddEvents, DecorationsShowOnlyWhileTheirEventRuns) {
  BootToHome();
  TakeErrors();
  for (const auto& [event, isOn] : {std::pair{"fair", true}, {"old_fair", false}}) {
    // Doubled braces come out of fmt::format as single ones; only the lone pair takes the event's
    // id.
    const Node& stand = Spawn(fmt::format(R"({{"children": [{{"name": "On"}}, {{"name": "Off"}}],
      "SpecialEventToggler": {{"eventId": "{}", "enabledDuringEvent": ["@On"], "disabledDuringEvent": ["@Off"]}}}})",
                                          event));
    EXPECT_EQ(stand.Child(0).IsActiveSelf(), isOn) << event;
    EXPECT_EQ(stand.Child(1).IsActiveSelf(), !isOn) << event;
  }
}

TEST_F(Home, ReadingTheNewsClearsItsBadgeForGood) {
  BootToHome();
  EXPECT_EQ(TextOf("NewsButton/Count"), "3");
  Tap("NewsButton");
  WaitForScreen(ScreenNames::NewsFeed);
  EXPECT_EQ(TextOf("NewsEntry/Title"), "Three tips from Pelva");
  Screenshot("news");

  // Held from before the tap, so that the node's own active flag can still be read once the tap
  // has folded the entry.
  Node& first = WaitForNode("NewsEntry/Body");
  Tap("NewsEntry");
  EXPECT_FALSE(first.IsActiveSelf());
  PressKey(Key::Escape);
  WaitUntilClosed(ScreenNames::NewsFeed);
  EXPECT_FALSE(FindNode("NewsButton/Badge"));

  BootToHome();
  EXPECT_FALSE(FindNode("NewsButton/Badge"));
}

TEST_F(ScreenTest, ABadgeAddsUpItsConditionsAndWaitsForLateAnswers) {
  BadgeManager::ValueCallback late;
  BadgeManager::instance()->AddBadge(BadgeTypes::Skill, [](const BadgeParameters& ids, auto answer) {
    answer({.Number = static_cast<int>(ids.size())});
  });
  // Keeps the answer function instead of calling it, which leaves the condition open until the
  // test answers.
  BadgeManager::instance()->AddBadge(BadgeTypes::Store, [&](const auto&, auto answer) { late = answer; });
  // The trailing comma counts as a third, empty parameter, so Skill answers 3; with the late 2
  // from Store the badge shows 5.
  Node& node = Spawn(R"({"use": "home/count_badge", "BadgeComponent": {"Conditions": [
    {"BadgeType": "Skill", "Parameters": "a,b,"}, {"BadgeType": "Store"}]}})");
  const auto answerLate = [&](int number) {
    late({.Number = number});
    RunFrames(3);
  };

  RunFrames(3);
  // Skill has answered by now, yet the badge stays hidden until the last condition has its number.
  EXPECT_FALSE(node.IsActiveSelf());
  answerLate(2);
  EXPECT_TRUE(node.IsActiveSelf());
  EXPECT_EQ(node.GetInChildren<Label>()->Text(), "5");

  node.Get<BadgeComponent>()->UpdateBadge({""});
  answerLate(0);
  EXPECT_FALSE(node.IsActiveSelf());

  node.Get<BadgeComponent>()->UpdateBadge();
  // The update above left an answer pending. When it arrives the badge is gone, and the call must
  // pass without touching it.
  node.DestroyNow();
  answerLate(1);
}

TEST_F(ScreenTest, ABadgeShowsItsSymbolWithThePictureOfItsPriority) {
  BadgeManager::instance()->AddBadge(BadgeTypes::Skill, [](const BadgeParameters& values, auto answer) {
    answer({.Number = std::stoi(values.at(0)), .Priority = std::stoi(values.at(1))});
  });
  // The condition lists no parameters, and the callback's at() would throw without them, so the
  // update on creation is turned off and each case passes its own.
  Node& node = Spawn(R"({"use": "ui/parts/badge", "BadgeComponent": {"BadgeText": "@Count",
    "BadgeSymbol": "?", "BadgeIconsToUse": ["ui/skin/ring", "ui/skin/rays"], "UpdateOnCreate": false,
    "Conditions": [{"BadgeType": "Skill"}]}})");
  // Each answer is number, then priority. The priority is an index into the icons: 1 picks rays
  // and 0 picks ring, while 5 is past the end and falls back to ring. A number of zero or less
  // hides the badge whatever its priority.
  const struct {
    const char* Answer;
    const char* Icon;  // None when the badge is hidden.
  } cases[] = {{"2,1", "rays"}, {"2,5", "ring"}, {"3,0", "ring"}, {"0,1", nullptr}, {"-1,1", nullptr}};
  for (const auto& [answer, icon] : cases) {
    SCOPED_TRACE(answer);
    node.Get<BadgeComponent>()->UpdateBadge({answer});
    RunFrames(1);
    EXPECT_EQ(node.IsActiveSelf(), icon != nullptr);
    if (!icon) continue;
    EXPECT_EQ(node.Get<Image>()->GetSprite()->Name(), icon);
    EXPECT_EQ(node.GetInChildren<Label>()->Text(), "?");
  }
}

}  // namespace
}  // namespace tarvo
