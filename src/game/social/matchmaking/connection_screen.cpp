/*
 * Takes the player through the stages of joining an online match. OnStart refreshes the title
 * data, then ConnectToServer opens a link, the server's greeting leads to Authorize, and
 * OnAuthorized asks for an opponent or for the battle. In a ranked match OnOpponentFound stores
 * the battle server's address and ends the link, and OnDisconnectFromServer starts the second leg
 * by calling ConnectToServer again. connectionState tells the shared steps which leg they serve,
 * and attempt makes late backend answers fall away. Errors go through SetErrorMessage, whose
 * delayed disconnect feeds the same loop.
 */
#include "game/social/matchmaking/connection_screen.h"

#include <fmt/core.h>

#include <algorithm>
#include <limits>

#include "base/enum_names.h"
#include "base/log.h"
#include "base/strings.h"
#include "core/net/socket.h"
#include "engine/anim/animator.h"
#include "engine/input/input.h"
#include "engine/os/display.h"
#include "engine/text/label.h"
#include "engine/time/time.h"
#include "game/backend/analytics/tarvo_event.h"
#include "game/backend/game_data.h"
#include "game/backend/session/play_fab_manager.h"
#include "game/board/link/broker_service.h"
#include "game/content/audio/audio_manager.h"
#include "game/content/build/watermark_manager.h"
#include "game/shell/app_state.h"
#include "game/shell/screens/ui_manager.h"
#include "game/social/chat/photon_controller.h"

