// The whole game in a process and on a profile of its own, which plays one ranked match on the given server.
// It prints a line for each step: its player's id, "playing", and the match as it was shown.
#include <iostream>

#include "base/system_clock.h"
#include "engine/os/device.h"
#include "engine/os/stored_settings.h"
#include "game/backend/session/play_fab_manager.h"
#include "game/shell/boot/game_manager.h"
#include "game/shell/boot/terms_of_conditions_popup.h"
#include "services/launch_settings.h"
#include "support/game_driver.h"
#include "support/local_packages.h"
#include "support/online_play.h"

namespace tarvo {
namespace {

int Play(const std::string& serverUrl, const std::filesystem::path& profile) {
  GameDriver game(
      {.Content = true, .ProfileFolder = profile, .StartTime = SystemClock().UtcNow(), .Seed = 2});
  FillPackageCache(Device::DataFolder());
  StoredSettings::SetInt(TermsOfConditionsPopup::ACCEPTED_KEY, 1);
  LaunchSettings::Current().ServerUrl = serverUrl;
  Scene::Load(GameManager::BOOT_SCENE);
  game.WaitForNode("home");
  game.WaitUntilGone("loading");
  std::cout << PlayFabManager::instance()->PlayFabId << std::endl;

  StartSearch(game);
  PlayUntilOpponentIsSeen(game);
  std::cout << "playing" << std::endl;
  std::cout << ToJson(AwaitResult(game)).Dump() << std::endl;

  const auto errors = game.TakeErrors();
  for (const std::string& error : errors) {
    std::cerr << "rival-game: " << error << '\n';
  }
  return errors.empty() ? 0 : 1;
}

}  // namespace
}  // namespace tarvo

int main(int count, char** arguments) {
  try {
    if (count != 3) throw std::invalid_argument("usage: rival-game SERVER-URL PROFILE");
    return tarvo::Play(arguments[1], arguments[2]);
  } catch (const std::exception& error) {
    std::cerr << "rival-game: " << error.what() << '\n';
    return 1;
  }
}
