#include <gmock/gmock.h>

#include "base/files.h"
#include "base/json.h"
#include "engine/localization/localization.h"
#include "engine/text/label.h"
#include "engine/ui/rect_transform.h"
#include "support/game_test.h"
#include "support/title_data.h"

namespace tarvo {
namespace {

/// The game's own tips for the first visits to Friends, News, the arenas, a leaderboard, a profile, the shop
/// and the team, with nothing else of the tutorial.
class FirstVisitTips : public GameTest {
 protected:
  FirstVisitTips()
      : GameTest({.TitleData = {{"Tutorial 2.0", Script()},
                                {"ScenesWithOnDemand", R"([{"ScreenName": "FriendScreen", "Sequences": [26]},
                                                           {"ScreenName": "NewsFeed", "Sequences": [29]},
                                                           {"ScreenName": "ArenaSelect", "Sequences": [31]},
                                                           {"ScreenName": "Leaderboard", "Sequences": [28]},
                                                           {"ScreenName": "PlayerProfile", "Sequences": [30]},
                                                           {"ScreenName": "Shop", "Sequences": [23]},
                                                           {"ScreenName": "CharacterSelect", "Sequences": [24]}])"},
                                {"TutorialAssetBundles", "[]"}}}) {}

  static constexpr int FRIENDS_TIPS = 26;
  static constexpr int NEWS_TIPS = 29;
  static constexpr int ARENA_TIPS = 31;
  static constexpr int LEADERBOARD_TIPS = 28;
  static constexpr int PROFILE_TIPS = 30;
  static constexpr int SHOP_TIPS = 23;
  static constexpr int TEAM_TIPS = 24;

  /// The one step to home, and the real steps of the tips, which need no finished tutorial here.
  static std::string Script() {
    Json steps =
        Json::Array({Json::Object({{"Id", "home"}, {"Action", "ScreenTransition"}, {"Value", "Home"}})});
    const std::string text = ReadFile(AssetSources() / "title_data" / "Tutorial 2.0.json").value();
    const Json script = Json::Parse(text);
    for (Json step : script.AsArray()) {
      const int sequence = step["TutorialSequence"].AsInt();
      if (!std::set{FRIENDS_TIPS, NEWS_TIPS, ARENA_TIPS, LEADERBOARD_TIPS, PROFILE_TIPS, SHOP_TIPS, TEAM_TIPS}
               .contains(sequence))
        continue;
      step.Erase("TutorialSequenceRequired");
      steps.Push(std::move(step));
    }
    return steps.Dump();
  }

  static Rect RectOf(const Node& node) { return node.Get<RectTransform>()->ScreenRect(); }

