/*
 * Checks what pausing and resuming the engine does to an open match request popup. The popup
 * survives while another overlay covers it, and is closed once it is itself on top. Both screens
 * come from small mounted templates, and one lambda does both pauses, so the second half relies on
 * the popup having outlived the first.
 */
#include "engine/scene/engine.h"
#include "game/social/challenge/match_request_screen.h"
#include "stacked_screens.h"

namespace tarvo {
namespace {

using AppPause = EngineTest;

TEST_F(AppPause, ComingBackDeclinesTheChallengeThatWaitedOnTop) {
  MountTemplates(
      {{"screens/popup_match_request",
        R"({"MatchRequestScreen": {"ScreenName": "PopupMatchRequest", "screenType": "OverlayScreen"}})"},
       {"screens/news_feed",
        R"({"PlainScreen": {"ScreenName": "NewsFeed", "screenType": "OverlayScreen"}})"}});
  Spawn(R"({"CameraManager": {"UICamera": "@Eye", "BackCamera": "@Eye", "BaseOverlayCamera": "@Eye"},
            "children": [{"name": "Eye", "Camera": {}}]})");
  UIManager& ui = *UIManager::instance();
  // The popup must still show during the pause, so a closing seen by the caller comes from the
  // resume.
  const auto pauseAndResume = [&] {
    Engine::Current().SetPaused(true);
    RunFrames(4);
    EXPECT_TRUE(ui.IsShowing(ScreenNames::PopupMatchRequest)) << "while paused";
    Engine::Current().SetPaused(false);
    RunFrames(4);
  };
  ui.ShowPopup(ScreenNames::PopupMatchRequest, {MatchRequestScreen::ScreenParameters{.PlayFabId = "friend"}});
  RunFrames(4);

  ui.ShowScreen(ScreenNames::NewsFeed);
  RunFrames(4);
  pauseAndResume();
  EXPECT_TRUE(ui.IsShowing(ScreenNames::PopupMatchRequest)) << "beneath another screen";

  ui.GetScreen(ScreenNames::NewsFeed)->Exit();
  RunFrames(4);
  pauseAndResume();
  EXPECT_FALSE(ui.IsShowing(ScreenNames::PopupMatchRequest));
}

}  // namespace
}  // namespace tarvo