namespace tarvo {

template <>
inline constexpr int ENUM_MAX<tarvocore::MessageCode> =
    static_cast<int>(tarvocore::MessageCode::MatchmakeResponse);

namespace {

using tarvocore::MessageCode;
using tarvocore::Packet;
using namespace tarvocore::Constants;
using enum ConnectionScreen::ConnectionState;

const RegisterComponent<ConnectionScreen> REGISTRATION("ConnectionScreen");

constexpr const char* LOCAL_TEST_HOST = "127.0.0.1";
constexpr int LOCAL_TEST_PORT = 7777;
constexpr const char* DEFAULT_BUILD = "default";
constexpr const char* REGION = "USEast";
constexpr const char* SERVER_NOT_AVAILABLE = "IDS_TARVO_D01_UI_SYSTEM_MATCHMAKING_DESC_SERVERNOTAVAILABLE";
// OnAuthorized compares the server's reason with this key, so the two have to match to the letter.
constexpr const char* SERVED_ELSEWHERE = "IDS_TARVO_D01_UI_SYSTEM_MATCHMAKING_DESC_ELSEWHERE";
constexpr const char* SEARCH_TIME = "IDS_TARVO_D01_UI_SYSTEM_MATCHMAKING_SEARCH_TIME";
constexpr int SECONDS_PER_MINUTE = 60;
/// However the title data sets it, a lone search asks no more often than this.
constexpr float SHORTEST_LONE_SEARCH_SECONDS = 1;

/// How long a ranked search goes on without a rival before it asks whether to go on.
double LoneSearchSeconds() {
  // With a limit of 0 the question would come back on the frame after the player chose to go on.
  return std::max(GameData::Gameplay().LoneSearchSeconds, SHORTEST_LONE_SEARCH_SECONDS);
}

bool IsFriendMatch() {
  return GameData::Mode().CurrentGameMode == tarvocore::GameMode::PVPOnlineFriends;
}

/// The build of a server that this build of the game plays on; empty when the title data names none.
std::string BuildVersionOf(std::string_view titleDataKey) {
  const auto builds =
      PlayFabManager::instance()->GetTitleData<std::map<std::string, std::string>>(titleDataKey);
  if (!builds) return {};
  // The entry for this build wins over the general one. If the map holds only "default", every
  // build gets that entry.
  for (const std::string& key : {WatermarkManager::instance()->CL(), std::string(DEFAULT_BUILD)}) {
    if (builds->contains(key)) return builds->at(key);
  }
  return {};
}

template <class... Values>
void Send(MessageCode code, const Values&... values) {
  NetworkManager::instance()->Send(Packet::Create(code, values...), 0);
}

}  // namespace

void ConnectionScreen::Describe(Fields& fields) {
  TarvoScreen::Describe(fields);
  fields.Required("messageText", messageText);
  fields.Required("beacon", beacon);
  fields.Required("searchTime", searchTime);
  fields.Required("lonePanel", lonePanel);
  fields.Required("closeButton", closeButton);
  fields.Optional("localTest", localTest);
  fields.Handler("Cancel", &ConnectionScreen::Cancel);
  fields.Handler("KeepSearching", &ConnectionScreen::KeepSearching);
}

Routine ConnectionScreen::Init(ScreenOptions options) {
  Display::SetKeepAwake(true);
  // The instance may have been used before.
  ++attempt;
  isCancelled = awaitsGreeting = isServedElsewhere = false;
  // A routine left from an earlier use could otherwise change the state that is set up below.
  StopTimers();

  // A ranked search passes no option, so the defaults stand: room ticket 0 and an empty name,
  // which becomes the generic one.
  const bool isFriendly = !options.IsEmpty();
  const auto match = isFriendly ? options.Get<FriendMatchParameters>(0) : FriendMatchParameters{};
  gameMode = isFriendly ? GAME_MODE_FRIENDLY : GAME_MODE_BATTLE;
  roomTicket = match.RoomTicket;
  opponentDisplayName = match.OpponentDisplayName.empty() ? GENERIC_OPPONENT_NAME : match.OpponentDisplayName;
  searchSeconds = 0;
  searchTime->GetNode().SetActive(false);
  AskToGoOn(false);
  SetMessage("IDS_TARVO_D01_UI_SYSTEMS_CONNECTING_TO_SERVER");
  co_await NextFrame();
}

void ConnectionScreen::OnStart() {
  // A cancel may have come before the start, and connecting now would bring the match back.
  if (isCancelled) return;
  connectionState = gameMode == GAME_MODE_BATTLE ? ConnectingToMatchServer : ConnectingToBattleServer;
  SetMessage("IDS_TARVO_D01_UI_SYSTEM_MATCHMAKING_DESC_INITIALIZATION");
  NetworkManager::instance()->messageReceiver = this;
  TarvoScreen::OnStart();
  if (gameMode == GAME_MODE_BATTLE) searchClock = StartRoutine(TimeSearch());

  IsWaitingForLoad = true;
  // The same callback serves success and failure, since title data read earlier may still do. The
  // attempt check drops the connection after a cancel or an unload, but the waiting flag is
  // cleared in either case.
  const auto goOn = WhileAlive(this, [this, asked = attempt] {
    if (asked == attempt) ConnectToServer();
    IsWaitingForLoad = false;
  });
  PlayFabManager::instance()->UpdateTitleData(
      {std::string(BATTLE_SERVER_BUILD_VERSION), std::string(MATCHMAKE_SERVER_BUILD_VERSION)}, goOn, goOn);
}

void ConnectionScreen::OnUpdate() {
  if (Input::WasButtonPressed("Cancel")) Cancel();
}

void ConnectionScreen::OnAppPause(bool paused) {
  Log::Warning("Tarvo.ConnectionScreen.OnAppPause: {}", paused);
  Cancel();
}

void ConnectionScreen::Unload() {
  // The screen can also close without Cancel, as it does once the battle is found, and answers
  // still on their way must then be ignored.
  ++attempt;
  Display::SetKeepAwake(false);
  TarvoScreen::Unload();
}

void ConnectionScreen::Cancel() {
  // The button, the back input and a pause can each lead here; the exchange lets the first one
  // through and turns the rest away.
  if (std::exchange(isCancelled, true)) return;
  ++attempt;
  StopTimers();
  if (const auto game = AppState::instance()) game->MatchmakeState = AppState::MatchmakingState::Inactive;
  const auto network = NetworkManager::instance();
  // The receiver is cleared before the disconnect, because OnDisconnectFromServer would take the
  // end of the link as a reason to connect again. A receiver that has since taken this one's place
  // is left alone.
  if (network->messageReceiver == this) network->messageReceiver = nullptr;
  TarvoEvent::instance()->LogMatchmakingCancelled();
  network->Disconnect();
  onCancel.HasSubscribers() ? onCancel() : Exit();
}

void ConnectionScreen::ConnectToServer() {
  // The count rises before a request captures it. If it goes from 4 to 5, the new request holds 5,
  // and an answer that still holds 4 is dropped.
  ++attempt;
  if (localTest) {
    connectionState = ConnectingToBattleServer;
    // No backend is asked here, so the player's id stands in for the ticket that Authorize sends.
    authTicket = PlayFabManager::instance()->PlayFabId;
    return Connect(LOCAL_TEST_HOST, LOCAL_TEST_PORT);
  }

  const bool toBattle = connectionState == ConnectingToBattleServer;
  SetMessage(toBattle ? "IDS_TARVO_D01_UI_SYSTEM_MATCHMAKING_DESC_BATTLESERVER"
                      : "IDS_TARVO_D01_UI_SYSTEM_MATCHMAKING_DESC_MATCHMAKINGSERVER");
  const std::string build =
      BuildVersionOf(toBattle ? BATTLE_SERVER_BUILD_VERSION : MATCHMAKE_SERVER_BUILD_VERSION);
  if (build.empty()) {
    Log::Warning("Server build info not found");
  } else if (!toBattle) {
    RequestMatchmaking(build, GAME_MODE_MATCHMAKE);
  } else if (IsFriendMatch()) {
    RequestMatchmaking(build, gameMode);
  } else {
    // The address came from OnOpponentFound. The ticket from the first leg is still in authTicket
    // and is used again.
    Connect(hostNameAndPortPair.first, ParseInt(hostNameAndPortPair.second));
  }
}

void ConnectionScreen::RequestMatchmaking(const std::string& buildVersion, std::string_view mode) {
  const auto onResult = [this, asked = attempt](const tarvocore::MatchmakeResult& result) {
    // The stale answer must be dropped before it overwrites authTicket, which a newer attempt may
    // be using.
    if (asked != attempt) return;
    authTicket = result.Ticket;
    Connect(result.ServerHostname, result.ServerPort);
  };
  const auto onError = [this, asked = attempt](const BackendError& error) {
    if (asked == attempt) OnMatchmakingError(error);
  };
  BackendClient::Current().Fetch<tarvocore::MatchmakeResult>(
      "Matchmake",
      Json::Object({{"BuildVersion", buildVersion}, {"Region", REGION}, {"GameMode", std::string(mode)}}), "",
      WhileAlive(this, onResult), WhileAlive(this, onError));
}

void ConnectionScreen::OnMatchmakingError(const BackendError& error) {
  Log::Warning("Matchmaking failed: {}", error.Message);
  // An outage's own text is the transport's, and would mean nothing to a player.
  SetErrorMessage(error.Code == BackendErrorCode::ServiceUnavailable ? SERVER_NOT_AVAILABLE : error.Message);
}

void ConnectionScreen::Connect(const std::string& host, std::optional<int> port) {
  try {
    // Valid ports run from 1 to 65535. Text that is no number arrives as an empty optional, and
    // throwing here sends it down the same path as a failed connection.
    if (!port || *port <= 0 || *port > std::numeric_limits<std::uint16_t>::max()) {
      throw tarvocore::NetworkError("the port is not one");
    }
    NetworkManager::instance()->Connect(host, *port);
    // Set once the connection call has returned without throwing: a link that ends before the
    // greeting then counts as an unavailable server.
    awaitsGreeting = true;
  } catch (const tarvocore::NetworkError& error) {
    Log::Warning("There is no server to connect to at '{}': {}", host, error.what());
    SetErrorMessage(SERVER_NOT_AVAILABLE);
  }
}

void ConnectionScreen::OnDisconnectFromServer() {
  // A full server hangs up at once, and would be called again on every frame.
  if (std::exchange(awaitsGreeting, false)) return SetErrorMessage(SERVER_NOT_AVAILABLE);
  // After a greeting the end of a link is a step in the sequence. connectionState picks what comes
  // next: the battle server once an opponent is found, the match server after an error.
  isServedElsewhere || IsFriendMatch() ? Cancel() : ConnectToServer();
}

void ConnectionScreen::OnMessageReceived(Packet& message) {
  // Popping the code moves the packet on, so each handler starts reading at its own first value.
  const MessageCode code = message.PopMessageCode();
  Log::Info("Received Message: {}", EnumName(code));
  switch (code) {
    case MessageCode::ConnectionReadyResponse:
      return Authorize();
    case MessageCode::AuthorizeUserResponse:
      return OnAuthorized(message);
    case MessageCode::MatchmakeResponse:
      return OnOpponentFound(message);
    case MessageCode::BattleInfoResponse:
      return OnBattleInfo(message);
    default:
      return;
  }
}

void ConnectionScreen::Authorize() {
  // The server has spoken, so a later hang-up is no longer taken for a refusal.
  awaitsGreeting = false;
  SetMessage("IDS_TARVO_D01_UI_SYSTEM_MATCHMAKING_DESC_AUTHORIZING");
  Send(MessageCode::AuthorizeUserRequest, authTicket);
}

void ConnectionScreen::OnAuthorized(Packet& message) {
  // The reason follows in the packet only when the flag is false, so it is read only then.
  if (!message.PopBool()) {
    const std::string reason = message.PopString();
    // Set before the error's delay runs out, because the disconnect at its end looks at this to
    // choose between closing and trying again.
    isServedElsewhere = reason == SERVED_ELSEWHERE;
    return SetErrorMessage(reason);
  }
  if (connectionState == ConnectingToMatchServer) {
    Send(MessageCode::MatchmakeRequest);
    return SetMessage("IDS_TARVO_D01_UI_SYSTEM_MATCHMAKING_DESC_SEARCHING");
  }
  // The ticket comes from the friend match option or from OnOpponentFound, and names the room to
  // the battle server.
  Send(MessageCode::BattleInfoRequest, roomTicket);
  // One that still runs is kept, so that a link which drops again and again cannot put it off for ever.
  if (!timeOutWaitingForOpponent) timeOutWaitingForOpponent = StartRoutine(TimeOutWaitingForOpponent());
  SetMessage("IDS_TARVO_D01_UI_SYSTEM_MATCHMAKING_DESC_WAITING");
}

void ConnectionScreen::OnOpponentFound(Packet& message) {
  // The values are popped in the order they were sent: host, port as text, room ticket.
  // ConnectToServer parses the port later.
  hostNameAndPortPair.first = message.PopString();
  hostNameAndPortPair.second = message.PopString();
  roomTicket = message.PopInt32();
  // This must be set before the link is ended below, or OnDisconnectFromServer would go back to
  // the match server.
  connectionState = ConnectingToBattleServer;
  AskToGoOn(false);
  AudioManager::instance()->PlayOneShot("event:/UI/UI_Notification");
  // The end of this link leads on to the battle server.
  BrokerService::instance()->Disconnect();
}

void ConnectionScreen::OnBattleInfo(Packet& message) {
  if (const auto chat = PhotonController::instance()) chat->ClearPendingNotifications();
  // The opponent has come, so the time-out must not fire any more and pull the player out of the
  // match.
  StopTimers();
  TarvoEvent::instance()->StopMatchfoundTimer();
  // This comes last, since a subscriber may close the screen during the call.
  onConnectionEstablished(message);
}

std::optional<std::string> ConnectionScreen::GetParameterValue(const std::string& parameter) {
  if (parameter == "OPPONENT") return " " + opponentDisplayName;
  if (parameter == "TIME") {
    // The fraction is cut off and the seconds are padded: 75.9 gives "1:15" and 605 gives "10:05".
    const int seconds = static_cast<int>(searchSeconds);
    return fmt::format("{}:{:02}", seconds / SECONDS_PER_MINUTE, seconds % SECONDS_PER_MINUTE);
  }
  return std::nullopt;
}

void ConnectionScreen::SetMessage(const std::string& message) {
  // Passing the screen lets the text pick up its OPPONENT and TIME values from GetParameterValue.
  messageText->SetText(UIManager::TranslateTerm(message, this));
  beacon->SetBool("HasFailed", false);
}

void ConnectionScreen::SetErrorMessage(const std::string& message) {
  // The error is being shown already. If the flag stayed set, the disconnect that follows would
  // raise a second one instead of moving on.
  awaitsGreeting = false;
  SetMessage(message);
  // SetMessage clears this flag, so it has to be set after that call.
  beacon->SetBool("HasFailed", true);
  AudioManager::instance()->PlayOneShot("event:/UI/UI_Error");
  // A newer error restarts the delay, so that it too stays up for its full time.
  errorReset.Stop();
  errorReset = StartRoutine(WaitAndCloseMessageScreen());
}

/// If a link was open its end starts the sequence again; otherwise the error stays until the player cancels.
Routine ConnectionScreen::WaitAndCloseMessageScreen() {
  co_await Seconds(WAIT_MESSAGE_TICK);
  timeOutWaitingForOpponent.Stop();
  // Both this and the stopped time-out come before the disconnect, because its handler may start
  // the next attempt from this state.
  connectionState = ConnectingToMatchServer;
  NetworkManager::instance()->Disconnect();
}

Routine ConnectionScreen::TimeOutWaitingForOpponent() {
  co_await Seconds(WAIT_OPPONENT_TIMEOUT);
  // The room is given up, so a ranked search starts over at the match server. The error's delay
  // does the actual disconnecting.
  connectionState = ConnectingToMatchServer;
  SetErrorMessage("IDS_TARVO_D01_UI_SYSTEM_MATCHMAKING_DESC_TIMEOUT");
}

Routine ConnectionScreen::TimeSearch() {
  askAtSeconds = LoneSearchSeconds();
  // No real second equals -1, so the first pass draws 0:00.
  int shownSeconds = -1;
  while (true) {
    // Only while nobody has been found: then the search has ended, and the status says what follows.
    const bool searching = connectionState == ConnectingToMatchServer;
    searchTime->GetNode().SetActive(searching);
    // The text is translated again once a second and not on every frame.
    if (searching && static_cast<int>(searchSeconds) != shownSeconds) {
      shownSeconds = static_cast<int>(searchSeconds);
      searchTime->SetText(UIManager::TranslateTerm(SEARCH_TIME, this));
    }
    if (searching && searchSeconds >= askAtSeconds && !IsAskingToGoOn()) AskToGoOn(true);
    co_await NextFrame();
    // The clock runs on, hidden, while the battle server is tried, so a search that has to resume
    // shows the whole time. Unscaled time keeps it independent of the game's time scale.
    searchSeconds += Time::UnscaledDeltaTime();
  }
}

bool ConnectionScreen::IsAskingToGoOn() const {
  return lonePanel->IsActiveSelf();
}

void ConnectionScreen::KeepSearching() {
  // A tap that arrives after the panel has closed must not push the next question back.
  if (!IsAskingToGoOn()) return;
  AskToGoOn(false);
  // Counted from the moment of the tap: with a limit of 30 seconds and a tap at 42, the next
  // question comes at 72.
  askAtSeconds = searchSeconds + LoneSearchSeconds();
}

void ConnectionScreen::AskToGoOn(bool asks) {
  lonePanel->SetActive(asks);
  closeButton->SetActive(!asks);
}

void ConnectionScreen::StopTimers() {
  timeOutWaitingForOpponent.Stop();
  errorReset.Stop();
  searchClock.Stop();
}

}  // namespace tarvo
