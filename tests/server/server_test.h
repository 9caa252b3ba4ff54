#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/system_clock.h"
#include "server/backend.h"
#include "support/api_client.h"
#include "support/test_server.h"

namespace tarvo {

/// How far the clocks of two processes on one database lie either side of an end, when a test has them take
/// one player's requests in turn: wide enough that the one behind stays behind for the whole test, since
/// their clocks run on in real time, however slowly a loaded machine runs it.
constexpr std::chrono::seconds CLOCKS_ASIDE = std::chrono::minutes(2);

inline Json operator""_json(const char* text, std::size_t size) {
  return Json::Parse({text, size});
}

inline void PrintTo(const Json& json, std::ostream* out) {
  *out << json.Dump();
}

/// A running server and one logged-in guest, Ana.
class ServerTest : public testing::Test {
 protected:
  explicit ServerTest(TestServerOptions options = {}) : server(std::move(options)), ana(NewPlayer("Ana")) {}

  void TearDown() override { EXPECT_EQ(server.Log(), ""); }

  /// A guest with that display name. Calling it again logs the same one in.
  ApiClient NewPlayer(const std::string& name) {
    ApiClient player(server.Port());
    player.LogIn("device-of-" + name);
    player.Call("UpdateDisplayName", Json::Object({{"DisplayName", name}}));
    return player;
  }

  void Give(ApiClient& player, std::vector<std::string> rewards) {
    rewards.insert(rewards.begin(), player.Id);
    ASSERT_EQ(server.Gift(rewards), 0) << server.Log();
    player.Run("grantGiftItems");
  }

  /// The server's data, opened beside it.
  Backend OpenBackend() const {
    return {{.DataDirectory = server.DataDirectory(),
             .Database = server.Database().Address(),
             .TitleDataDirectory = server.TitleDataDirectory(),
             .ClockOffset = server.Now() - clock.UtcNow()},
            clock};
  }

  SystemClock clock;
  TestServer server;
  ApiClient ana;
};

}  // namespace tarvo
