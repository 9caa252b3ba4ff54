#include <gmock/gmock.h>

#include <thread>

#include "base/files.h"
#include "base/system_clock.h"
#include "core/progression/backend_api.h"
#include "server/server.h"
#include "support/api_client.h"
#include "support/title_data.h"

namespace tarvo {
namespace {

using namespace std::chrono_literals;

constexpr std::uint32_t ANOTHER_ADDRESS = LOOPBACK + 1;
constexpr std::string_view UPGRADE =
    "Upgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Version: 13\r\n"
    "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n";

/// The whole server in this process, with room for few connections. A request has long to come, so that
/// only a shortage of places closes a connection that waits for one.
class ConnectionLimitsTest : public testing::Test {
 protected:
  static constexpr ConnectionLimits LIMITS{.Connections = 30,
                                           .PerAddress = 8,
                                           .KeptForRequests = 6,
                                           .ChatDevicesPerPlayer = 2,
                                           .RequestSeconds = 60};

  explicit ConnectionLimitsTest(ConnectionLimits limits = LIMITS)
      : server({.DataDirectory = folder.Path(),
                .TitleDataDirectory = AssetSources() / "title_data",
                .Port = 0,
                .Connections = limits,
                .Online = {.Capacity = 4}},
               clock) {}

  /// The head of the answer to a request for `target`, or "" when the connection was closed.
  static std::string AnswerHead(LoopbackConnection& connection, std::string_view target,
                                std::string_view headers = "") {
    try {
      connection.Write(fmt::format("GET {} HTTP/1.1\r\nHost: localhost\r\n{}\r\n", target, headers));
      const std::string head = connection.ReadThrough("\r\n\r\n");
      const std::size_t length = std::stoul(head.substr(head.find("Content-Length: ") + 16));
      connection.Read(length);
      return head;
    } catch (const ConnectionLost&) {
      return "";
    }
  }

  /// Its status line.
  static std::string Answer(LoopbackConnection& connection, std::string_view target,
                            std::string_view headers = "") {
    const std::string head = AnswerHead(connection, target, headers);
    return head.substr(0, head.find("\r\n"));
  }

  ApiClient Guest(const std::string& device, std::uint32_t source = LOOPBACK) {
    ApiClient player(server.Port(), source);
    player.LogIn(device);
    return player;
  }

  /// A chat socket that the player signs in to, from the player's address unless another is given.
  std::unique_ptr<ChatClient> Device(ApiClient& player, std::optional<std::uint32_t> source = {}) {
    auto device = std::make_unique<ChatClient>(server.Port(), source.value_or(player.Source));
    const std::string token =
        player.Call("GetChatToken", Json::Object({{"AppId", tarvocore::CHAT_APP_ID}}))["Token"].AsString();
    device->Send(Json::Object({{"type", "auth"}, {"username", player.Id}, {"token", token}}));
    return device;
  }