  /// The tip's bubble overlaps no text of `bodies` nor lies over any other text or control, and its arrow
  /// shows and touches `target`.
  void ExpectATipAt(std::string_view target, std::initializer_list<std::string_view> bodies) {
    const Node& bubble = WaitForNode("tutorial_tooltip/Bubble");
    RunSeconds(0.5);
    const Rect frame = RectOf(WaitForNode("tutorial_tooltip/tooltip"));
    EXPECT_THAT(TextsCoveredBy(bubble, frame), testing::IsEmpty());
    EXPECT_THAT(ControlsCoveredBy(bubble, frame), testing::IsEmpty());
    const Node* arrow = FindNode("tutorial_tooltip/Arrow");
    ASSERT_TRUE(arrow) << "a tip that points";
    // The arrow's point lies beside the target's edge, within its width or height.
    constexpr float NEAR_PIXELS = 30;
    const Rect aim = RectOf(*arrow);
    const Rect grown{aim.x - NEAR_PIXELS, aim.y - NEAR_PIXELS, aim.width + 2 * NEAR_PIXELS,
                     aim.height + 2 * NEAR_PIXELS};
    EXPECT_TRUE(grown.Overlaps(RectOf(WaitForNode(target)))) << "the arrow points at " << target;
    for (const std::string_view body : bodies) {
      for (const Label* text : WaitForNode(body).GetAllInChildren<Label>()) {
        if (text->Text().empty()) continue;
        EXPECT_FALSE(RectOf(bubble).Overlaps(RectOf(text->GetNode())))
            << "the tip hides " << text->GetNode().Path();
      }
    }
  }
};

TEST_F(FirstVisitTips, PointAtWhatTheyExplainAndHideNoText) {
  BootToHome();
  Tap("FriendsTile");
  ExpectATipAt("friend_screen/SearchButton", {"friend_screen/NoFriends"});
  Screenshot("tip_friends");
  WaitUntilGone("tutorial_tooltip/Bubble");
  Tap("friend_screen/Header/BackButton");
  WaitForScreen(ScreenNames::Home);

  Tap("NewsButton");
  // Below the news, pointing up at them.
  ExpectATipAt("news_feed/List", {"news_feed/List"});
  Screenshot("tip_news");
  WaitUntilGone("tutorial_tooltip/Bubble");
  Tap("news_feed/Header/BackButton");
  WaitForScreen(ScreenNames::Home);

  Tap("MultiPlayerLaunchButton");
  WaitForScreen(ScreenNames::Multiplayer);
  Tap("multiplayer/ArenaButton");
  // Between the arena's card, which it points at, and the hint below.
  ExpectATipAt("arena_select/Arenas", {"arena_select/Arenas", "arena_select/Hint"});
  Screenshot("tip_arenas");
  WaitUntilGone("tutorial_tooltip/Bubble");
  Tap("arena_select/Header/BackButton");
  WaitUntil([] { return Ui().GetScreen(ScreenNames::Multiplayer)->IsInteractable(); }, "the lobby");

  Tap("multiplayer/RankCard");
  WaitForScreen(ScreenNames::Leaderboard);
  ExpectATipAt("leaderboard/Rows", {"leaderboard"});
  Screenshot("tip_leaderboard");
  WaitUntilGone("tutorial_tooltip/Bubble");
  Tap("leaderboard/Header/BackButton");
  WaitUntil([] { return Ui().GetScreen(ScreenNames::Multiplayer)->IsInteractable(); }, "the lobby");

  Tap("StatusHud/PlayerLevelGroup");
  WaitForScreen(ScreenNames::PlayerProfile);
  // Above the figure, pointing up at whose profile it is.
  ExpectATipAt("player_profile/Card/Top", {"player_profile/Card"});
  Screenshot("tip_profile");
}

// Spanish titles run longer and wrap, which lengthens the news above the tip.
TEST_F(FirstVisitTips, TheNewsTipHidesNoNewsInSpanish) {
  BootToHome();
  Localization::SetLanguage("es");
  Tap("NewsButton");
  ExpectATipAt("news_feed/List", {"news_feed/List"});
  Screenshot("tip_news_es");
}

TEST_F(FirstVisitTips, TheShopsAndTheTeamsLieBesideWhatTheyExplainAndTheTeamsNewsComesOnce) {
  BootToHome();
  Tap("ShopButton");
  WaitForScreen(ScreenNames::Shop);
  // Below the tabs, over the shelf's notices, which make way for it; the stall's sign reads on beside it.
  ExpectATipAt("shop/Tabs/Cards", {"shop/Stage"});
  Screenshot("tip_shop");
  ASSERT_TRUE(FindNode("shop/Stage/Sign/Label")) << "the sign is put aside while the tip shows";
  for (const char* part : {"shop/Stage/Sign", "shop/Stage/Sign/LeftCord", "shop/Stage/Sign/RightCord"}) {
    ASSERT_TRUE(FindNode(part)) << part;
    EXPECT_FALSE(RectOf(WaitForNode("tutorial_tooltip/Bubble")).Overlaps(RectOf(*FindNode(part))))
        << "the tip on " << part;
  }
  WaitUntilGone("tutorial_tooltip/Bubble");
  EXPECT_TRUE(FindNode("shop/Stage/Sign")) << "the sign is back";
  Tap("shop/Header/BackButton");
  WaitForScreen(ScreenNames::Home);

  Tap("CharactersButton");
  WaitForScreen(ScreenNames::TutorialSupportUnlockedPopup);
  Tap("tutorial_support_unlocked_popup/OkButton");
  // Above the sort button, clear of the cards that it sorts.
  ExpectATipAt("character_select/SortButton", {"character_select/CardArea"});
  const Rect bubble = RectOf(WaitForNode("tutorial_tooltip/Bubble"));
  for (const Node* card : WaitForNode("character_select/CardList/Viewport/Content").Children()) {
    EXPECT_FALSE(card->IsActiveInHierarchy() && bubble.Overlaps(RectOf(*card))) << card->Path();
  }
  Screenshot("tip_team_sort");
  WaitUntil(
      [] {
        const Node* text = FindNode("tutorial_tooltip/Bubble/Text");
        return text && text->Get<Label>()->Term() == "IDS_TARVO_TUTORIAL_TEAM_AFFINITY";
      },
      "the tip about the slots");
  ExpectATipAt("character_select/MainSlot", {"character_select"});
  Screenshot("tip_team_slots");

  // Left before its tips are over, the team tells of its support slots no more, and shows all it has.
  PressKey(Key::Escape);
  WaitForScreen(ScreenNames::Home);
  Tap("CharactersButton");
  WaitForScreen(ScreenNames::CharacterSelect);
  RunSeconds(1);
  EXPECT_FALSE(Ui().IsShowing(ScreenNames::TutorialSupportUnlockedPopup));
  EXPECT_FALSE(FindNode("tutorial_tooltip/Bubble"));
  for (const char* part :
       {"character_select/SkillPreview", "character_select/Support1Info", "character_select/Support2Info"}) {
    EXPECT_TRUE(FindNode(part)) << part;
  }
}

}  // namespace
}  // namespace tarvo
