/*
 * Carries a friend challenge from the first request to the match, with one opponent pending at a
 * time and other players' challenges waiting as notifications. Requests and answers go out through
 * SendPrivateMessage(), which calls back into BeginChallenge(), ForgetPendingOpponent() or
 * EnterMatch(); the Process methods handle the replies. Both directions share the pending
 * opponent's id, and a reply counts as an answer to the current challenge only if its sender
 * matches that id.
 */
#include "base/log.h"
#include "game/backend/analytics/tarvo_event.h"
#include "game/backend/player/play_fab_user_data.h"
#include "game/backend/session/play_fab_manager.h"
#include "game/home/notifications/notification_manager.h"
#include "game/shell/screens/ui_manager.h"
#include "game/social/challenge/match_request_screen.h"
#include "game/social/chat/photon_controller.h"
#include "game/social/matchmaking/connection_screen.h"
#include "game/social/matchmaking/matchmaking_controller.h"

namespace tarvo {
namespace {

using enum MatchRequestScreen::RequestType;
using PopupParameters = MatchRequestScreen::ScreenParameters;

/// Null unless it is showing.
template <class Screen>
Screen* Showing(ScreenNames name) {
  const auto ui = UIManager::instance();
  return ui->IsShowing(name) ? ui->GetScreen<Screen>(name) : nullptr;
}

MatchRequestScreen* ChallengePopupOf(const std::string& playerId) {
  auto* popup = Showing<MatchRequestScreen>(ScreenNames::PopupMatchRequest);
  return popup && popup->Parameters().PlayFabId == playerId ? popup : nullptr;
}

}  // namespace

void PhotonController::SendMatchRequest(Id challengedPlayerPlayFabId,
                                        const std::string& challengedPlayerDisplayName) {
  if (!PlayFabUserData::instance()->FindFriend(challengedPlayerPlayFabId)) {
    Log::Info("SMR {}", challengedPlayerPlayFabId);
  }
  // The name is replaced only when no challenge is in progress; otherwise the match with the
  // earlier opponent would start under the wrong name.
  if (PendingOpponent().empty()) pendingChallengedPlayerDisplayName = challengedPlayerDisplayName;
  SendPrivateMessage(challengedPlayerPlayFabId, MATCH_REQUEST_MESSAGE);
}

/// An accepted challenge is in progress only while its match is being joined.
const std::string& PhotonController::PendingOpponent() {
  const auto ui = UIManager::instance();
  // Asking is what clears a finished acceptance, so a decision on whether a new challenge may
  // begin has to read the id through this method.
  if (hasAcceptedChallenge && !ui->IsShowing(ScreenNames::ConnectionScreen)) ForgetPendingOpponent();
  return pendingChallengedPlayerPlayFabId;
}

void PhotonController::ForgetPendingOpponent() {
  pendingChallengedPlayerPlayFabId.clear();
  hasAcceptedChallenge = false;
}

bool PhotonController::BeginChallenge(Id challenged) {
  if (!PendingOpponent().empty()) return false;
  pendingChallengedPlayerPlayFabId = challenged;
  UIManager::instance()->ShowPopup(ScreenNames::PopupMatchRequest,
                                   {PopupParameters{challenged, OutgoingRequest}});
  return true;
}

void PhotonController::AcceptMatchRequest(Id challengerPlayFabId) {
  const std::string challenger = challengerPlayFabId;  // It may belong to the popup, which is about to close.
  // Set before the send, which enters the match at once. If the chat is down no match is entered,
  // and PendingOpponent() drops the id when it finds no connection screen showing.
  pendingChallengedPlayerPlayFabId = challenger;
  hasAcceptedChallenge = true;
  SendPrivateMessage(challenger, ACCEPT_MATCH_REQUEST_MESSAGE);
  // The member is emptied first, so an OnCleared that erases from it cannot disturb the loop.
  for (const auto& [other, notification] : std::exchange(pendingChallengeNotifications, {})) {
    if (other == challenger) continue;
    DeclineMatchRequest(other);
    NotificationManager::CancelNotification(*notification);
  }
}

void PhotonController::ClearPendingNotifications() {
  ForgetPendingOpponent();
  pendingChallengeNotifications.clear();
}

void PhotonController::TriggerMatchRequestNotification(Id playFabId) {
  if (playFabId.empty()) return;
  if (pendingChallengeNotifications.contains(playFabId))
    return Log::Warning("Match challenge is already pending");
  if (ChallengePopupOf(playFabId)) {
    Log::Warning("Match challenge is already displayed");
    // The popup may also be the player's own outgoing challenge to the same friend; this decline
    // then makes SendPrivateMessage() forget that one too.
    return DeclineMatchRequest(playFabId);
  }
  const auto notification =
      NotificationManager::instance()->EnqueueNotification(NotificationInstanceType::MatchRequest);
  notification->screenData = {PopupParameters{playFabId, IncomingRequest}};
  notification->OnCleared = WhileAlive(
      this, [this, playFabId](NotificationData&) { pendingChallengeNotifications.erase(playFabId); });
  pendingChallengeNotifications[playFabId] = notification;
}

// An acceptance that arrives after the player has cancelled no longer matches and is ignored.
// Forgetting clears the id but keeps the name, which EnterMatch() still needs.
void PhotonController::ProcessAcceptMatchRequest(Id playFabId) {
  if (playFabId != PendingOpponent()) return;
  ForgetPendingOpponent();
  TarvoEvent::instance()->LogTagEvent(TarvoEventType::AcceptBattle);
  EnterMatch(PlayFabManager::instance()->PlayFabId, playFabId, pendingChallengedPlayerDisplayName);
}

void PhotonController::ProcessDeclinedMatchRequest(Id playFabId) {
  if (playFabId == PendingOpponent()) {
    ClearPendingNotifications();
    // The player may already have accepted and be joining when the challenger cancels.
    if (auto* joining = Showing<ConnectionScreen>(ScreenNames::ConnectionScreen)) joining->Cancel();
  } else if (const auto waiting = pendingChallengeNotifications.extract(playFabId)) {
    NotificationManager::CancelNotification(*waiting.mapped());
  }
  if (auto* popup = ChallengePopupOf(playFabId)) popup->NotifyRequestWasCancelledOrDeclined();
}

// Both games pass the challenger's id first, whichever side they are on.
void PhotonController::EnterMatch(Id challenger, Id challenged, const std::string& displayName) {
  if (auto* popup = Showing<MatchRequestScreen>(ScreenNames::PopupMatchRequest)) popup->Exit();
  MatchmakingController::instance()->EnterFriendMatch(challenger, challenged, displayName);
}

}  // namespace tarvo
