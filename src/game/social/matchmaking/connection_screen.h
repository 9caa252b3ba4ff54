#pragma once

#include "engine/localization/localization.h"
#include "game/board/link/network_manager.h"
#include "game/shell/screens/tarvo_screen.h"

namespace tarvocore {
struct BackendError;
}

namespace tarvo {

class Animator;
class Label;

/// Finds and joins an online match, and says in one line how far it has got. A ranked match goes from the
/// backend by way of the match server to the battle server; a friend match, whose one option is a
/// `FriendMatchParameters`, goes straight there. `MatchmakingController` opens and watches it.
class ConnectionScreen : public TarvoScreen, public BattleMessageReceiver, public ParameterProvider {
 public:
  enum class ConnectionState : std::uint8_t { ConnectingToMatchServer, ConnectingToBattleServer };

  struct FriendMatchParameters {
    std::int32_t RoomTicket = 0;
    std::string OpponentDisplayName;
  };

  /// Seconds for which an error stays before the sequence is reset.
  static constexpr float WAIT_MESSAGE_TICK = 2;
  /// Seconds for the opponent to come to the room.
  static constexpr float WAIT_OPPONENT_TIMEOUT = 8;
  static constexpr const char* GENERIC_OPPONENT_NAME = "opponent";

  void Describe(Fields& fields) override;
  void Unload() override;
  std::optional<std::string> GetParameterValue(const std::string& parameter) override;

  void Cancel();
  /// Goes on with a search that has found nobody yet, and asks again after as long.
  void KeepSearching();
  /// Whether the screen says that nobody else is searching, and asks whether to go on.
  bool IsAskingToGoOn() const;
  /// Seconds since a ranked search began.
  double SearchSeconds() const { return searchSeconds; }
  /// Each takes a text key, or a text to show as it is.
  void SetMessage(const std::string& message);
  void SetErrorMessage(const std::string& message) override;

  void OnDisconnectFromServer() override;
  void OnMessageReceived(tarvocore::Packet& message) override;

  /// A subscriber closes the screen itself.
  Event<> onCancel;
  /// With the battle information, positioned after its code and good only during the call.
  Event<tarvocore::Packet&> onConnectionEstablished;
  /// For developing friend matches: goes straight to a server on this machine that was started with
  /// `--battle-port 7777 --accept-player-ids`.
  bool localTest = false;

 protected:
  Routine Init(ScreenOptions options) override;
  void OnStart() override;
  void OnUpdate() override;
  void OnAppPause(bool paused) override;

 private:
  void ConnectToServer();
  void RequestMatchmaking(const std::string& buildVersion, std::string_view mode);
  void OnMatchmakingError(const tarvocore::BackendError& error);
  void Connect(const std::string& host, std::optional<int> port);

  void Authorize();
  void OnAuthorized(tarvocore::Packet& message);
  void OnOpponentFound(tarvocore::Packet& message);
  void OnBattleInfo(tarvocore::Packet& message);

  Routine WaitAndCloseMessageScreen();
  Routine TimeOutWaitingForOpponent();
  /// Shows how long a ranked search has run, and asks whether to go on once it has found nobody for a while.
  Routine TimeSearch();
  void AskToGoOn(bool asks);
  void StopTimers();

  Handle<Label> messageText;
  /// Shows the search or, while its boolean "HasFailed" is set, a warning.
  Handle<Animator> beacon;
  Handle<Label> searchTime;
  /// Says that nobody else is searching yet, with a choice to search on or go back.
  Handle<Node> lonePanel;
  /// Hidden while the panel offers its own way back.
  Handle<Node> closeButton;

  std::string authTicket;
  std::int32_t roomTicket = 0;
  std::pair<std::string, std::string> hostNameAndPortPair;
  std::string opponentDisplayName;
  std::string gameMode;
  ConnectionState connectionState = ConnectionState::ConnectingToMatchServer;
  RoutineHandle timeOutWaitingForOpponent;
  RoutineHandle errorReset;
  RoutineHandle searchClock;
  double searchSeconds = 0;
  /// When the search next asks whether to go on.
  double askAtSeconds = 0;

  bool isCancelled = false;
  /// The link is being made, or is up and its server has yet to say anything.
  bool awaitsGreeting = false;
  /// The server serves the account on another of its devices: starting again here would only send that one
  /// away in turn, so once the player has read why, the screen closes.
  bool isServedElsewhere = false;
  /// Changes whenever an answer that the backend still owes is no longer wanted.
  int attempt = 0;
};

}  // namespace tarvo
