/*
 * Opens the challenge popup with a player's id but no request type. The popup must still open and
 * take taps, log one error, and count as neither incoming nor outgoing.
 */
#include <gmock/gmock.h>

#include "game/social/challenge/match_request_screen.h"
#include "support/api_client.h"
#include "support/game_test.h"

namespace tarvo {
namespace {

using ChallengePopup = GameTest;

TEST_F(ChallengePopup, OneOpenedWithoutItsTypeSaysSoAndOffersNeitherSidesControls) {
  BootToHome();
  ApiClient other(server.Port());
  other.LogIn("the-device-of-another-player");
  Ui().ShowPopup(ScreenNames::PopupMatchRequest,
                 {MatchRequestScreen::ScreenParameters{.PlayFabId = other.Id}});
  auto& popup = dynamic_cast<MatchRequestScreen&>(WaitForScreen(ScreenNames::PopupMatchRequest));
  WaitUntil([&] { return popup.IsInteractable(); }, "the popup");
  EXPECT_THAT(TakeErrors(), testing::ElementsAre(testing::HasSubstr("RequestType is required")));
  EXPECT_FALSE(popup.Parameters().IsIncoming() || popup.Parameters().IsOutgoing());
  // The buttons and texts of both sides must be absent, since a popup without a type belongs to
  // neither.
  for (const char* part : {"popup_match_request/IncomingButtons", "popup_match_request/OutgoingButtons",
                           "popup_match_request/IncomingText", "popup_match_request/OutgoingText"}) {
    EXPECT_EQ(FindNode(part), nullptr) << part;
  }
}

}  // namespace
}  // namespace tarvo
