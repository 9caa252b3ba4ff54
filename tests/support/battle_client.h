#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

#include "core/net/network_service.h"
#include "core/net/packet.h"
#include "core/net/peer.h"
#include "core/progression/backend_api.h"

namespace tarvo {

class ApiClient;

/// A connection to the match or battle server that is free of the game's own link, so that it can send
/// anything. What arrives waits in a queue for one other thread. A wait that cannot end throws
/// `ConnectionLost`.
class BattleClient final : public tarvocore::Peer {
 public:
  /// Sees each message on the network thread, the moment it arrives.
  using Observer = std::function<void(tarvocore::MessageCode code)>;

  static std::shared_ptr<BattleClient> Connect(tarvocore::NetworkService& network, int port,
                                               Observer observer = {});

  /// Answers the greeting with the ticket, and says whether it was accepted.
  bool Authorize(const std::string& ticket);

  void Send(const tarvocore::Packet& message) override;
  template <class... Values>
  void Say(tarvocore::MessageCode code, const Values&... values) {
    Send(*tarvocore::Packet::Create(code, values...));
  }
  void Close();
  /// While held, the network thread stops at the next message that arrives, and so reads nothing more. Every
  /// connection of the same network service waits with it.
  void HoldReading(bool isHeld);

  /// The oldest message with its cursor at the code, or null.
  tarvocore::PacketPtr Poll();
  /// Skips to the next message of that code, and returns it with its cursor behind the code.
  tarvocore::PacketPtr Await(tarvocore::MessageCode code);
  /// Waits for the connection to end, and returns the codes that were still unread.
  std::vector<int> AwaitEnd();
  bool HasEnded() const;

  std::shared_ptr<tarvocore::UserToken> Token() const override { return token.lock(); }
  void OnMessage(tarvocore::Const<tarvocore::ByteSpan> buffer) override;
  void OnRemoved() override;
  void ProcessUserOperation(tarvocore::Packet&) override {}

 private:
  /// Null once the connection has ended and all is read.
  tarvocore::PacketPtr Next();

  std::weak_ptr<tarvocore::UserToken> token;
  Observer observer;
  mutable std::mutex mutex;
  std::condition_variable changed;
  std::deque<tarvocore::PacketPtr> inbox;
  bool hasEnded = false;
  bool isReadingHeld = false;
};

/// Asks the backend where to play: `mode` is "mm" or "friendly".
tarvocore::MatchmakeResult Matchmake(ApiClient& player, std::string_view mode);

}  // namespace tarvo