  TemporaryDirectory folder;
  SystemClock clock;
  Server server;
};

TEST_F(ConnectionLimitsTest, OneAddressTakesItsShareAndOthersAreServedBesideIt) {
  std::vector<std::unique_ptr<LoopbackConnection>> held;
  for (int i = 0; i < LIMITS.PerAddress; ++i) {
    held.push_back(std::make_unique<LoopbackConnection>(server.Port(), ANOTHER_ADDRESS));
    EXPECT_EQ(Answer(*held.back(), "/index.html"), "HTTP/1.1 200 OK") << i;
  }
  LoopbackConnection oneTooMany(server.Port(), ANOTHER_ADDRESS);
  EXPECT_EQ(Answer(oneTooMany, "/index.html"), "");

  ApiClient ana = Guest("device-of-ana");
  EXPECT_EQ(ana.Call("GetAccountInfo")["PlayFabId"], ana.Id);
  EXPECT_EQ(Answer(*held.front(), "/index.html"), "HTTP/1.1 200 OK") << "those it has are served as before";
}

TEST_F(ConnectionLimitsTest, APlayerHasAFewChatDevicesAndNoMore) {
  ApiClient ana = Guest("device-of-ana");
  ApiClient bea = Guest("device-of-bea");
  std::vector<std::unique_ptr<ChatClient>> devices;
  for (int i = 0; i < LIMITS.ChatDevicesPerPlayer; ++i) {
    devices.push_back(Device(ana));
    EXPECT_EQ(devices.back()->Receive()["type"], "connected");
  }
  const auto oneTooMany = Device(ana);
  EXPECT_EQ(oneTooMany->Receive(), Json::Parse(R"({"type": "error", "message": "too many devices"})"));
  EXPECT_EQ(oneTooMany->Receive(), Json());

  devices.push_back(Device(bea));
  EXPECT_EQ(devices.back()->Receive()["type"], "connected");
  for (const auto& device : devices) {
    device->Send(Json::Parse(R"({"type": "subscribe", "channels": ["channelA"]})"));
    EXPECT_EQ(device->Receive()["type"], "subscribed") << "each device that was let in is served";
  }
}

TEST_F(ConnectionLimitsTest, WhenSignedInSocketsFillTheServerPlayersCanStillLogIn) {
  // Players sign in to sockets from several addresses, which take every place but those kept for requests.
  std::vector<std::unique_ptr<ChatClient>> sockets;
  for (int i = 0; i < LIMITS.Connections - LIMITS.KeptForRequests; ++i) {
    ApiClient player = Guest(fmt::format("device-{}", i / LIMITS.ChatDevicesPerPlayer));
    sockets.push_back(Device(player, LOOPBACK + 1 + i / LIMITS.PerAddress));
    ASSERT_EQ(sockets.back()->Receive()["type"], "connected") << i;
  }
  LoopbackConnection upgrade(server.Port());
  const std::string refusal = AnswerHead(upgrade, "/chat", UPGRADE);
  EXPECT_THAT(refusal, testing::StartsWith("HTTP/1.1 503")) << "no socket takes a kept place";
  EXPECT_THAT(refusal, testing::HasSubstr("\r\nRetry-After: 10\r\n"));

  ApiClient ana = Guest("device-of-ana");
  EXPECT_EQ(ana.Call("GetAccountInfo")["PlayFabId"], ana.Id);
  sockets.front()->Send(Json::Parse(R"({"type": "subscribe", "channels": ["channelA"]})"));
  EXPECT_EQ(sockets.front()->Receive()["type"], "subscribed");
}

// The server is full of connections that send nothing, from addresses that each keep within their share.
TEST_F(ConnectionLimitsTest, IdleConnectionsMakeRoomLongestFirstAndSignedInSocketsStay) {
  constexpr std::uint32_t CROWD[] = {LOOPBACK + 1, LOOPBACK + 2, LOOPBACK + 3, LOOPBACK + 4};
  constexpr std::uint32_t FRESH = LOOPBACK + 5;
  static_assert(std::size(CROWD) * LIMITS.PerAddress > LIMITS.Connections);
  ApiClient bea = Guest("device-of-bea");
  const auto beasDevice = Device(bea);
  ASSERT_EQ(beasDevice->Receive()["type"], "connected");
  ChatClient unnamed(server.Port());  // Never signs in.
  std::vector<std::unique_ptr<LoopbackConnection>> crowd;
  for (const std::uint32_t address : CROWD) {
    for (int i = 0; i < LIMITS.PerAddress; ++i) {
      crowd.push_back(std::make_unique<LoopbackConnection>(server.Port(), address));
    }
  }

  ApiClient ana = Guest("device-of-ana", FRESH);
  EXPECT_EQ(ana.Call("GetAccountInfo")["PlayFabId"], ana.Id);
  const auto anasDevice = Device(ana);
  EXPECT_EQ(anasDevice->Receive()["type"], "connected");
  for (const auto& [device, player] : {std::pair{anasDevice.get(), &ana}, {beasDevice.get(), &bea}}) {
    device->Send(Json::Object({{"type", "private"}, {"to", player->Id}, {"message", "hello"}}));
    EXPECT_EQ(device->Receive()["message"], "hello") << player->Id;
  }

  EXPECT_THROW(unnamed.Receive(), ConnectionLost) << "it had waited longest";
  EXPECT_TRUE(crowd.front()->IsClosed());
  EXPECT_FALSE(crowd.back()->HasNews()) << "the latest are kept";
}

/// A server that waits a second for a request.
class RequestTimeTest : public ConnectionLimitsTest {
 protected:
  RequestTimeTest()
      : ConnectionLimitsTest({.Connections = LIMITS.Connections,
                              .PerAddress = LIMITS.PerAddress,
                              .KeptForRequests = LIMITS.KeptForRequests,
                              .ChatDevicesPerPlayer = LIMITS.ChatDevicesPerPlayer,
                              .RequestSeconds = 1}) {}
};

TEST_F(RequestTimeTest, AConnectionThatSendsNoWholeRequestInTimeIsClosed) {
  LoopbackConnection silent(server.Port(), ANOTHER_ADDRESS);
  LoopbackConnection halfway(server.Port(), ANOTHER_ADDRESS);
  halfway.Write("POST /v1/GetTime HTTP/1.1\r\nHost: localhost\r\nContent-Length: 10\r\n\r\n{}");
  LoopbackConnection keptAlive(server.Port(), ANOTHER_ADDRESS);
  EXPECT_EQ(Answer(keptAlive, "/index.html"), "HTTP/1.1 200 OK");

  // A byte now and then, each in time, does not make the request's time longer.
  LoopbackConnection trickling(server.Port(), ANOTHER_ADDRESS);
  const std::string request = "GET /index.html HTTP/1.1\r\nHost: localhost\r\nUser-Agent: slow\r\n\r\n";
  std::size_t sent = 0;
  try {
    for (; sent < request.size() && !trickling.HasNews(); ++sent) {
      trickling.Write(request.substr(sent, 1));
      std::this_thread::sleep_for(100ms);
    }
  } catch (const ConnectionLost&) {
  }
  EXPECT_LT(sent, request.size());

  for (LoopbackConnection* connection : {&silent, &halfway, &keptAlive, &trickling}) {
    EXPECT_TRUE(connection->IsClosed());
  }
  ApiClient ana = Guest("device-of-ana");
  EXPECT_EQ(ana.Call("GetAccountInfo")["PlayFabId"], ana.Id);
}

TEST_F(ConnectionLimitsTest, ASocketAtAPathThatHasNoneIsNotFound) {
  LoopbackConnection connection(server.Port());
  for (const char* path : {"/", "/chats", "/v1/GetTime", "/chat/../chat"}) {
    EXPECT_EQ(Answer(connection, path, UPGRADE), "HTTP/1.1 404 Not Found") << path;
  }
  EXPECT_EQ(Answer(connection, "/index.html"), "HTTP/1.1 200 OK");
  EXPECT_NO_THROW(ChatClient{server.Port()}) << "the chat's own path upgrades";
}

}  // namespace
}  // namespace tarvo
