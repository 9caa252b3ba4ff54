#pragma once

#include "game/backend/player/play_fab_user_data.h"
#include "game/backend/session/play_fab_manager.h"
#include "support/engine_test.h"
#include "support/test_server.h"

namespace tarvo {

/// A fixture with an engine, a real server, and the managers of the session without the boot sequence or any
/// screen. Nobody is logged in until `LogIn`. The test program links `tarvo::test-backend` and NEEDS
/// `tarvo-server`.
class BackendTest : public EngineTest {
 protected:
  explicit BackendTest(DriverOptions driverOptions = {}, TestServerOptions serverOptions = {});

  static PlayFabManager& Session() { return *PlayFabManager::instance(); }
  static PlayFabUserData& UserData() { return *PlayFabUserData::instance(); }

  /// Logs in by device id, and waits for the title data and for all else that a log-in sets off.
  void LogIn();
  /// Reads the characters and the player's data, as the start-up does after a log-in.
  void LoadPlayer();
  /// Runs frames until no backend call is outstanding.
  void WaitForBackend();
  /// Starts the game again on the same profile, logged out.
  void RestartGame();

  /// Gives `start` a callback of one argument, and runs frames until that is called.
  ///     EXPECT_EQ(Await<LoginReturn>([](auto done) { Session().LoginWithDeviceId(done); }), ...);
  template <class T, class Start>
  T Await(Start start) {
    const Answer<T> answer;
    start(answer);
    WaitUntil([&answer] { return answer.HasArrived(); }, "an answer");
    return answer.await_resume();
  }

  TestServer server;

 private:
  void StartManagers();
};

}  // namespace tarvo
