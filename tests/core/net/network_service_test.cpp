/*
 * Drives a server and its clients over loopback connections inside one process. The fixture turns
 * each connection the server accepts into an echoing session and records it; Join pairs a client
 * with its session once the greeting has arrived, so Listen has to come first. Tests then look at
 * either end for messages and for the end of the connection. Freezing the clients' network thread
 * makes the server's send queue fill up.
 */
#include "core/net/network_service.h"

#include <gtest/gtest.h>

#include "core/net/test_peer.h"

namespace tarvocore {
namespace {

/// A server for two connections that echoes every message and chokes on `Error`.
class EchoServer : public testing::Test {
 protected:
  EchoServer() {
    server->SessionCreated = [this](const std::shared_ptr<UserToken>& token) {
      const auto session = TestPeer::BoundTo(token);
      session->handler = [token](Packet& message) {
        if (message.PopMessageCode() == MessageCode::Error) throw std::runtime_error("Bad message");
        token->Send(message);
      };
      std::lock_guard guard(mutex);
      sessions.push_back(session);
    };
    server->Initialize(true);
  }

  // Port 0 lets the system pick a free port, which the return value reports.
  void Listen() { port = server->Listen(LOOPBACK, 0, 8); }

  /// A client that has been greeted, and the server's end of its connection.
  std::pair<std::shared_ptr<TestPeer>, std::shared_ptr<TestPeer>> Join() {
    const auto client = TestPeer::Connect(clients, port);
    EXPECT_EQ(NextCode(*client), MessageCode::ConnectionReadyResponse);
    std::lock_guard guard(mutex);
    // The newest session belongs to this client as long as no other one connects in the meantime.
    return {client, sessions.back()};
  }

  /// Holds the clients' network thread until the promise is kept or dropped.
  std::promise<void> FreezeClients() {
    std::promise<void> wakeUp;
    // The extra connection serves to reach the network thread. Join must be done by then, as a
    // sleeping thread cannot deliver its greeting. A dropped promise makes the future ready too,
    // so the thread wakes up even when a test ends early.
    TestPeer::OpenSocket(clients, port)->Post([asleep = wakeUp.get_future().share()] { asleep.wait(); });
    return wakeUp;
  }

  static std::optional<MessageCode> NextCode(TestPeer& peer) {
    const PacketPtr message = peer.Await();
    return message ? std::optional(message->PopMessageCode()) : std::nullopt;
  }

  /// Far more than the system buffers, for a client that reads nothing: numbered debug messages.
  static void SendFillers(TestPeer& session) {
    for (int i = 0; i < FILLERS; ++i) {
      session.Send(*Packet::Create(MessageCode::DebugMessageResponse, i, FILLER));
    }
  }

  static bool Echoes(TestPeer& client) {
    client.Send(*Packet::Create(MessageCode::MatchmakeRequest));
    return NextCode(client) == MessageCode::MatchmakeRequest;
  }

  static constexpr int FILLERS = 4000;
  static inline const std::string FILLER = std::string(3000, 'x');

