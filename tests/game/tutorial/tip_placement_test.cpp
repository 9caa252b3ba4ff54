#include "base/files.h"
#include "base/json.h"
#include "engine/text/label.h"
#include "engine/ui/rect_transform.h"
#include "support/game_test.h"
#include "support/title_data.h"

namespace tarvo {
namespace {

/// The game's own tips for the first visits to Friends, News, the arenas, a leaderboard and a profile, with
/// nothing else of the tutorial.
class FirstVisitTips : public GameTest {
 protected:
  FirstVisitTips()
      : GameTest({.TitleData = {{"Tutorial 2.0", Script()},
                                {"ScenesWithOnDemand", R"([{"ScreenName": "FriendScreen", "Sequences": [26]},
                                                           {"ScreenName": "NewsFeed", "Sequences": [29]},
                                                           {"ScreenName": "ArenaSelect", "Sequences": [31]},
                                                           {"ScreenName": "Leaderboard", "Sequences": [28]},
                                                           {"ScreenName": "PlayerProfile", "Sequences": [30]}])"},
                                {"TutorialAssetBundles", "[]"}}}) {}

  static constexpr int FRIENDS_TIPS = 26;
  static constexpr int NEWS_TIPS = 29;
  static constexpr int ARENA_TIPS = 31;
  static constexpr int LEADERBOARD_TIPS = 28;
  static constexpr int PROFILE_TIPS = 30;

  /// The one step to home, and the real steps of the tips, which need no finished tutorial here.
  static std::string Script() {
    Json steps =
        Json::Array({Json::Object({{"Id", "home"}, {"Action", "ScreenTransition"}, {"Value", "Home"}})});
    const std::string text = ReadFile(AssetSources() / "title_data" / "Tutorial 2.0.json").value();
    const Json script = Json::Parse(text);
    for (Json step : script.AsArray()) {
      const int sequence = step["TutorialSequence"].AsInt();
      if (!std::set{FRIENDS_TIPS, NEWS_TIPS, ARENA_TIPS, LEADERBOARD_TIPS, PROFILE_TIPS}.contains(sequence))
        continue;
      step.Erase("TutorialSequenceRequired");
      steps.Push(std::move(step));
    }
    return steps.Dump();
  }

  static Rect RectOf(const Node& node) { return node.Get<RectTransform>()->ScreenRect(); }

  /// The tip's bubble overlaps no text of `bodies`, and its arrow shows and touches `target`.
  void ExpectATipAt(std::string_view target, std::initializer_list<std::string_view> bodies) {
    const Node& bubble = WaitForNode("tutorial_tooltip/Bubble");
    RunSeconds(0.5);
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

}  // namespace
}  // namespace tarvo
