#include <CLI/CLI.hpp>
#include <fmt/core.h>
#include <signal.h>

#include "base/log.h"
#include "engine/audio/audio.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene.h"
#include "game/app/boot/game_manager.h"
#include "services/launch_settings.h"
#include "services/private_server.h"

namespace tarvo {
namespace {

std::filesystem::path DefaultProfile() {
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  if (dataHome && *dataHome) return std::filesystem::path(dataHome) / "tarvo";
  const char* home = std::getenv("HOME");
  if (!home || !*home) throw std::runtime_error("there is no home folder: name a profile with --profile");
  return std::filesystem::path(home) / ".local/share/tarvo";
}

std::string CheckServerUrl(std::string& url) {
  while (url.ends_with('/'))
    url.pop_back();
  return url.starts_with("http://") || url.starts_with("https://") ? ""
                                                                   : "must start with http:// or https://";
}

struct DevelopmentOptions {
  std::string TestFolder;
  bool DevScreen = false;
  bool AnimTestBed = false;
  bool Diagnostics = false;
};

const char* Setting(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

int Play(const std::filesystem::path& profile, const std::string& serverUrl, bool verbose,
         const DevelopmentOptions& development) {
  signal(SIGPIPE, SIG_IGN);  // A lost connection is an error to answer, not a reason to die.
  Log::SetLevel(verbose ? LogLevel::Info : LogLevel::Off);

  // It outlives the engine, whose quit hooks still talk to it.
  std::optional<PrivateServer> privateServer;
  if (serverUrl.empty()) privateServer.emplace(profile);

  Engine engine({.Graphics = GraphicsMode::Window,
                 .ProfileFolder = profile,
                 .ContentFolder = Engine::DefaultContentFolder()});
  // The log says why, when it is on.
  if (!Engine::Service<Audio>().HasDevice() && !verbose)
    fmt::print(stderr, "tarvo: no sound device answered, so the game plays silent\n");
  LaunchSettings::Current().ServerUrl = privateServer ? privateServer->WaitForUrl() : serverUrl;
  LaunchSettings::Current().IsPrivateServer = privateServer.has_value();
  LaunchSettings::Current().Verbose = verbose;
  LaunchSettings::Current().TestFolder = development.TestFolder;
  LaunchSettings::Current().TestAccountEmail = Setting("TARVO_TEST_ACCOUNT_EMAIL");
  LaunchSettings::Current().TestAccountPassword = Setting("TARVO_TEST_ACCOUNT_PASSWORD");
  LaunchSettings::Current().OpenDevScreen = development.DevScreen;
  LaunchSettings::Current().OpenAnimTestBed = development.AnimTestBed;
  LaunchSettings::Current().ShowDiagnostics = development.Diagnostics;
  Scene::Load(GameManager::BOOT_SCENE);
  engine.Run();
  return engine.ExitStatus();
}

int Run(int argumentCount, char** arguments) {
  std::string serverUrl;
  std::filesystem::path profile;
  bool verbose = false;

  CLI::App app("Tarvo, a falling-gem battle game for two.", "tarvo");
  app.add_option("--server", serverUrl, "The server to play on; without it the game starts a private one")
      ->transform(CLI::Validator(CheckServerUrl, "URL"));
  app.add_option("--profile", profile,
                 "The folder for one player's settings and saves [$XDG_DATA_HOME/tarvo]");
  app.add_flag("--verbose", verbose, "Keep the log on");
  DevelopmentOptions development;
  app.add_option("--test-folder", development.TestFolder,
                 "Where the test runner finds tarvodevicetests.txt and writes its results [the profile]")
      ->group("Development");
  app.add_flag("--dev-screen", development.DevScreen, "Open the developer screen (private server only)")
      ->group("Development");
  app.add_flag("--anim-test-bed", development.AnimTestBed,
               "Open the animation test bed (private server only)")
      ->group("Development");
  app.add_flag("--diagnostics", development.Diagnostics, "Show frame time and memory in a corner")
      ->group("Development");
  CLI11_PARSE(app, argumentCount, arguments);

  return Play(std::filesystem::absolute(profile.empty() ? DefaultProfile() : profile), serverUrl, verbose,
              development);
}

}  // namespace
}  // namespace tarvo

int main(int argumentCount, char** arguments) {
  try {
    return tarvo::Run(argumentCount, arguments);
  } catch (const std::exception& error) {
    fmt::print(stderr, "tarvo: {}\n", error.what());
    return 1;
  }
}
