/*
 * Sets up a real server and the game's session managers without its screens. The engine comes
 * first, then the server, then the managers, which need both. Later calls start a request and run
 * frames until the backend is idle.
 */
#include "support/backend_test.h"

#include "base/system_clock.h"
#include "game/shell/network/connectivity_manager.h"
#include "services/launch_settings.h"

namespace tarvo {
namespace {

/// The server goes by the real date.
DriverOptions StartingNow(DriverOptions options) {
  if (!options.StartTime) options.StartTime = SystemClock().UtcNow();
  options.KeepsUpWithRealTime = true;
  return options;
}

TestServerOptions ForFastMatches(TestServerOptions options) {
  options.FastMatches = true;
  return options;
}

}  // namespace

BackendTest::BackendTest(DriverOptions driverOptions, TestServerOptions serverOptions)
    : EngineTest(StartingNow(std::move(driverOptions))), server(ForFastMatches(std::move(serverOptions))) {
  StartManagers();
}

void BackendTest::StartManagers() {
  // Set before the managers exist, so that they find the test's server from the start.
  LaunchSettings::Current().ServerUrl = server.Url();
  Node& managers = Node::Create("Managers");
  managers.Add<PlayFabManager>();
  managers.Add<PlayFabUserData>();
  managers.Add<ConnectivityManager>();
  RunFrames();
}

void BackendTest::LogIn() {
  const auto result = Await<LoginReturn>([](auto done) { Session().LoginWithDeviceId(done); });
  if (result != LoginReturn::LOGIN_SUCCESS) throw std::runtime_error("The log-in failed: " + server.Log());
  // The log-in's callback comes before the requests that it sets off have been answered.
  WaitForBackend();
}

void BackendTest::LoadPlayer() {
  UserData().LoadPlayerCharacters();
  UserData().UpdatePlayerInfo({}, [] { ADD_FAILURE() << "The player's data could not be read"; });
  WaitForBackend();
}

void BackendTest::WaitForBackend() {
  WaitUntil([] { return BackendClient::Current().IsIdle(); }, "the backend's answers");
}

// The server is left running, so accounts and stored data outlast the restart, while the managers
// are made anew.
void BackendTest::RestartGame() {
  RestartEngine();
  StartManagers();
}

}  // namespace tarvo
