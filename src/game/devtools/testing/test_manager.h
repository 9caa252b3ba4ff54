#pragma once

#include <array>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>

#include "base/json.h"
#include "base/log.h"
#include "game/devtools/testing/test_result.h"
#include "game/shell/screens/screen_names.h"
#include "game/shell/singleton.h"

namespace tarvocore {
class Packet;
}

namespace tarvo {

class LogListener;
class TarvoScreen;

/// The test runner that ships in the game. At start it reads a test list from the configured folder (by
/// default the profile's): with none, it logs a warning and turns itself off. Otherwise it deletes the list,
/// runs the tests it names, samples memory and frame rate into files beside it, logs every result as
/// build-server service messages in "<test-result>" blocks, and quits the game after the last one. An error
/// in the log fails the run at once.
class TestManager : public Singleton<TestManager> {
 public:
  enum class Tests { Smoke };

  static constexpr const char* TEST_LIST_FILE = "tarvodevicetests.txt";
  static constexpr std::array<const char*, 3> ignoredErrors = {
      "Failed opening GI file:", "Failed loading Enlighten system data for hash:",
      "Error adding Enlighten system data:"};

  void Describe(Fields& fields) override;

  void RunTests(std::vector<std::string> tests, TestResultCallback callback);
  void RunTest(Tests test, TestResultCallback callback);
  /// Trimmed, in any case; a name that is no test does nothing.
  void RunTest(std::string_view testName);
  void StartTestCoroutine(const std::string& test, TestResultCallback callback);
  void StartActiveCoroutine(const std::string& coroutineName);
  void StopActiveCoroutines();
  /// Fails the run with an error or exception that reaches the log, unless it is one of `ignoredErrors`.
  void HandleLog(std::string_view logString, std::string_view stackTrace, LogLevel type);
  void LogTestResult(const TestResult& result);
  void SetTestResultErrorMessage(std::string message, std::string stackTrace = {});
  /// One line of compact JSON; with no value it does nothing.
  static void WriteTelemetryJSONToFile(const std::filesystem::path& path, const std::optional<Json>& json);
  /// Local time as "yyyy-MM-ddThh:mm:ss.FFFZ", on the 12-hour clock.
  static std::string GetFormattedDatetime();
  static std::string FormatDatetime(std::chrono::system_clock::time_point time);
  void ExitGame();
  void PlayPvEGame();
  /// Counts a battle's game-over message as the timed battle's success.
  void MessageHandler(tarvocore::Packet& message);

  /// Minutes that the smoke test's timed battle may run.
  float MAX_GAME_TIME_MINS = 5;
  float MAX_LOGIN_WAIT_TIME_SECS = 30;
  float MEMORY_USAGE_INTERVAL = 5;
  float FRAME_TIME_FREQUENCY = 10;
  /// The limit of every screen and button wait of the smoke test.
  float MAX_SECONDS_BETWEEN_SCREENS = 10;

  std::filesystem::path ASSET_BUNDLE_TIME_FILE_PATH;
  std::filesystem::path LOAD_TIME_FILE_PATH;
  std::filesystem::path MEMORY_USAGE_FILE_PATH;
  std::filesystem::path FRAME_TIME_FILE_PATH;
  std::optional<TestResult> CurrentTestStatus;
  std::deque<std::string> ActiveCoroutines;
  std::deque<std::string> Logs;
  /// The folder of the test list and the result files; empty when none is configured.
  std::filesystem::path UrlBase;
  bool errorLogKillswitch = false;
  /// Whether a result other than success was logged: the game then quits with a failure status.
  bool runFailed = false;

  TestManager();
  ~TestManager() override;

 protected:
  void Start() override;
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct LoggedError {
    std::string Message;
    LogLevel Level;
  };

  Routine ExitGameAfterLogsEnd();
  Routine LogMemoryUsage();
  Routine LogFrameTime();
  Routine SmokeTest(TestResultCallback callback);
  void WriteLogs();
  void FinalCallback(const std::vector<std::string>& items, TestResult result);

  // The smoke test's waits, each bounded by MAX_SECONDS_BETWEEN_SCREENS.
  Routine WaitUntilScreenInteractable(ScreenNames name,
                                      std::function<void(TarvoScreen*)> screenReadyCallback);
  template <class T>
  Routine FindScreenOfType(std::function<void(TarvoScreen*)> callback);
  Routine ClickButton(std::string buttonName);

  std::unique_ptr<LogListener> listener;
  /// Errors heard on any thread, handled on the next frame.
  std::mutex heardMutex;
  std::vector<LoggedError> heard;
};

/// How many bytes the heap holds now.
std::size_t AllocatedMemoryBytes();

}  // namespace tarvo
