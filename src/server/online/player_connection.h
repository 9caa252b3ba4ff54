#pragma once

#include <atomic>
#include <memory>

#include "core/net/packet.h"
#include "core/net/peer.h"
#include "server/online/contender.h"

namespace tarvo {

class Gate;

/// One game's connection to the match server or the battle server. It sees to authorisation, its place, its
/// player's one live connection and the limits, and passes the messages of an authorised player to the
/// subclass's `ProcessUserOperation`, on the connection's network thread. Its token keeps it alive until it
/// has ended.
class PlayerConnection : public tarvocore::Peer, public std::enable_shared_from_this<PlayerConnection> {
 public:
  PlayerConnection(Gate& gate, const std::shared_ptr<tarvocore::UserToken>& token);

  /// Null once the connection has ended.
  std::shared_ptr<tarvocore::UserToken> Token() const final { return token.lock(); }
  void OnMessage(tarvocore::Const<tarvocore::ByteSpan> buffer) final;
  void Send(const tarvocore::Packet& message) final;
  /// Gives up the connection's place, then tells the subclass through `OnEnded`.
  void OnRemoved() final;

  // From any thread.
  void Close();
  /// The connection is ended that many seconds from now, unless this is called again before.
  void AllowSeconds(double seconds);
  bool IsOverdue(double now) const { return now > deadline; }
  /// The player is no longer served on this connection, because a newer one of theirs took its place or
  /// because what it asked for cannot be: what it waited for is undone, and the game is told why with the
  /// text. It hangs up once it has shown that; until then the connection makes room as one that has not
  /// authorised. Only once, and only after authorisation: false when it does nothing.
  bool Dismiss(const char* textKey);

  /// Authorised, and neither dismissed nor ended. Checked under the lock that `OnDismissed` and `OnEnded`
  /// take, true means that they will undo whatever the caller adds under it.
  bool IsServed() const { return stage == Stage::Authorized && !hasEnded; }

  /// Only once authorised.
  const Contender& Who() const { return who; }

 protected:
  /// The connection has ended. Called once, on its network thread.
  virtual void OnEnded() {}
  /// The player has been dismissed, on any thread: undoes what the connection waits for. Returns whether the
  /// game is still to be told on it, which is false when the connection is closed instead.
  virtual bool OnDismissed() { return true; }

 private:
  enum class Stage { Greeted, Checking, Authorized, Dismissed };

  bool IsFlooding();
  void Authorize(const std::string& ticket);
  void CheckTicket(const std::string& ticket);
  void Refuse(const char* textKey);

  Gate& gate;
  const std::weak_ptr<tarvocore::UserToken> token;
  std::atomic<Stage> stage = Stage::Greeted;
  std::atomic<bool> hasEnded = false;
  std::atomic<double> deadline = 0;
  Contender who;
  double secondStart = 0;
  int messagesThisSecond = 0;
};

}  // namespace tarvo
