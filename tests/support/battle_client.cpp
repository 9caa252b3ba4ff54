/*
 * Joins two threads through one queue under `mutex`: the network thread fills it in OnMessage and
 * marks the end in OnRemoved, while the test's thread empties it through Poll and Next, on which
 * Await and AwaitEnd are built. Both sides wait on `changed`, so a change to what either waits for
 * must notify it. Messages are queued with the cursor at the code, which Await and AwaitEnd then
 * read off. Authorize comes first on a new connection, since it waits for the greeting.
 */
#include "support/battle_client.h"

#include <future>

#include "support/api_client.h"

namespace tarvo {
namespace {

using tarvocore::MessageCode;
using tarvocore::PacketPtr;

constexpr std::chrono::seconds PATIENCE{60};

}  // namespace

std::shared_ptr<BattleClient> BattleClient::Connect(tarvocore::NetworkService& network, int port,
                                                    Observer observer) {
  const auto client = std::make_shared<BattleClient>();
  client->observer = std::move(observer);
  const auto outcome = std::make_shared<std::promise<std::error_code>>();
  network.Connect("127.0.0.1", port, [&network, client, outcome](auto socket, std::error_code error) {
    if (socket) {
      const auto token = std::make_shared<tarvocore::UserToken>();
      client->token = token;
      token->SetPeer(client);
      network.OnConnectToServerCompleted(std::move(socket), token);
    }
    // Set last, so that Connect returns only once the token and its peer are in place and Send can
    // find them.
    outcome->set_value(error);
  });
  if (const auto error = outcome->get_future().get()) throw ConnectionLost(error.message());
  return client;
}

bool BattleClient::Authorize(const std::string& ticket) {
  Await(MessageCode::ConnectionReadyResponse);
  Say(MessageCode::AuthorizeUserRequest, ticket);
  return Await(MessageCode::AuthorizeUserResponse)->PopBool();
}

void BattleClient::Send(const tarvocore::Packet& message) {
  if (const auto connection = Token()) connection->Send(message);
}

void BattleClient::Close() {
  if (const auto connection = Token()) connection->Disconnect();
}

PacketPtr BattleClient::Poll() {
  const std::lock_guard lock(mutex);
  if (inbox.empty()) return nullptr;
  PacketPtr oldest = std::move(inbox.front());
  inbox.pop_front();
  return oldest;
}

PacketPtr BattleClient::Next() {
  // The lock ends with this `if`, before Poll takes the same mutex, which is not recursive.
  if (std::unique_lock lock(mutex);
      !changed.wait_for(lock, PATIENCE, [this] { return hasEnded || !inbox.empty(); })) {
    throw ConnectionLost("The server stayed silent");
  }
  return Poll();
}

PacketPtr BattleClient::Await(MessageCode code) {
  while (PacketPtr message = Next()) {
    // Messages with other codes are dropped for good, so codes must be awaited in their order of
    // arrival. PATIENCE starts anew for each message.
    if (message->PopMessageCode() == code) return message;
  }
  throw ConnectionLost("The connection ended before message " + std::to_string(static_cast<int>(code)));
}

std::vector<int> BattleClient::AwaitEnd() {
  std::vector<int> codes;
  while (const PacketPtr message = Next()) {
    codes.push_back(static_cast<int>(message->PopMessageCode()));
  }
  return codes;
}

bool BattleClient::HasEnded() const {
  const std::lock_guard lock(mutex);
  return hasEnded;
}

void BattleClient::HoldReading(bool isHeld) {
  const std::lock_guard lock(mutex);
  isReadingHeld = isHeld;
  changed.notify_all();
}

void BattleClient::OnMessage(tarvocore::Const<tarvocore::ByteSpan> buffer) {
  PacketPtr message = tarvocore::Packet::Create(buffer.Value, {});
  // Runs before the lock and the hold, so the observer sees a message even while reading is held.
  if (observer) observer(message->PopMessageCode());
  // Reading the code for the observer moved the cursor, and the reader expects to pop the code
  // itself.
  message->SetPositionToHeader();
  std::unique_lock lock(mutex);
  changed.wait(lock, [this] { return !isReadingHeld; });
  inbox.push_back(std::move(message));
  changed.notify_all();
}

void BattleClient::OnRemoved() {
  const std::lock_guard lock(mutex);
  hasEnded = true;
  changed.notify_all();
}

tarvocore::MatchmakeResult Matchmake(ApiClient& player, std::string_view mode) {
  return FromJson<tarvocore::MatchmakeResult>(player.Call("Matchmake", Json::Object({{"GameMode", mode}})));
}

}  // namespace tarvo
