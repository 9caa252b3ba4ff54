#include <gmock/gmock.h>

#include "base/files.h"
#include "base/system_clock.h"
#include "core/progression/backend_api.h"
#include "server/server.h"
#include "support/api_client.h"
#include "support/title_data.h"

namespace tarvo {
namespace {

constexpr std::uint32_t ANOTHER_ADDRESS = LOOPBACK + 1;

/// The whole server in this process, with room for few connections.
class ConnectionLimitsTest : public testing::Test {
 protected:
  static constexpr ConnectionLimits LIMITS{
      .Connections = 30, .PerAddress = 8, .KeptForRequests = 6, .ChatDevicesPerPlayer = 2};

  ConnectionLimitsTest()
      : server({.DataDirectory = folder.Path(),
                .TitleDataDirectory = AssetSources() / "title_data",
                .Port = 0,
                .Connections = LIMITS,
                .Online = {.Capacity = 4}},
               clock) {}

  /// The status line of the answer to a request for `target`, or "" when the connection was closed.
  static std::string Answer(LoopbackConnection& connection, std::string_view target,
                            std::string_view headers = "") {
    try {
      connection.Write(fmt::format("GET {} HTTP/1.1\r\nHost: localhost\r\n{}\r\n", target, headers));
      const std::string head = connection.ReadThrough("\r\n\r\n");
      const std::size_t length = std::stoul(head.substr(head.find("Content-Length: ") + 16));
      connection.Read(length);
      return head.substr(0, head.find("\r\n"));
    } catch (const ConnectionLost&) {
      return "";
    }
  }

  ApiClient Guest(const std::string& device) {
    ApiClient player(server.Port());
    player.LogIn(device);
    return player;
  }

  std::unique_ptr<ChatClient> Device(ApiClient& player) {
    auto device = std::make_unique<ChatClient>(server.Port());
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

TEST_F(ConnectionLimitsTest, WhenSocketsFillTheServerPlayersCanStillLogIn) {
  // Sockets from several addresses take every place but those kept for requests.
  const std::uint32_t addresses[] = {LOOPBACK + 1, LOOPBACK + 2, LOOPBACK + 3};
  static_assert(std::size(addresses) * LIMITS.PerAddress == LIMITS.Connections - LIMITS.KeptForRequests);
  std::vector<std::unique_ptr<ChatClient>> sockets;
  for (const std::uint32_t address : addresses) {
    for (int i = 0; i < LIMITS.PerAddress; ++i) {
      sockets.push_back(std::make_unique<ChatClient>(server.Port(), address));
    }
  }
  EXPECT_THROW(ChatClient{server.Port()}, ConnectionLost) << "no socket takes a kept place";

  LoopbackConnection request(server.Port());
  EXPECT_EQ(Answer(request, "/index.html"), "HTTP/1.1 200 OK");
  EXPECT_EQ(Answer(request, "/index.html"), "") << "a kept place serves one request";
  ApiClient ana = Guest("device-of-ana");
  EXPECT_EQ(ana.Call("GetAccountInfo")["PlayFabId"], ana.Id);
}

TEST_F(ConnectionLimitsTest, ASocketAtAPathThatHasNoneIsNotFound) {
  LoopbackConnection connection(server.Port());
  const std::string upgrade =
      "Upgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Version: 13\r\n"
      "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n";
  for (const char* path : {"/", "/chats", "/v1/GetTime", "/chat/../chat"}) {
    EXPECT_EQ(Answer(connection, path, upgrade), "HTTP/1.1 404 Not Found") << path;
  }
  EXPECT_EQ(Answer(connection, "/index.html"), "HTTP/1.1 200 OK");
  EXPECT_NO_THROW(ChatClient{server.Port()}) << "the chat's own path upgrades";
}

}  // namespace
}  // namespace tarvo
