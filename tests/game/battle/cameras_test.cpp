/*
 * Checks how the battle cameras follow driver nodes, when named cameras are dropped and how arena
 * names map to indexes. The fixture's tests work on the one CameraManager instance: they add
 * cameras, set a driver and read the result from the camera's node and field of view.
 */
#include "engine/render/camera.h"
#include "game/battle/camera/arena_linker.h"
#include "game/battle/camera/camera_manager.h"
#include "game/battle/camera/drive_camera_from_transforms.h"
#include "game/shell/screens/scene_loader.h"
#include "support/local_packages.h"
#include "support/screen_test.h"

namespace tarvo {
namespace {

class Cameras : public ScreenTest {
 protected:
  CameraManager& cameras = *CameraManager::instance();
};

TEST_F(Cameras, TheMainCameraBlendsToADriverFollowsItAndReturns) {
  Camera& main = *Spawn(R"({"position": [0, 0, -8], "Camera": {"fieldOfView": 30}})").Get<Camera>();
  cameras.AddMainCamera(main);
  const Camera& copy = cameras.AddCamera("Copy", CameraParameters());
  cameras.SetCameraAsSecondary("Copy");
  Node& driver = Spawn(R"({"position": [10, 0, -8]})");

  // The first node drives the position and the x rotation of the second is the field of view.
  // Halfway through the blend of 1 second, x is (0 + 10) / 2 = 5 and the view (30 + 50) / 2 = 40.
  cameras.SetDriver(&driver, &Spawn(R"({"rotation": [50, 0, 0]})"), 1);
  RunSeconds(0.5);
  EXPECT_NEAR(main.GetNode().Position().x, 5, 0.5f);
  EXPECT_NEAR(main.FieldOfView, 40, 1);
  driver.SetPosition({20, 0, 0});
  // At 1.1 seconds the blend is over, so the secondary camera stands exactly where the driver was
  // moved to.
  RunSeconds(0.6);
  EXPECT_EQ(copy.GetNode().Position(), Vec3(20, 0, 0));

  cameras.SetDriver(nullptr, nullptr, 0);
  EXPECT_EQ(main.GetNode().Position(), Vec3(0, 0, -8));
  EXPECT_EQ(main.FieldOfView, 30);
}

TEST_F(Cameras, ADriverAtNoAngleGivesTheNarrowestViewNotNone) {
  Camera& main = *Spawn(R"({"Camera": {"fieldOfView": 30}})").Get<Camera>();
  cameras.AddMainCamera(main);
  Node& level = Spawn("{}");
  // A blend time of 0 applies the driver without a frame in between. The level node has an angle
  // of 0, which is raised to the minimum.
  cameras.SetDriver(&Spawn(R"({"position": [3, 0, 0]})"), &level, 0);
  EXPECT_EQ(main.GetNode().Position(), Vec3(3, 0, 0)) << "at once";
  EXPECT_EQ(main.FieldOfView, CameraManager::MIN_FIELD_OF_VIEW);

  Camera& cinematic = *Spawn(R"({"Camera": {"fieldOfView": 30}})").Get<Camera>();
  cinematic.GetNode().Add<DriveCameraFromTransforms>().FieldOfViewDriver = &level;
  RunFrames(1);
  EXPECT_EQ(cinematic.FieldOfView, CameraManager::MIN_FIELD_OF_VIEW);
}

TEST_F(Cameras, ASceneLoadAndAnArenaThatServesAgainBothClearTheNamedCameras) {
  SceneLoader& loader = *SceneLoader::instance();
  UseLocalPackages(*this);
  Handle<Camera> named = cameras.AddCamera("Named", std::nullopt);
  const RoutineHandle load = loader.LoadScene("arena_02");
  WaitUntil([&] { return !load; });
  EXPECT_EQ(named, nullptr);

  named = cameras.AddCamera("Named", std::nullopt);
  // False means that no load was started, yet the named camera must be gone a frame later, just as
  // after a real load.
  EXPECT_FALSE(loader.TryLoadArena("arena_02", true, false));
  RunFrames(1);
  EXPECT_EQ(named, nullptr);
}

TEST_F(Cameras, TheArenasAreListed) {
  EXPECT_TRUE(ArenaLinker::IsArenaValid(ArenaLinker::GetFirstOrDefaultArena()));
  // Indexes count from 0, and an unknown name also gives 0, so the index alone does not tell
  // whether an arena exists.
  EXPECT_EQ(ArenaLinker::GetArenaIndex("arena_03"), 2);
  EXPECT_EQ(ArenaLinker::GetArenaIndex("nowhere"), 0);
}

}  // namespace
}  // namespace tarvo
