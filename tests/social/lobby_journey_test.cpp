#include <gmock/gmock.h>

#include "engine/localization/localization.h"
#include "engine/text/label.h"
#include "engine/ui/rect_transform.h"
#include "game/characters/loadout/loadout_element_slot.h"
#include "game/characters/loadout/loadout_widget.h"
#include "game/social/lobby/online_match_screen.h"
#include "game/social/seasons/season_rewards_popup.h"
#include "game/tutorial/dialogs/visual_dialog_popup.h"
#include "game/tutorial/tutorial_manager.h"
#include "services/launch_settings.h"
#include "support/game_test.h"
#include "support/title_data.h"

namespace tarvo {
namespace {

class LobbyJourney : public GameTest {
 protected:
  explicit LobbyJourney(TestServerOptions serverOptions = {}) : GameTest(std::move(serverOptions)) {}

  static OnlineMatchScreen& Lobby() { return *Ui().GetScreen<OnlineMatchScreen>(ScreenNames::Multiplayer); }

  void OpenLobby() {
    Tap("MultiPlayerLaunchButton");
    WaitForScreen(ScreenNames::Multiplayer);
    WaitUntil([] { return Lobby().IsInteractable(); }, "the lobby");
    RunSeconds(1);
  }
};

TEST_F(LobbyJourney, VersusOpensTheLobbyWithTheTeamTheLadderAndTheSeason) {
  BootToHome();
  OpenLobby();
  const LoadoutWidget* widget = LoadoutWidget::Instance();
  ASSERT_TRUE(widget);
  WaitUntil([&] { return !widget->LoadingModels(); }, "the team");
  RunSeconds(2);
  Screenshot("lobby");
  EXPECT_EQ(Lobby().CurrentRankIndex(), 0);
  EXPECT_NE(TextOf("multiplayer/Season/Countdown"), OnlineMatchScreen::NO_COUNTDOWN);

  Tap("Content/RankTemplate/ChestButton");
  auto& chest = dynamic_cast<SeasonRewardsPopup&>(WaitForScreen(ScreenNames::SeasonRewardsPopup));
  WaitUntil([&] { return chest.IsInteractable(); }, "the rank's chest");
  RunSeconds(0.5);
  Screenshot("season_rewards_popup");
  // The first rank opens five characters: four on the first page and one on a second.
  EXPECT_EQ(chest.CharacterCount(), 5);
  EXPECT_EQ(chest.PageCount(), 2);
  ASSERT_TRUE(FindNode("season_rewards_popup/Body/Characters/Dots"));
  const auto shownCards = [] {
    std::vector<Node*> shown;
    for (Node* page : FindNode("season_rewards_popup/Body/Characters/Pages")->Children()) {
      if (page->IsActiveInHierarchy()) std::ranges::copy(page->Children(), std::back_inserter(shown));
    }
    return shown;
  };
  EXPECT_EQ(shownCards().size(), 4u);
  const Vec2 card = PositionOf(*shownCards().front());
  Drag(card, card + Vec2(300, 0));
  RunSeconds(0.5);
  EXPECT_EQ(shownCards().size(), 1u) << "the second page";
  Screenshot("season_rewards_popup_second_page");
  EXPECT_TRUE(Ui().IsShowing(ScreenNames::SeasonRewardsPopup)) << "a drag is no tap on the card";
  PressKey(Key::Escape);  // The back key closes it as its button does.
  WaitUntilClosed(ScreenNames::SeasonRewardsPopup);

  Tap("multiplayer/EditTeam_Btn");
  WaitForScreen(ScreenNames::CharacterSelect);
  Tap("character_select/BackButton");
  auto& lobbyAgain = WaitForScreen(ScreenNames::Multiplayer);
  WaitUntil([&] { return lobbyAgain.IsInteractable(); }, "the lobby after the team");

  Tap("multiplayer/BackButton");
  WaitForScreen(ScreenNames::Home);
}

// Where the game runs its own server, the lobby says so in a player's words: nothing there asks for a
// command.
TEST_F(LobbyJourney, OnTheGamesOwnServerTheLobbySaysWhatThePlayerCanDoInstead) {
  constexpr float SMALLEST_TEXT = 32;
  BootToHome();
  LaunchSettings::Current().IsPrivateServer = true;
  for (const char* language : {"en", "es"}) {
    SCOPED_TRACE(language);
    Localization::SetLanguage(language);
    OpenLobby();
    Screenshot(fmt::format("lobby_own_server_{}", language));
    const std::string notice = TextOf("multiplayer/PrivateNotice/Text");
    EXPECT_THAT(notice, testing::Not(testing::ContainsRegex(R"(\./|--[a-z]|dev serve)")));
    for (const std::string& fault : TextFaults(SMALLEST_TEXT, {}))
      EXPECT_THAT(fault, testing::Not(testing::HasSubstr("PrivateNotice")));
    Tap("multiplayer/BackButton");
    WaitForScreen(ScreenNames::Home);
  }
}

// The season's countdown reads under its caption within its pill, in the language whose caption runs longest
// too, beside the lobby's title.
TEST_F(LobbyJourney, TheSeasonsCountdownAndItsCaptionEachKeepToOneLineInThePill) {
  constexpr float SMALLEST_TEXT = 32;
  BootToHome();
  for (const char* language : {"en", "es"}) {
    SCOPED_TRACE(language);
    Localization::SetLanguage(language);
    OpenLobby();
    Screenshot(fmt::format("lobby_season_{}", language));
    const Rect pill = FindNode("multiplayer/Season")->Get<RectTransform>()->ScreenRect();
    for (const char* text : {"multiplayer/Season/Caption", "multiplayer/Season/Countdown"}) {
      const Node& label = *FindNode(text);
      EXPECT_EQ(label.Get<Label>()->GetLayout().LineCount, 1) << text;
      const Rect area = label.Get<RectTransform>()->ScreenRect();
      EXPECT_TRUE(pill.Contains(area.Min()) && pill.Contains(area.Max() - Vec2(0.5f)))
          << text << ", in its pill";
    }
    for (const std::string& fault : TextFaults(SMALLEST_TEXT, {}))
      EXPECT_THAT(fault, testing::Not(testing::ContainsRegex("Season|Title")));
    Tap("multiplayer/BackButton");
    WaitForScreen(ScreenNames::Home);
  }
}

/// The lobby's own first-visit tips, with nothing else of the tutorial.
class LobbyTipsJourney : public LobbyJourney {
 protected:
  LobbyTipsJourney()
      : LobbyJourney(
            {.TitleData = {{"Tutorial 2.0", Script()},
                           {"ScenesWithOnDemand", R"([{"ScreenName": "Multiplayer", "Sequences": [21]}])"},
                           {"TutorialAssetBundles", "[]"}}}) {}

