#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/scene/behaviour.h"
#include "game/shell/singleton.h"

namespace tarvo {

/// Loads the arenas and the other 3D scenes, one at a time, each replacing the one before. A scene that
/// cannot be loaded is logged and ends like any other load, with the old scene still in place.
class SceneLoader : public LazySingleton<SceneLoader> {
 public:
  using Handler = std::function<void()>;

  static bool IsArenaScene(std::string_view sceneName);
  static bool IsSceneBundled(std::string_view sceneName);
  /// The package that holds the scene's sound banks.
  static std::string GetSceneExtraBundleName(std::string_view sceneName);
  static const std::string& ActiveSceneName();
  static bool IsSceneActive(std::string_view sceneName) { return ActiveSceneName() == sceneName; }
  static void SetArenaActive(bool active);

  /// Queues a load. The result can be awaited.
  RoutineHandle LoadScene(std::string sceneName, Handler onLoaded = {});
  /// An empty name is the player's chosen arena, or else the first rank's. When the arena is there already,
  /// the handler runs at once and the result is empty; it can be awaited either way.
  RoutineHandle TryLoadArena(std::string arenaName, bool asMenu, bool active, Handler onLoaded = {});
  bool IsLoadingAScene() const { return isLoadingAScene; }

  Event<> onSceneLoadStarted;
  Event<> onSceneLoadCompleted;
  /// An arena is wanted for a match, so whatever the menus keep standing in it must go.
  Event<> onArenaClaimedForMatch;
  /// The arena that is asked for is there already and serves again: what a load would clear goes all the
  /// same.
  Event<> onArenaReused;

  // What a load needs of the folders above: content's package manager fills in the first two, its sound
  // manager the third and the player's data the last. Where one is empty, that step is left out.

  /// Unloads every package, as each load begins.
  static inline void (*UnloadAllPackages)() = nullptr;
  /// Loads the package, downloading it first where need be, and then calls `done`, however that went.
  static inline void (*FetchPackage)(const std::string& name, std::function<void()> done) = nullptr;
  /// Sound banks are on their way, which the scene's sounds will need.
  static inline bool (*AreBanksLoading)() = nullptr;
  /// The arena that the menus stand in.
  static inline std::string (*MenuArena)() = nullptr;

 private:
  Routine LoadInTurn(std::string sceneName, Handler onLoaded);
  Routine Load(std::string sceneName);

  bool isLoadingAScene = false;
};

}  // namespace tarvo