  // Declared ahead of the services and so destroyed after them, because the session callback uses
  // the mutex and the list.
  std::mutex mutex;
  std::vector<std::shared_ptr<TestPeer>> sessions;
  std::optional<NetworkService> server{std::in_place, 2};
  NetworkService clients;
  int port = 0;
};

TEST_F(EchoServer, KeepsOrderWhenTheSystemTakesOnlyPartOfASend) {
  // 24,000,000 against 12,000,000 characters of filler, so the backlog does not get the client
  // dropped.
  server->SendQueueLimit = 2 * FILLERS * FILLER.size();
  Listen();
  const auto [client, session] = Join();

  std::promise<void> wakeUp = FreezeClients();
  SendFillers(*session);
  wakeUp.set_value();

  for (int i = 0; i < FILLERS; ++i) {
    const PacketPtr message = client->Await();
    ASSERT_TRUE(message);
    message->PopMessageCode();
    ASSERT_EQ(message->PopInt32(), i);
    ASSERT_EQ(message->PopString(), FILLER);
  }
}

TEST_F(EchoServer, ANewerBoardTakesThePlaceOfOneThatStillWaits) {
  server->SendQueueLimit = 2 * FILLERS * FILLER.size();
  Listen();
  const auto [client, session] = Join();

  std::promise<void> wakeUp = FreezeClients();
  SendFillers(*session);  // So that everything after them waits in the queue.
  // With B for a board and E for a turn's end, the queue goes from B1 E1 to E1 B2 E2 and then E1
  // E2 B3 E3. The older board is removed and the new one joins the end, so it does not overtake a
  // turn message sent before it.
  for (int board = 1; board <= 3; ++board) {
    session->Send(*Packet::Create(MessageCode::BoardStateRequest, board, std::string(1500, 'b')));
    session->Send(*Packet::Create(MessageCode::P1EndTurnResponse, board));
  }
  wakeUp.set_value();

  std::vector<std::pair<MessageCode, int>> tail;
  while (tail.size() < 4) {
    const PacketPtr message = client->Await();
    ASSERT_TRUE(message);
    const MessageCode code = message->PopMessageCode();
    if (code != MessageCode::DebugMessageResponse) tail.emplace_back(code, message->PopInt32());
  }
  using enum MessageCode;
  EXPECT_EQ(
      tail,
      (std::vector<std::pair<MessageCode, int>>{
          {P1EndTurnResponse, 1}, {P1EndTurnResponse, 2}, {BoardStateRequest, 3}, {P1EndTurnResponse, 3}}));
  // Were a stale board still queued behind the four, it would be read here instead of the echo.
  EXPECT_TRUE(Echoes(*client));
}

TEST_F(EchoServer, DisconnectSendsWhatIsQueuedAndTellsBothEndsOnce) {
  Listen();
  const auto [client, session] = Join();
  EXPECT_TRUE(client->Token()->IsConnected());

  session->Send(*Packet::Create(MessageCode::AuthorizeUserResponse, false, "No"));
  session->Token()->Disconnect();
  // Reports the removal by hand on top of the disconnect's own report; the count below must stay
  // at one.
  session->Token()->OnRemoved();
  session->Send(*Packet::Create(MessageCode::MatchmakeResponse));

  EXPECT_EQ(NextCode(*client), MessageCode::AuthorizeUserResponse);
  EXPECT_EQ(NextCode(*client), std::nullopt);
  server.reset();
  EXPECT_EQ(session->AwaitRemoval(), 1);
  EXPECT_EQ(client->AwaitRemoval(), 1);
  EXPECT_FALSE(client->Token()->IsConnected());
}

TEST_F(EchoServer, ClosesConnectionsBeyondItsCapacityUntilOneEnds) {
  Listen();
  const auto [first, firstSession] = Join();
  const auto [second, secondSession] = Join();
  EXPECT_EQ(NextCode(*TestPeer::Connect(clients, port)), std::nullopt);

  first->Token()->Disconnect();
  // The place is free once the server has noticed the end, so the wait is on its session and not
  // on the client.
  firstSession->AwaitRemoval();
  EXPECT_TRUE(Echoes(*Join().first));
  EXPECT_TRUE(Echoes(*second));
}

TEST_F(EchoServer, AFailingHandlerEndsOnlyItsOwnConnection) {
  Listen();
  const auto good = Join().first;
  const auto bad = Join().first;
  bad->Send(*Packet::Create(MessageCode::Error));
  EXPECT_FALSE(Echoes(*bad));
  EXPECT_TRUE(Echoes(*good));
}

TEST_F(EchoServer, DropsAPeerThatDoesNotRead) {
  Listen();
  const auto [client, session] = Join();
  // Stays unkept; its destruction at the end of the test wakes the thread before the fixture takes
  // the services down.
  const std::promise<void> wakeUp = FreezeClients();

  const PacketPtr large = Packet::Create(MessageCode::DebugMessageResponse, std::string(3000, 'x'));
  for (int i = 0; i < 20'000; ++i) {
    session->Send(*large);
  }
  EXPECT_EQ(session->AwaitRemoval(), 1);
}

TEST_F(EchoServer, EndsItsConnectionsWhenDestroyed) {
  Listen();
  const auto [client, session] = Join();
  server.reset();
  EXPECT_EQ(session->AwaitRemoval(), 1);
  EXPECT_EQ(client->AwaitRemoval(), 1);
  session->Send(*Packet::Create(MessageCode::MatchmakeResponse));  // A token may outlive its service.
}

TEST_F(EchoServer, ReportsAddressesThatCannotBeUsed) {
  Listen();
  NetworkService rival;
  rival.Initialize(false);
  EXPECT_THROW(rival.Listen(LOOPBACK, port, 8), NetworkError);
  EXPECT_THROW(rival.Listen("localhost", 0, 8), NetworkError);
  EXPECT_THROW(clients.Connect("localhost", port, nullptr), NetworkError);
  EXPECT_THROW(clients.Connect(LOOPBACK, 70'000, nullptr), NetworkError);
  // A well-formed attempt that fails yields a null socket through the callback, not an exception.
  EXPECT_EQ(TestPeer::OpenSocket(clients, 0), nullptr);
}

}  // namespace
}  // namespace tarvocore
