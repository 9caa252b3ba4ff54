#include <gmock/gmock.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "base/files.h"
#include "base/log.h"
#include "base/strings.h"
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
constexpr std::string_view PACKAGE = "ui.v0";
constexpr std::size_t PACKAGE_BYTES = 2'000'000;
/// As on an ordinary path whose reader stops: the answer soon fills what the two ends buffer.
constexpr int SMALL_WINDOW = 4'096;
constexpr auto PATIENCE = 60s;

/// Hears the log, and waits for a line.
class LogWatch {
 public:
  /// False when no line holds `text` in good time.
  bool WaitFor(std::string_view text) {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, PATIENCE, [&] {
      return std::ranges::any_of(lines, [&](const std::string& line) { return ContainsText(line, text); });
    });
  }

 private:
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<std::string> lines;
  const LogListener listener{[this](LogLevel, std::string_view line) {
    const std::scoped_lock lock(mutex);
    lines.emplace_back(line);
    changed.notify_all();
  }};
};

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
                .ContentDirectory = folder.Path() / "packages",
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

  static void ExpectServed(ChatClient& device) {
    device.Send(Json::Parse(R"({"type": "subscribe", "channels": ["channelA"]})"));
    EXPECT_EQ(device.Receive()["type"], "subscribed");
  }

  /// The package's address, signed with the key that the player's log-in gave.
  std::string PackageTarget(const ApiClient& player) const {
    const std::string path =
        fmt::format("{}/{}/linux/high/{}", tarvocore::TITLE_ID, tarvocore::CONTENT_VERSION, PACKAGE);
    const std::int64_t expiry = clock.UtcNow().UnixSeconds() + 3600;
    return fmt::format("/content/{}?st={}&e={}", path,
                       tarvocore::ContentToken(player.ContentKey, path, expiry), expiry);
  }

  /// Asks for the package through a small window, reads the head of the answer and then nothing.
  std::unique_ptr<LoopbackConnection> StalledReader(const std::string& target, std::uint32_t source) {
    auto reader = std::make_unique<LoopbackConnection>(server.Port(), source, SMALL_WINDOW);
    reader->Write(fmt::format("GET {} HTTP/1.1\r\nHost: localhost\r\n\r\n", target));
    EXPECT_THAT(reader->ReadThrough("\r\n\r\n"), testing::StartsWith("HTTP/1.1 200"));
    return reader;
  }

  /// Reads on: false when the connection ends before the package has come whole.
  static bool ReadsWholePackage(LoopbackConnection& reader) {
    try {
      reader.Read(PACKAGE_BYTES);
      return true;
    } catch (const ConnectionLost&) {
      return false;
    }
  }

  void WritePackage() {
    WriteFileAtomically(folder.Path() / "packages" / PACKAGE, std::string(PACKAGE_BYTES, 'x'));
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

/// A server whose addresses may each sign in a few chat sockets.
class ChatShareTest : public ConnectionLimitsTest {
 protected:
  static constexpr int SHARE = 4;
  static constexpr std::uint32_t HOUSEHOLD = LOOPBACK + 1;
  /// Each takes its share.
  static constexpr std::uint32_t HOLDERS[] = {LOOPBACK + 2, LOOPBACK + 3, LOOPBACK + 4, LOOPBACK + 5,
                                              LOOPBACK + 6};
  static constexpr std::uint32_t STRANGER = LOOPBACK + 7;
  static constexpr std::uint32_t NEWCOMER = LOOPBACK + 8;

  ChatShareTest()
      : ConnectionLimitsTest([] {
          ConnectionLimits limits = LIMITS;
          limits.ChatSocketsPerAddress = SHARE;
          return limits;
        }()) {}
};

TEST_F(ChatShareTest, AnAddressSignsInItsShareAndWhenSocketsRunOutTheLargestHolderGivesUpItsOldest) {
  static_assert(3 + std::size(HOLDERS) * SHARE + 1 == LIMITS.Connections - LIMITS.KeptForRequests);
  std::vector<std::unique_ptr<ChatClient>> household;
  for (const char* name : {"device-of-bea", "device-of-cid", "device-of-dan"}) {
    ApiClient player = Guest(name, HOUSEHOLD);
    household.push_back(Device(player));
    ASSERT_EQ(household.back()->Receive()["type"], "connected") << name;
  }
  std::vector<std::vector<std::unique_ptr<ChatClient>>> holders(std::size(HOLDERS));
  for (std::size_t holder = 0; holder < std::size(HOLDERS); ++holder) {
    for (int i = 0; i < SHARE; ++i) {
      ApiClient account =
          Guest(fmt::format("holder-{}-{}", holder, i / LIMITS.ChatDevicesPerPlayer), HOLDERS[holder]);
      holders[holder].push_back(Device(account));
      ASSERT_EQ(holders[holder].back()->Receive()["type"], "connected") << holder << " " << i;
    }
  }
  {
    ApiClient account = Guest("holder-0-more", HOLDERS[0]);
    const auto beyondTheShare = Device(account);
    EXPECT_EQ(beyondTheShare->Receive(),
              Json::Parse(R"({"type": "error", "message": "too many sockets from this address"})"));
  }
  ApiClient stranger = Guest("device-of-stranger", STRANGER);
  const auto lastPlace = Device(stranger);
  ASSERT_EQ(lastPlace->Receive()["type"], "connected");

  // Every place of sockets is taken: the places kept for requests still serve a log-in, and a newcomer's
  // sockets take those of the holders, the oldest of the largest first.
  ApiClient ana = Guest("device-of-ana", NEWCOMER);
  EXPECT_EQ(ana.Call("GetAccountInfo")["PlayFabId"], ana.Id);
  std::vector<std::unique_ptr<ChatClient>> anasDevices;
  for (std::size_t holder = 0; holder < 2; ++holder) {
    anasDevices.push_back(Device(ana));
    EXPECT_EQ(anasDevices.back()->Receive()["type"], "connected");
    EXPECT_THROW(holders[holder].front()->Receive(), ConnectionLost) << holder;
  }
  for (const auto& device : household)
    ExpectServed(*device);
  for (const auto& device : anasDevices)
    ExpectServed(*device);
  ExpectServed(*holders[0][1]);
  ExpectServed(*lastPlace);
}

/// A server whose players may each sign in many chat devices.
class ChatRenewalTest : public ConnectionLimitsTest {
 protected:
  static constexpr int DEVICES = 8;

  ChatRenewalTest()
      : ConnectionLimitsTest([] {
          ConnectionLimits limits = LIMITS;
          limits.ChatDevicesPerPlayer = DEVICES;
          return limits;
        }()) {}
};

// A holder signs in a few accounts on many sockets, each socket from an address of its own, so that every
// address holds one as a player's does, and renews each socket that he loses. The player's socket is older
// than all of his.
TEST_F(ChatRenewalTest, SocketsOfAnAccountThatHoldsManyMakeRoomBeforeAPlayersOne) {
  constexpr int HOLDER_ACCOUNTS = 3;
  constexpr int RENEWALS = 30;
  constexpr int SOCKET_PLACES = LIMITS.Connections - LIMITS.KeptForRequests;
  static_assert(1 + HOLDER_ACCOUNTS * (DEVICES - 1) <= SOCKET_PLACES);
  static_assert(1 + HOLDER_ACCOUNTS * DEVICES > SOCKET_PLACES);

  ApiClient ana = Guest("device-of-ana", ANOTHER_ADDRESS);
  const auto anasDevice = Device(ana);
  ASSERT_EQ(anasDevice->Receive()["type"], "connected");
  std::vector<ApiClient> holder;
  for (int account = 0; account < HOLDER_ACCOUNTS; ++account) {
    holder.push_back(Guest(fmt::format("holder-{}", account), LOOPBACK + 2 + account));
  }
  std::uint32_t nextAddress = LOOPBACK + 100;
  std::vector<std::unique_ptr<ChatClient>> held;
  for (int socket = 0; socket < HOLDER_ACCOUNTS * (DEVICES - 1) + RENEWALS; ++socket) {
    held.push_back(Device(holder[socket % HOLDER_ACCOUNTS], nextAddress++));
    const std::string answer = held.back()->Receive()["type"].AsString();
    EXPECT_TRUE(answer == "connected" || answer == "error") << socket << ": " << answer;
  }

  ExpectServed(*anasDevice);
  ApiClient bea = Guest("device-of-bea", nextAddress++);
  const auto beasDevice = Device(bea);
  EXPECT_EQ(beasDevice->Receive()["type"], "connected");
  ExpectServed(*beasDevice);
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

  // A byte now and then, each in time, does not make the request's time longer: a request whose last header
  // never ends is cut off, however late a busy machine lets the server see to it.
  LoopbackConnection trickling(server.Port(), ANOTHER_ADDRESS);
  const std::string start = "GET /index.html HTTP/1.1\r\nHost: localhost\r\nUser-Agent: slow";
  const auto giveUp = std::chrono::steady_clock::now() + PATIENCE;
  try {
    for (std::size_t sent = 0; !trickling.HasNews() && std::chrono::steady_clock::now() < giveUp; ++sent) {
      trickling.Write(sent < start.size() ? start.substr(sent, 1) : "w");
      std::this_thread::sleep_for(100ms);
    }
  } catch (const ConnectionLost&) {
  }
  EXPECT_LT(std::chrono::steady_clock::now(), giveUp) << "the trickling request was never cut off";

  for (LoopbackConnection* connection : {&silent, &halfway, &keptAlive, &trickling}) {
    EXPECT_TRUE(connection->IsClosed());
  }
  ApiClient ana = Guest("device-of-ana");
  EXPECT_EQ(ana.Call("GetAccountInfo")["PlayFabId"], ana.Id);
}

/// A server on which an answer whose reader stops counts as stalled at once, and has no least rate.
class StalledReadersTest : public ConnectionLimitsTest {
 protected:
  StalledReadersTest()
      : ConnectionLimitsTest([] {
          ConnectionLimits limits = LIMITS;
          limits.LeastAnswerBytesPerSecond = 0;
          limits.StallSeconds = 0;
          return limits;
        }()) {
    WritePackage();
  }
};

TEST_F(StalledReadersTest, ReadersWhoStopTakingTheirAnswersMakeRoomForPlayers) {
  LogWatch log;
  ApiClient mallory = Guest("device-of-mallory", LOOPBACK + 9);
  const std::string target = PackageTarget(mallory);
  // From addresses that each keep within their share, until every place is taken.
  std::vector<std::unique_ptr<LoopbackConnection>> stalled;
  for (int i = 0; i < LIMITS.Connections; ++i) {
    stalled.push_back(StalledReader(target, LOOPBACK + 1 + i / LIMITS.PerAddress));
  }

  ApiClient ana = Guest("device-of-ana", LOOPBACK + 10);
  EXPECT_EQ(ana.Call("GetAccountInfo")["PlayFabId"], ana.Id);
  const auto cutOff =
      std::ranges::count_if(stalled, [](const auto& reader) { return !ReadsWholePackage(*reader); });
  EXPECT_EQ(cutOff, 1) << "one made room, and those that read on again are served whole";
  EXPECT_TRUE(log.WaitFor("0 too slow, 1 stalled when the places ran out"));
}

/// A server on which a reader who stops never comes due to make room, as when one renews his readers faster
/// than they stall.
class RenewedReadersTest : public ConnectionLimitsTest {
 protected:
  RenewedReadersTest()
      : ConnectionLimitsTest([] {
          ConnectionLimits limits = LIMITS;
          limits.LeastAnswerBytesPerSecond = 0;
          limits.StallSeconds = 3'600;
          return limits;
        }()) {
    WritePackage();
  }
};

TEST_F(RenewedReadersTest, ReadersOfAnAddressThatHoldsFarMoreMakeRoomBeforeTheyStall) {
  constexpr std::uint32_t HOUSEHOLD = LOOPBACK + 8;
  constexpr int HOUSEHOLD_READERS = 3;
  ApiClient mallory = Guest("device-of-mallory", LOOPBACK + 9);
  const std::string target = PackageTarget(mallory);
  std::vector<std::unique_ptr<LoopbackConnection>> household;
  for (int i = 0; i < HOUSEHOLD_READERS; ++i)
    household.push_back(StalledReader(target, HOUSEHOLD));
  // Every other place, from addresses that hold all they may; none of them comes due.
  std::vector<std::unique_ptr<LoopbackConnection>> held;
  for (int i = 0; i < LIMITS.Connections - HOUSEHOLD_READERS; ++i) {
    held.push_back(StalledReader(target, LOOPBACK + 1 + i / LIMITS.PerAddress));
  }

  ApiClient ana = Guest("device-of-ana", LOOPBACK + 10);
  EXPECT_EQ(ana.Call("GetAccountInfo")["PlayFabId"], ana.Id);
  for (const auto& reader : household) {
    EXPECT_TRUE(ReadsWholePackage(*reader)) << "a reader of an address that holds few keeps its place";
  }
  const auto cutOff =
      std::ranges::count_if(held, [](const auto& reader) { return !ReadsWholePackage(*reader); });
  EXPECT_GE(cutOff, 1);
}

/// A server that lets an answer start slowly for a second, and then wants it taken at 16 KB a second.
class LeastAnswerRateTest : public ConnectionLimitsTest {
 protected:
  LeastAnswerRateTest()
      : ConnectionLimitsTest([] {
          ConnectionLimits limits = LIMITS;
          limits.LeastAnswerBytesPerSecond = 16 * 1024;
          limits.AnswerGraceSeconds = 1;
          return limits;
        }()) {
    WritePackage();
  }
};

TEST_F(LeastAnswerRateTest, AnAnswerThatStopsMovingIsCutOffAndOneThatMovesIsServedWhole) {
  LogWatch log;
  ApiClient ana = Guest("device-of-ana");
  const std::string target = PackageTarget(ana);
  const auto stalled = StalledReader(target, ANOTHER_ADDRESS);
  const auto reading = StalledReader(target, LOOPBACK);
  EXPECT_TRUE(ReadsWholePackage(*reading)) << "through as small a window, read as it comes";

  ASSERT_TRUE(log.WaitFor("1 too slow, 0 stalled"));
  EXPECT_FALSE(ReadsWholePackage(*stalled));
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
