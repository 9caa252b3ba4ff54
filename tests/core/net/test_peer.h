#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>

#include "core/net/network_service.h"

namespace tarvocore {

/// Only a failing test ever waits this long.
inline constexpr std::chrono::seconds PATIENCE{60};
inline constexpr const char* LOOPBACK = "127.0.0.1";

/// A peer that keeps what arrives for the test's thread to wait on, unless `handler` takes it.
class TestPeer : public Peer {
 public:
  explicit TestPeer(std::shared_ptr<UserToken> token = nullptr) : token(std::move(token)) {}

  static std::shared_ptr<TestPeer> BoundTo(const std::shared_ptr<UserToken>& token) {
    auto peer = std::make_shared<TestPeer>(token);
    token->SetPeer(peer);
    return peer;
  }

  static std::unique_ptr<Socket> OpenSocket(NetworkService& service, int port) {
    const auto opened = std::make_shared<std::promise<std::unique_ptr<Socket>>>();
    service.Connect(LOOPBACK, port,
                    [opened](std::unique_ptr<Socket> socket, auto) { opened->set_value(std::move(socket)); });
    return opened->get_future().get();
  }

  static std::shared_ptr<TestPeer> Connect(NetworkService& service, int port) {
    std::unique_ptr<Socket> socket = OpenSocket(service, port);
    if (!socket) throw std::runtime_error("Cannot connect");
    auto peer = BoundTo(std::make_shared<UserToken>());
    service.OnConnectToServerCompleted(std::move(socket), peer->token);
    return peer;
  }

  std::shared_ptr<UserToken> Token() const override { return token; }

  /// Without a connection, what is sent arrives here.
  void Send(const Packet& message) override {
    if (token) return token->Send(message);
    OnMessage(Const(message.Bytes()));
  }

  void OnMessage(Const<ByteSpan> buffer) override { ProcessUserOperation(*Packet::Create(buffer.Value, {})); }

  void ProcessUserOperation(Packet& message) override {
    if (handler) return handler(message);
    std::lock_guard guard(mutex);
    inbox.push_back(message.Copy());
    changed.notify_all();
  }

  void OnRemoved() override {
    if (onRemoved) onRemoved();
    std::lock_guard guard(mutex);
    ++removals;
    changed.notify_all();
  }

  /// The oldest message, or null when there is none.
  PacketPtr Poll() {
    std::lock_guard guard(mutex);
    if (inbox.empty()) return nullptr;
    PacketPtr oldest = std::move(inbox.front());
    inbox.pop_front();
    return oldest;
  }

  /// Waits for a message; null when the connection ends first.
  PacketPtr Await() {
    WaitUntil([this] { return !inbox.empty() || removals > 0; });
    return Poll();
  }

  /// Waits for the connection to end, and returns how often that has been reported.
  int AwaitRemoval() {
    WaitUntil([this] { return removals > 0; });
    return removals;
  }

  std::function<void(Packet&)> handler;
  std::function<void()> onRemoved;

 private:
  void WaitUntil(const std::function<bool()>& condition) {
    std::unique_lock guard(mutex);
    if (!changed.wait_for(guard, PATIENCE, condition)) throw std::runtime_error("Nothing arrived");
  }

  const std::shared_ptr<UserToken> token;
  std::mutex mutex;
  std::condition_variable changed;
  std::deque<PacketPtr> inbox;
  std::atomic<int> removals = 0;
};

}  // namespace tarvocore
