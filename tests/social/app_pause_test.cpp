/*
 * Takes one incoming challenge through two pauses of the running game. The first pause comes while
 * the news lies over the popup and must leave it open. The second comes once the news has closed
 * and the popup is on top again, and coming back from it must decline the challenge.
 */
#include "engine/scene/engine.h"
#include "game/social/challenge/match_request_screen.h"
#include "support/api_client.h"
#include "support/game_test.h"

namespace tarvo {
namespace {

using AppPause = GameTest;

TEST_F(AppPause, ComingBackDeclinesTheChallengeThatWaitedOnTop) {
  BootToHome();
  ApiClient friendOfOurs(server.Port());
  friendOfOurs.LogIn("the-device-of-a-friend");
  UIManager& ui = Ui();
  const auto pauseAndResume = [&] {
    Engine::Current().SetPaused(true);
    RunFrames(4);
    // Checked between pause and resume, so a popup that closed on the pause itself fails here.
    EXPECT_TRUE(ui.IsShowing(ScreenNames::PopupMatchRequest)) << "while paused";
    Engine::Current().SetPaused(false);
    RunFrames(4);
  };
  ui.ShowPopup(ScreenNames::PopupMatchRequest,
               {MatchRequestScreen::ScreenParameters{
                   .PlayFabId = friendOfOurs.Id, .Type = MatchRequestScreen::RequestType::IncomingRequest}});
  WaitUntil([&] { return ui.IsShowing(ScreenNames::PopupMatchRequest); }, "the challenge");

  ui.ShowScreen(ScreenNames::NewsFeed);
  WaitUntil([&] { return ui.IsShowing(ScreenNames::NewsFeed); }, "the news");
  pauseAndResume();
  EXPECT_TRUE(ui.IsShowing(ScreenNames::PopupMatchRequest)) << "beneath another screen";

  ui.GetScreen(ScreenNames::NewsFeed)->Exit();
  WaitUntil([&] { return !ui.IsShowing(ScreenNames::NewsFeed); }, "the news to close");
  pauseAndResume();
  WaitUntil([&] { return !ui.IsShowing(ScreenNames::PopupMatchRequest); }, "the challenge to be declined");
}

}  // namespace
}  // namespace tarvo
