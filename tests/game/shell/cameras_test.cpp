/*
 * Exercises the stack of overlay cameras and the loader of scenes and arenas. Deleting a camera
 * moves those above it down a place, and queued loads each report start, completion and their own
 * callback, in that order, even when one fails.
 */
#include "engine/render/camera.h"
#include "game/shell/screens/scene_loader.h"
#include "game/shell/screens/screen_cameras.h"
#include "support/local_packages.h"
#include "support/screen_test.h"

namespace tarvo {
namespace {

class Cameras : public ScreenTest {
 protected:
  ScreenCameras& cameras = *ScreenCameras::instance();
};

TEST_F(Cameras, TheOverlayStackStaysDense) {
  cameras.CreateOverlayCamera("A");
  Camera& second = cameras.CreateOverlayCamera("B");
  Camera& third = cameras.CreateOverlayCamera("C - x");
  EXPECT_EQ(third.Depth, 12);
  // The third camera drops from place 2 to place 1, which shows in its name, its height and its
  // depth of 11 instead of 12. Its own name contains " - ", so only the number at the end may
  // change. Deleting the UI camera must have no effect.
  cameras.DeleteOverlayCamera(&second);
  cameras.DeleteOverlayCamera(cameras.UICamera);
  EXPECT_EQ(third.GetNode().Name(), "C - x - 1");
  EXPECT_EQ(third.Depth, 11);
  EXPECT_EQ(third.GetNode().Position(), Vec3(0, 500, 0));
  EXPECT_TRUE(cameras.UICamera->IsEnabled());
}

TEST_F(Cameras, SceneLoadsTakeTurnsAndOutliveAFailure) {
  SceneLoader& loader = *SceneLoader::instance();
  std::string calls;
  loader.onSceneLoadStarted.Subscribe([&] { calls += "("; });
  loader.onSceneLoadCompleted.Subscribe([&] { calls += ")"; });
  UseLocalPackages(*this);
  loader.LoadScene("no_such_scene", [&] { calls += "1"; });
  // A name from the server that reaches outside is no package and no scene.
  loader.LoadScene("arena_../../escape", [&] { calls += "x"; });
  const RoutineHandle second = loader.LoadScene("arena_02", [&] { calls += "2"; });
  WaitUntil([&] { return !second; });
  EXPECT_EQ(calls, "()1()x()2");
  EXPECT_EQ(TakeErrors().size(), 2u);

  EXPECT_NE(FindNode("arena_02"), nullptr);
  // The callback has already run when this returns false, so nothing is left to wait for.
  EXPECT_FALSE(loader.TryLoadArena("arena_02", true, false, [&] { calls = "at once"; }));
  EXPECT_EQ(calls, "at once");
  EXPECT_EQ(FindNode("arena_02"), nullptr);
}

}  // namespace
}  // namespace tarvo
