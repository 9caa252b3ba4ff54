/*
 * Reads a list of test names at start, runs them one after another, samples heap use and frame
 * rate meanwhile, and quits with a status that tells whether the run passed. Control passes by
 * callbacks: RunTests starts one test and goes on from its callback, and FinalCallback logs the
 * outcome. Results wait in Logs until Update writes them, and the quitting routine waits for that
 * queue to empty. Errors take another way: the listener stores them under a mutex, and Update
 * hands them to HandleLog, which stops the running routines and fails the run.
 */
#include "game/devtools/testing/test_manager.h"

#include <fmt/core.h>
#include <malloc.h>

#include <chrono>
#include <ctime>
#include <fstream>

#include "base/enum_names.h"
#include "base/files.h"
#include "base/strings.h"
#include "core/net/message_code.h"
#include "core/net/packet.h"
#include "engine/time/time.h"
#include "game/backend/game_data.h"
#include "game/backend/player/play_fab_user_data.h"
#include "game/battle/director/battle_manager.h"
#include "game/battle/setup/battle_parameters.h"
#include "game/shell/screens/ui_manager.h"
#include "services/launch_settings.h"

namespace tarvo {
namespace {

const RegisterComponent<TestManager> REGISTRATION("TestManager");

/// Opens, appends one line and closes, so that a sample survives a crash.
void AppendLine(const std::filesystem::path& path, std::string_view line) {
  std::ofstream file(path, std::ios::app);
  file << line << '\n';
  if (!file) throw std::runtime_error(fmt::format("could not write to {}", path.string()));
}

}  // namespace

std::size_t AllocatedMemoryBytes() {
  // Large blocks that malloc maps on their own are counted in hblkhd and not in uordblks, so both
  // are needed for the total.
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

TestManager::TestManager() = default;
TestManager::~TestManager() = default;

void TestManager::Describe(Fields& fields) {
  fields.Optional("MAX_GAME_TIME_MINS", MAX_GAME_TIME_MINS);
  fields.Optional("MAX_LOGIN_WAIT_TIME_SECS", MAX_LOGIN_WAIT_TIME_SECS);
  fields.Optional("MEMORY_USAGE_INTERVAL", MEMORY_USAGE_INTERVAL);
  fields.Optional("FRAME_TIME_FREQUENCY", FRAME_TIME_FREQUENCY);
  fields.Optional("MAX_SECONDS_BETWEEN_SCREENS", MAX_SECONDS_BETWEEN_SCREENS);
}

void TestManager::OnEnable() {
  listener = std::make_unique<LogListener>([this](LogLevel level, std::string_view message) {
    // This can run on whichever thread logs, so it only stores the error; stopping and starting
    // routines is left to Update.
    if (level < LogLevel::Error) return;
    const std::lock_guard lock(heardMutex);
    heard.push_back({std::string(message), level});
  });
}

void TestManager::OnDisable() {
  listener.reset();
}

void TestManager::Start() {
  // The folder is a setting, never the root of the file system: with none there is no run.
  const auto& settings = LaunchSettings::Current();
  UrlBase = !settings.TestFolder.empty() ? std::filesystem::path(settings.TestFolder)
                                         : Engine::Options().ProfileFolder;
  Logs.clear();
  ActiveCoroutines.clear();
  // The skipped runs write their warning at once instead of leaving it to Update, because the
  // component turns itself off next. They do not set runFailed or quit, so the game goes on as
  // usual.
  if (UrlBase.empty()) {
    LogTestResult(TestResult(StatusCodes::Warning, "No folder for tarvodevicetests, tests skipped"));
    WriteLogs();
    return SetEnabled(false);
  }
  ASSET_BUNDLE_TIME_FILE_PATH = UrlBase / "assetbundletime.json";
  LOAD_TIME_FILE_PATH = UrlBase / "loadtime.json";
  MEMORY_USAGE_FILE_PATH = UrlBase / "memoryusage.csv";
  FRAME_TIME_FILE_PATH = UrlBase / "framerates.csv";
  // The samplers append, so files left by an earlier run would mix with this one. A file that is
  // absent or cannot be removed does not stop the run.
  for (const auto& path :
       {ASSET_BUNDLE_TIME_FILE_PATH, LOAD_TIME_FILE_PATH, MEMORY_USAGE_FILE_PATH, FRAME_TIME_FILE_PATH}) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
  }

  const std::filesystem::path listPath = UrlBase / TEST_LIST_FILE;
  std::optional<std::string> text;
  std::string failure;
  if (!std::filesystem::is_regular_file(listPath)) {
    failure = fmt::format("FileNotFoundException: Could not find file \"{}\"", listPath.string());
  } else if (text = ReadFile(listPath); !text) {
    failure = fmt::format("IOException: Could not read file \"{}\"", listPath.string());
  }
  if (!text || Trim(*text).empty()) {
    if (!text) Log::Info("{}", failure);
    LogTestResult(
        text ? TestResult(StatusCodes::Warning, "tarvodevicetests is empty, tests skipped")
             : TestResult(StatusCodes::Warning, "Could not get tarvodevicetests file [" + failure + "]"));
    WriteLogs();
    return SetEnabled(false);
  }

  // A run is read in the log, so the log stays on while it lasts.
  if (Log::Level() > LogLevel::Info) Log::SetLevel(LogLevel::Info);
  // Removed before the first test starts, so that a crash during the run does not make the next
  // launch repeat it.
  std::error_code ignored;
  std::filesystem::remove(listPath, ignored);
  const std::vector<std::string> items = Split(Trim(*text), ',');
  // The callback holds its own copy of the names, since it can be called long after Start has
  // returned.
  RunTests(items, [this, items](TestResult result) { FinalCallback(items, std::move(result)); });
  StartActiveCoroutine("LogMemoryUsage");
  StartActiveCoroutine("LogFrameTime");
}

void TestManager::FinalCallback(const std::vector<std::string>& items, TestResult result) {
  if (result.status == StatusCodes::Success) {
    std::string joined;
    for (const auto& item : items)
      joined += (joined.empty() ? "" : ", ") + item;
    result.message = "All tests succeeded! [" + joined + "]";
  }
  // Keeps an earlier failure: a later success cannot clear it.
  runFailed = runFailed || result.status != StatusCodes::Success;
  LogTestResult(result);
  StartRoutine(ExitGameAfterLogsEnd());
}

void TestManager::Update() {
  std::vector<LoggedError> errors;
  {
    // The lock covers only the swap. The listener takes the same non-recursive mutex, so an error
    // logged by HandleLog while it was held could block this thread on itself.
    const std::lock_guard lock(heardMutex);
    errors.swap(heard);
  }
  for (const auto& error : errors)
    HandleLog(error.Message, "", error.Level);
  WriteLogs();
}

// Results go out below Error level, so the listener passes over them and a logged failure is not
// heard as a new error.
void TestManager::WriteLogs() {
  while (!Logs.empty()) {
    // Written at the level that is printed, whatever the log shows otherwise.
    Log::Write(LogLevel::Warning, Logs.front());
    Logs.pop_front();
  }
}

// Takes names from the back: "a,b" runs b, then a. The first result other than success ends the
// chain, and the names before it are not run.
void TestManager::RunTests(std::vector<std::string> tests, TestResultCallback callback) {
  if (tests.empty()) return callback(TestResult(StatusCodes::Success));
  const std::string item = tests.back();
  std::optional<Tests> test;
  for (const auto& entry : EnumEntries<Tests>()) {
    if (ToUpper(entry.name) == ToUpper(item)) test = static_cast<Tests>(entry.value);
  }
  // A name is looked up only when its turn comes, so tests listed after an unknown one have
  // already run.
  if (!test) {
    Log::Warning("Test \"{}\" not found!", item);
    return callback(TestResult(
        StatusCodes::Error,
        "Unable to find test type: " + item + ". You may be attempting to run a test that does not exist"));
  }
  // Everything is captured by value because the test may finish frames after this call returns;
  // mutable lets the callback shorten its own copy of the list.
  RunTest(*test, [this, tests, item, callback](TestResult result) mutable {
    if (result.status != StatusCodes::Success) {
      return callback(TestResult(result.status, "(" + item + ") " + result.message, result.stackTrace));
    }
    if (tests.size() > 1) {
      tests.pop_back();
      return RunTests(std::move(tests), std::move(callback));
    }
    callback(TestResult(StatusCodes::Success));
  });
}

void TestManager::RunTest(Tests test, TestResultCallback callback) {
  // MessageHandler ignores messages while there is no status, so one must exist before the test's
  // routine starts.
  if (!CurrentTestStatus) CurrentTestStatus.emplace();
  // Without a callback the test is a whole run by itself: its result is logged and the game quits.
  // RunTest by name takes this way.
  if (!callback) {
    callback = [this](TestResult result) {
      runFailed = runFailed || result.status != StatusCodes::Success;
      LogTestResult(result);
      StartRoutine(ExitGameAfterLogsEnd());
    };
  }
  StartTestCoroutine(std::string(EnumName(test)), std::move(callback));
}

void TestManager::RunTest(std::string_view testName) {
  const std::string name = ToUpper(Trim(testName));
  for (const auto& entry : EnumEntries<Tests>()) {
    if (ToUpper(entry.name) == name) return RunTest(static_cast<Tests>(entry.value), nullptr);
  }
}

// Tests::Smoke becomes "SmokeTest", which is also the name StopActiveCoroutines stops it by. A new
// value in Tests needs its own branch here, or nothing starts and the callback is not called.
void TestManager::StartTestCoroutine(const std::string& test, TestResultCallback callback) {
  const std::string routine = test + "Test";
  ActiveCoroutines.push_back(routine);
  if (routine == "SmokeTest") StartRoutine(SmokeTest(std::move(callback)), routine);
}

void TestManager::StartActiveCoroutine(const std::string& coroutineName) {
  ActiveCoroutines.push_back(coroutineName);
  if (coroutineName == "LogMemoryUsage") StartRoutine(LogMemoryUsage(), coroutineName);
  if (coroutineName == "LogFrameTime") StartRoutine(LogFrameTime(), coroutineName);
}

void TestManager::StopActiveCoroutines() {
  while (!ActiveCoroutines.empty()) {
    StopRoutines(ActiveCoroutines.front());
    ActiveCoroutines.pop_front();
  }
}

void TestManager::HandleLog(std::string_view logString, std::string_view stackTrace, LogLevel type) {
  // Only the first error counts; the switch stays on, so those that follow cannot add results or
  // start a second quit.
  if (errorLogKillswitch || type < LogLevel::Error || type == LogLevel::Off) return;
  for (const char* ignored : ignoredErrors) {
    if (logString.find(ignored) != std::string_view::npos) return;
  }
  // The quitting routine is started without being listed in ActiveCoroutines, so this does not
  // reach it.
  StopActiveCoroutines();
  errorLogKillswitch = true;
  runFailed = true;
  LogTestResult(TestResult(StatusCodes::Error, std::string(logString), std::string(stackTrace)));
  StartRoutine(ExitGameAfterLogsEnd());
}

void TestManager::LogTestResult(const TestResult& result) {
  Logs.push_back("<test-result>\n" + result.toString() + "\n</test-result>");
}

// Once this is set the status is no longer unset, so a later game-over message cannot turn the
// failure into a success.
void TestManager::SetTestResultErrorMessage(std::string message, std::string stackTrace) {
  CurrentTestStatus = TestResult(StatusCodes::Error, std::move(message), std::move(stackTrace));
}

void TestManager::WriteTelemetryJSONToFile(const std::filesystem::path& path,
                                           const std::optional<Json>& json) {
  if (!json) return;
  // Truncates, so the file holds just the latest document.
  std::ofstream file(path, std::ios::trunc);
  file << json->Dump() << '\n';
}

std::string TestManager::GetFormattedDatetime() {
  return FormatDatetime(std::chrono::system_clock::now());
}

// For example, 15:04:05 and 120 ms gives "T03:04:05.12Z", and half past midnight has hour 12.
std::string TestManager::FormatDatetime(std::chrono::system_clock::time_point time) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
  const auto millis =
      std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count() % 1000;
  std::tm local{};
  localtime_r(&seconds, &local);
  const int hour = local.tm_hour % 12 == 0 ? 12 : local.tm_hour % 12;
  std::string fraction;
  // With 0 ms there is no fraction at all. Otherwise 5 ms gives ".005", and a nonzero digit is
  // left to stop the trimming before the point.
  if (millis > 0) {
    fraction = fmt::format(".{:03}", millis);
    while (fraction.ends_with('0'))
      fraction.pop_back();
  }
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}{}Z", local.tm_year + 1900, local.tm_mon + 1,
                     local.tm_mday, hour, local.tm_min, local.tm_sec, fraction);
}

