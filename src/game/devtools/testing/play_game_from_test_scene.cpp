#include "game/devtools/testing/play_game_from_test_scene.h"

#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "game/app/boot/game_manager.h"

namespace tarvo {
namespace {

const RegisterComponent<PlayGameFromTestScene> REGISTRATION("PlayGameFromTestScene");

}  // namespace

void PlayGameFromTestScene::OnCreate() {
  for (Node* child : GetNode().Children())
    child->SetActive(false);
  // After this frame: loading now would destroy this scene while it is still being set up.
  Scene::LoadAsync(GameManager::BOOT_SCENE);
}

}  // namespace tarvo
