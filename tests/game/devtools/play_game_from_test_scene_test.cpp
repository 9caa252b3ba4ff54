/*
 * Checks that adding the component to a test scene hides the children it already has and then
 * loads the game from its boot scene.
 */
#include "game/devtools/testing/play_game_from_test_scene.h"

#include "engine/scene/scene.h"
#include "game/app/boot/game_manager.h"
#include "game/shell/screens/ui_manager.h"
#include "support/game_test.h"

namespace tarvo {
namespace {

TEST_F(GameTest, ATestSceneHidesWhatItHoldsAndStartsTheGameFromBoot) {
  BootToHome();
  Node& testScene = Node::Create("TestScene");
  Node& prop = Node::Create("Prop", &testScene);
  Node& other = Node::Create("Other", &testScene);
  // A handle turns null once its node is destroyed, which a plain reference could not show.
  const Handle<Node> root = &testScene;
  testScene.Add<PlayGameFromTestScene>();
  EXPECT_FALSE(prop.IsActiveInHierarchy());
  EXPECT_FALSE(other.IsActiveInHierarchy());

  WaitUntil([&] { return !root; }, "the boot scene to replace the test scene");
  EXPECT_EQ(Scene::ActiveName(), GameManager::BOOT_SCENE);
  WaitForScreen(ScreenNames::Home);
}

}  // namespace
}  // namespace tarvo
