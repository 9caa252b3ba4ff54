/*
 * Loads scenes one at a time and reuses the arena that is already active where it can.
 * `TryLoadArena` either switches the active arena on or off at once or goes through `LoadScene`.
 * `LoadInTurn` waits for its turn, holds `isLoadingAScene` during the load and then reports the
 * end. `Load` does the work: it clears old packages, fetches the new one, waits for the sound
 * banks and loads the scene.
 */
#include "game/shell/screens/scene_loader.h"

#include "base/strings.h"
#include "engine/assets/resources.h"
#include "engine/scene/scene.h"
#include "game/shell/resource_names.h"

namespace tarvo {
namespace {

const RegisterComponent<SceneLoader> REGISTRATION("SceneLoader");

// Compared exactly, case included, whereas the arena prefix is matched in any case.
constexpr std::string_view BUNDLED_NON_ARENA_SCENES[] = {"fortune_wheel"};

}  // namespace

bool SceneLoader::IsArenaScene(std::string_view sceneName) {
  return ToLower(sceneName).starts_with("arena_");
}

bool SceneLoader::IsSceneBundled(std::string_view sceneName) {
  return std::ranges::count(BUNDLED_NON_ARENA_SCENES, sceneName) > 0 || IsArenaScene(sceneName);
}

std::string SceneLoader::GetSceneExtraBundleName(std::string_view sceneName) {
  // "Arena_Ice" gives "arena_ice_extra".
  return ToLower(sceneName) + ResourceConstants::BUNDLE_EXTRA_POSTFIX;
}

const std::string& SceneLoader::ActiveSceneName() {
  return Scene::ActiveName();
}

void SceneLoader::SetArenaActive(bool active) {
  for (Node* root : Scene::Roots()) {
    // Only roots that bear the scene's own name are switched; other roots stay as they are.
    if (root->Name() == ActiveSceneName()) root->SetActive(active);
  }
}

RoutineHandle SceneLoader::LoadScene(std::string sceneName, Handler onLoaded) {
  return StartRoutine(LoadInTurn(std::move(sceneName), std::move(onLoaded)));
}

RoutineHandle SceneLoader::TryLoadArena(std::string arenaName, bool asMenu, bool active, Handler onLoaded) {
  if (arenaName.empty() && MenuArena) arenaName = MenuArena();
  // Raised before the choice below, so it is heard whether the arena is reused or loaded.
  if (!asMenu) onArenaClaimedForMatch();

  // While a load runs, the active scene is about to be replaced.
  if (IsSceneActive(arenaName) && !isLoadingAScene) {
    Resources::UnloadUnusedAssets();
    onArenaReused();
    SetArenaActive(active);
    if (onLoaded) onLoaded();
    // `onLoaded` has already run inside this call, and the empty handle stands for no routine.
    return {};
  }
  return LoadScene(arenaName, [active, onLoaded] {
    for (Node* reference : Scene::FindAllWithTag("Reference")) {
      reference->SetActive(false);
    }
    SetArenaActive(active);
    if (onLoaded) onLoaded();
  });
}

Routine SceneLoader::LoadInTurn(std::string sceneName, Handler onLoaded) {
  co_await While([this] { return isLoadingAScene; });
  isLoadingAScene = true;
  // A routine of its own, so that the loader is freed however it ends.
  const RoutineHandle load = StartRoutine(Load(std::move(sceneName)));
  co_await load;
  // Freed before the event and the callback, so that an `onLoaded` which asks for another scene
  // finds the loader idle.
  isLoadingAScene = false;
  onSceneLoadCompleted();
  if (onLoaded) onLoaded();
}

Routine SceneLoader::Load(std::string sceneName) {
  onSceneLoadStarted();
  if (UnloadAllPackages) UnloadAllPackages();
  co_await NextFrame();
  Resources::UnloadUnusedAssets();

  // Without a `FetchPackage` the scene is loaded directly.
  if (IsSceneBundled(sceneName) && FetchPackage) {
    Answer<> fetched;
    FetchPackage(ToLower(sceneName), [fetched] { fetched(); });
    co_await fetched;
  }
  if (AreBanksLoading) co_await While(AreBanksLoading);

  const auto load = Scene::LoadAsync(sceneName);
  co_await Until([&] { return load->IsDone; });
  // The earlier sweep ran while the old scene was still up; this one can free what only that scene
  // used.
  Resources::UnloadUnusedAssets();
}

}  // namespace tarvo