  static constexpr int LOBBY_TIPS = 21;

  /// The one step to home, and the lobby's real tips, which need no finished tutorial here.
  static std::string Script() {
    Json steps =
        Json::Array({Json::Object({{"Id", "home"}, {"Action", "ScreenTransition"}, {"Value", "Home"}})});
    const Json script = ReadTitleData("Tutorial 2.0").value();
    for (Json step : script.AsArray()) {
      if (step["TutorialSequence"].AsInt() != LOBBY_TIPS) continue;
      step.Erase("TutorialSequenceRequired");
      steps.Push(std::move(step));
    }
    return steps.Dump();
  }

  static std::string TipStep() {
    const Tutorial* step = TutorialManager::instance()->GetCurrentOnDemandTutorialStep();
    return step ? step->Id : "";
  }

  /// Opens the friends' list over the lobby at the step `step` of its tips, and comes back: the lobby stays
  /// as the tips left it, and has all its parts.
  void CutTheTipsShortAt(std::string_view step) {
    BootToHome();
    Tap("MultiPlayerLaunchButton");
    WaitForScreen(ScreenNames::Multiplayer);
    CloseThePictureDialog("dialog_power_gems");
    CloseThePictureDialog("dialog_crash_gems");
    WaitUntil([&] { return TipStep() == step; }, step);
    Tap("multiplayer/FriendsButton");
    WaitForScreen(ScreenNames::FriendScreen);
    Tap("friend_screen/Header/BackButton");
    WaitUntil([] { return Lobby().IsInteractable() && Ui().CurrentActiveScreen() == &Lobby(); }, "the lobby");
    for (const char* part : {"multiplayer/Ladder", "multiplayer/ArenaButton"}) {
      EXPECT_TRUE(FindNode(part)) << part;
    }
  }

  /// Waits until the picture dialog shows `picture` and takes taps, then closes it with its button.
  void CloseThePictureDialog(std::string_view picture) {
    WaitForNode(picture);
    WaitUntil(
        [] {
          const auto* popup = Ui().GetScreen<VisualDialogPopup>(ScreenNames::VisualDialogPopup);
          return popup && popup->IsInteractable() && !popup->LoadingDialog();
        },
        fmt::format("the dialog of {} to take taps", picture));
    RunSeconds(0.5);
    Screenshot(fmt::format("lobby_tip_{}", picture));
    Tap("visual_dialog_popup/Body/CloseButton");
  }
};

TEST_F(LobbyTipsJourney, TheFirstVisitShowsBothPicturesAndThenTheTipsOnTheLobby) {
  BootToHome();
  Tap("MultiPlayerLaunchButton");
  WaitForScreen(ScreenNames::Multiplayer);
  CloseThePictureDialog("dialog_power_gems");
  // Next leads to the second picture, which stays until it is closed in turn.
  CloseThePictureDialog("dialog_crash_gems");
  WaitUntilClosed(ScreenNames::VisualDialogPopup);
  WaitUntil([] { return TipStep() == "lobby_fight_wait"; }, "the tip on the fight button");
  WaitForNode("tutorial_tooltip/Bubble");
  Screenshot("lobby_tip_fight");
  // The tip on the rank hangs below the player's bar, where the arena's pill makes way for it.
  WaitUntil([] { return TipStep() == "lobby_ladder_wait"; }, "the tip on the rank");
  const Node& bubble = WaitForNode("tutorial_tooltip/Bubble");
  RunSeconds(0.5);
  const Rect aim = WaitForNode("tutorial_tooltip/tooltip").Get<RectTransform>()->ScreenRect();
  EXPECT_THAT(ControlsCoveredBy(bubble, aim), testing::IsEmpty());
  EXPECT_THAT(TextsCoveredBy(bubble, aim), testing::IsEmpty());
  Screenshot("lobby_tip_rank");
  WaitUntil([] { return !TutorialManager::instance()->IsRunningTutorial(); }, "the lobby's tips to end", 60);
  EXPECT_TRUE(Ui().IsShowing(ScreenNames::Multiplayer)) << "the tips end on the lobby";
  EXPECT_TRUE(FindNode("multiplayer/ArenaButton")) << "the arena's pill is back";
  EXPECT_THAT(Player().CompletedTutorial.OnDemandTutorialCompleted, testing::Contains(LOBBY_TIPS));
}

TEST_F(LobbyTipsJourney, TipsCutShortAtTheFightLeaveTheLobbyWhole) {
  CutTheTipsShortAt("lobby_fight_wait");
}

TEST_F(LobbyTipsJourney, TipsCutShortAtTheRankLeaveTheLobbyWhole) {
  CutTheTipsShortAt("lobby_ladder_wait");
}

}  // namespace
}  // namespace tarvo