Routine TestManager::ExitGameAfterLogsEnd() {
  // Update empties the queue, so the component must stay enabled until then.
  while (!Logs.empty())
    co_await NextFrame();
  ExitGame();
}

void TestManager::ExitGame() {
  Engine::Quit(runFailed ? 1 : 0);
}

Routine TestManager::LogMemoryUsage() {
  AppendLine(MEMORY_USAGE_FILE_PATH, "Uptime,Allocated Memory");
  while (true) {
    co_await RealSeconds(MEMORY_USAGE_INTERVAL);
    // A megabyte is a million bytes here: 12,345,678 bytes is written as 12.34568, with seven
    // significant digits.
    const float megabytes = static_cast<float>(AllocatedMemoryBytes()) / 1'000'000.0f;
    AppendLine(MEMORY_USAGE_FILE_PATH, fmt::format("{},{:.7g}", GetFormattedDatetime(), megabytes));
  }
}

Routine TestManager::LogFrameTime() {
  AppendLine(FRAME_TIME_FILE_PATH, fmt::format("Uptime,{}th Frame Rate", FRAME_TIME_FREQUENCY));
  while (true) {
    // This loop holds the routine's only wait, so FRAME_TIME_FREQUENCY must be at least 1; below
    // that the outer loop would never yield.
    for (int frame = 0; frame < static_cast<int>(FRAME_TIME_FREQUENCY); ++frame)
      co_await EndOfFrame();
    const float smoothed = Time::SmoothDeltaTime();
    // Cut, not rounded: 0.0167 s gives 59. A zero frame time is written as 0 instead of being
    // divided by.
    const long framesPerSecond = smoothed > 0 ? static_cast<long>(1.0f / smoothed) : 0;
    AppendLine(FRAME_TIME_FILE_PATH, fmt::format("{},{}", GetFormattedDatetime(), framesPerSecond));
  }
}

void TestManager::PlayPvEGame() {
  // The mode is shared through GameData and is not part of the BattleParameters, so it is set
  // before the battle screen opens.
  GameData::Mode().CurrentGameMode = tarvocore::GameMode::PVEWorldTour;
  const auto battle = std::make_shared<BattleParameters>(BattleMode::Default,
                                                         tarvocore::PlayerLoadout::DefaultPlayer1Loadout(),
                                                         tarvocore::PlayerLoadout::DefaultPlayer2Loadout());
  battle->Arena = PlayFabUserData::instance()->SelectedArena();
  UIManager::instance()->ShowScreen(ScreenNames::Battle, {battle});
}

void TestManager::MessageHandler(tarvocore::Packet& message) {
  if (!CurrentTestStatus || !CurrentTestStatus->IsUnset()) return;
  const tarvocore::MessageCode code = message.PopMessageCode();
  // Reading the code moves the packet's position, so it is put back for whoever reads the message
  // next.
  message.SetPositionToHeader();
  if (code == tarvocore::MessageCode::GameOverResponse) {
    CurrentTestStatus = TestResult(StatusCodes::Success, "Game completed successfully");
  }
}

}  // namespace tarvo
