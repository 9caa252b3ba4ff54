// The whole game in a process and on a profile of its own, on the given server. It prints a line for each
// step, its player's id first. By default it plays one ranked match: "playing", then the match as it was
// shown. With "befriend" and another player's id it prints its name, accepts that player's friend request
// ("accepted"), and tells each change of their presence ("online", "offline") and each challenge of theirs
// that it accepts once the match begins ("battle"), until its input closes. With "login", a user name and a
// password it logs in to that account, says "online" once its chat has, and stays until its input closes.
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <iostream>

#include "base/system_clock.h"
#include "engine/os/device.h"
#include "engine/os/stored_settings.h"
#include "game/app/boot/game_manager.h"
#include "game/app/boot/terms_of_conditions_popup.h"
#include "game/backend/player/play_fab_user_data.h"
#include "game/backend/session/play_fab_manager.h"
#include "game/social/chat/photon_controller.h"
#include "services/launch_settings.h"
#include "support/game_driver.h"
#include "support/local_packages.h"
#include "support/online_play.h"

namespace tarvo {
namespace {

/// Real seconds, since the game's clock runs ahead while nothing is outstanding.
constexpr auto PATIENCE = std::chrono::seconds(120);

/// Runs frames until `condition` holds, or throws once the other game has been waited for too long.
void AwaitOtherGame(GameDriver& game, const std::function<bool()>& condition, std::string_view what) {
  const auto deadline = std::chrono::steady_clock::now() + PATIENCE;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) {
      throw std::runtime_error(std::string("waited in vain for ") + std::string(what));
    }
    game.RunFrames();
  }
}

bool InputHasClosed() {
  pollfd input{.fd = STDIN_FILENO, .events = POLLIN};
  if (poll(&input, 1, 0) <= 0) return false;
  char byte = 0;
  return read(STDIN_FILENO, &byte, 1) <= 0;
}

void Befriend(GameDriver& game, const std::string& friendId) {
  std::cout << PlayFabUserData::instance()->UserAccountInfo->DisplayName << std::endl;
  game.Tap("FriendsTile");
  AwaitOtherGame(
      game, [] { return GameDriver::FindNode("FriendCell/AcceptButton") != nullptr; }, "a friend request");
  game.Tap("FriendCell/AcceptButton");
  std::cout << "accepted" << std::endl;
  bool online = false;
  while (true) {
    const auto challenged = [] {
      return GameDriver::FindNode("popup_match_request/AcceptButton") != nullptr;
    };
    AwaitOtherGame(
        game,
        [&] {
          const FriendData* entry = PlayFabUserData::instance()->FindFriend(friendId);
          return InputHasClosed() || challenged() || (entry && entry->IsOnline != online);
        },
        "a change of presence or a challenge");
    if (challenged()) {
      game.Tap("popup_match_request/AcceptButton");
      AwaitOtherGame(
          game, [] { return GameDriver::FindNode("battle") != nullptr; }, "the friend match");
      std::cout << "battle" << std::endl;
      continue;
    }
    const FriendData* entry = PlayFabUserData::instance()->FindFriend(friendId);
    if (!entry || entry->IsOnline == online) return;
    online = entry->IsOnline;
    std::cout << (online ? "online" : "offline") << std::endl;
  }
}

/// What the game is to do once it is home.
struct Errand {
  std::string FriendId;
  std::string Username;
  std::string Password;
};

void StayOnline(GameDriver& game) {
  AwaitOtherGame(
      game, [] { return PhotonController::instance()->CanChat(); }, "the chat");
  std::cout << "online" << std::endl;
  while (!InputHasClosed())
    game.RunFrames();
}

int Play(const std::string& serverUrl, const std::filesystem::path& profile, const Errand& errand) {
  GameDriver game({.Content = true,
                   .ProfileFolder = profile,
                   .StartTime = SystemClock().UtcNow(),
                   .KeepsUpWithRealTime = true,
                   .Seed = 2});
  FillPackageCache(Device::DataFolder());
  StoredSettings::SetInt(TermsOfConditionsPopup::ACCEPTED_KEY, 1);
  if (!errand.Username.empty()) {
    PlayFabManager::SetUsername(errand.Username);
    PlayFabManager::SetPassword(errand.Password);
  }
  LaunchSettings::Current().ServerUrl = serverUrl;
  Scene::Load(GameManager::BOOT_SCENE);
  game.WaitForNode("home");
  game.WaitUntilGone("loading");
  std::cout << PlayFabManager::instance()->PlayFabId << std::endl;

  if (!errand.FriendId.empty()) {
    Befriend(game, errand.FriendId);
  } else if (!errand.Username.empty()) {
    StayOnline(game);
  } else {
    StartSearch(game);
    PlayUntilOpponentIsSeen(game);
    std::cout << "playing" << std::endl;
    std::cout << ToJson(AwaitResult(game)).Dump() << std::endl;
  }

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
    const std::vector<std::string_view> words(arguments + 1, arguments + count);
    tarvo::Errand errand;
    if (words.size() == 4 && words[2] == "befriend") {
      errand.FriendId = words[3];
    } else if (words.size() == 5 && words[2] == "login") {
      errand.Username = words[3];
      errand.Password = words[4];
    } else if (words.size() != 2) {
      throw std::invalid_argument(
          "usage: rival-game SERVER-URL PROFILE [befriend PLAYER-ID | login USERNAME PASSWORD]");
    }
    return tarvo::Play(arguments[1], arguments[2], errand);
  } catch (const std::exception& error) {
    std::cerr << "rival-game: " << error.what() << '\n';
    return 1;
  }
}
