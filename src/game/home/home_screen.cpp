#include "game/home/home_screen.h"

#include "game/backend/analytics/tarvo_event.h"
#include "game/backend/game_data.h"
#include "game/backend/player/play_fab_user_data.h"
#include "game/content/audio/audio_manager.h"
#include "game/shell/screens/scene_loader.h"
#include "game/shell/screens/ui_manager.h"

namespace tarvo {
namespace {

const RegisterComponent<HomeScreen> REGISTRATION("HomeScreen");

}  // namespace

void HomeScreen::Describe(Fields& fields) {
  TarvoScreen::Describe(fields);
  fields.Handler("Exposed_OpenWorldTourScreen", &HomeScreen::Exposed_OpenWorldTourScreen);
}

Routine HomeScreen::Init(ScreenOptions) {
  co_await SceneLoader::instance()->TryLoadArena("", true, false);
  GameData::Mode().CurrentGameMode = tarvocore::GameMode::None;
  TarvoEvent::instance()->LogGotToMainMenu(PlayFabUserData::instance()->CurrentRank);
  co_await AudioManager::instance()->LoadMusic("event:/Music/MUS_MainMenu", "menuscene_extra");
  co_await NextFrame();
}

void HomeScreen::Exposed_OpenWorldTourScreen() {
  UIManager::instance()->ShowScreen(ScreenNames::WorldTour);
}

}  // namespace tarvo
