#include "engine/scene/behaviour.h"
#include "engine/scene/layers.h"
#include "game/backend/player/play_fab_user_data.h"
#include "game/battle/character/character_loader.h"
#include "game/shell/screens/scene_loader.h"

namespace tarvo {
namespace {

/// Stands the player's main character on its node, in the costume and colours of the loadout.
class HomeHero : public Component {
  void Start() override {
    PlayFabUserData::instance()->onActiveLoadoutChanged.Subscribe(this, &HomeHero::Reload);
    Reload();
  }

  void Reload() {
    StopAllRoutines();
    StartRoutine(Load());
  }

  Routine Load() {
    // The load of a scene lets go of all packages.
    co_await While([] { return SceneLoader::instance()->IsLoadingAScene(); });
    const auto* loadout = PlayFabUserData::instance()->ActiveLoadout();
    if (!loadout) co_return;

    const auto onLoaded = [hero = Handle<HomeHero>(this), request = ++latestRequest](Node* loaded) {
      if (!loaded) return;
      hero && hero->latestRequest == request ? hero->Stand(*loaded) : loaded->Destroy();
    };
    CharacterLoader::LoadModelWithAnimator(loadout->MainCharacterID, AnimType::Select, onLoaded,
                                           loadout->MainCharacterSkinID, loadout->MainCharacterColorIndex);
  }

  void Stand(Node& loaded) {
    if (model) model->Destroy();
    model = &loaded;
    loaded.SetParent(&GetNode(), Keep::Local);
    loaded.ResetLocalTransform();
    loaded.SetLayerRecursively(GetNode().Layer());
  }

  Handle<Node> model;
  int latestRequest = 0;
};

const RegisterComponent<HomeHero> REGISTRATION("HomeHero");

}  // namespace
}  // namespace tarvo
