/*
 * Runs particle systems and trails on a fixed step and compares counts, positions and pixels with
 * values worked out by hand. The first tests need no graphics and read the particles directly,
 * while the drawing tests at the end look at screenshots.
 */
#include "../render/render_test.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/trail_renderer.h"

namespace tarvo {
namespace {

/// No graphics and no content; a frame lasts a tenth of a second.
class Particles : public EngineTest {
 protected:
  // Ten frames make one second, so RunFrames(25) stands for 2.5 seconds.
  Particles() { Time::SetTargetFrameRate(10); }

  static ParticleSystem& Effect(std::string_view settings, Node* parent = nullptr) {
    return *Spawn(fmt::format(R"({{"ParticleSystem": {{{}}}}})", settings), parent).Get<ParticleSystem>();
  }
};

TEST_F(Particles, AreEmittedByRateAndBursts) {
  // The counts are those after 2.5 seconds, with rounds of one second and a lifetime too long for
  // any to die. A looping rate of 3 gives 7.5, so 7, and with a delay of 2 it has half a second
  // for 1.5, so 1. The looping bursts come at 0, 1 and 2 with five each and at 0.75 and 1.75 with
  // one each: 17.
  const std::pair<const char*, int> cases[] = {
      {R"("rate": 4.5)", 4},
      {R"("rate": 3, "looping": true)", 7},
      {R"("rate": 3, "looping": true, "startDelay": 2)", 1},
      {R"("bursts": [{"count": 5}, {"time": 0.5, "count": 1}])", 6},
      {R"("bursts": [{"count": 5}, {"time": 0.75, "count": 1}], "looping": true)", 17},
      {R"("bursts": [{"count": 5}], "rate": 1e12, "maxParticles": 20)", 20},
      {R"("rate": 10, "playOnEnable": false)", 0},
  };
  for (const auto& [settings, expected] : cases) {
    const auto& system = Effect(fmt::format(R"("lifetime": 60, {})", settings));
    RunFrames(25);
    EXPECT_EQ(system.ParticleCount(), expected) << settings;
  }

  const auto& warm = Effect(R"("rate": 10, "lifetime": 3, "looping": true, "prewarm": true)");
  RunFrames();
  // Ten a second living for three seconds make about 30, and prewarming has them there after the
  // first frame.
  EXPECT_NEAR(warm.ParticleCount(), 30, 2);
}

TEST_F(Particles, LiveUntilTheLastOneBelowHasDied) {
  auto& root = Effect(R"("duration": 0.2)");
  auto& child = Effect(R"("rate": 20, "looping": true, "lifetime": 0.5)", &root.GetNode());
  Effect(R"("duration": 7, "looping": true)", &root.GetNode()).GetNode().SetActive(false);
  // The inactive child with the longest duration counts too.
  EXPECT_EQ(ParticleSystem::LongestDuration(root.GetNode()), 7);

  RunFrames(25);
  EXPECT_FALSE(root.IsAlive(Reach::ThisOnly));
  // This is at 2.5 seconds, so the child emits until its round ends at 3.0, and its last particle
  // lives to about 3.5. Hence it is alive at 3.3 and gone at 3.7.
  child.Looping = false;
  RunFrames(8);
  EXPECT_TRUE(root.IsAlive());
  RunFrames(4);
  EXPECT_FALSE(root.IsAlive());
}

TEST_F(Particles, PauseStopAndRestart) {
  auto& system = Effect(R"("duration": 0.1, "bursts": [{"count": 3}], "lifetime": 1, "speed": 1)");
  RunFrames(3);
  system.Pause();
  const Vec3 position = system.Particles()[0].Position;
  // Two seconds pass, twice the lifetime, yet a paused system must neither move nor lose its
  // particles.
  RunFrames(20);
  system.Play();
  EXPECT_EQ(system.Particles().at(0).Position, position);
  RunFrames();
  EXPECT_EQ(system.ParticleCount(), 3) << "resuming is no restart";

  // Stopping ends the emission, but the particles that are out live on until their second is over.
  system.Stop();
  EXPECT_FALSE(system.IsPlaying());
  EXPECT_TRUE(system.IsAlive());
  RunFrames(10);
  EXPECT_FALSE(system.IsAlive());

  system.Pause();
  system.Play();
  RunFrames();
  EXPECT_EQ(system.ParticleCount(), 3) << "a finished system starts again";

  // Unlike Stop, this drops the particles at once, and coming back starts the burst again.
  system.GetNode().SetActive(false);
  EXPECT_FALSE(system.IsAlive());
  system.GetNode().SetActive(true);
  RunFrames();
  EXPECT_EQ(system.ParticleCount(), 3);
}

TEST_F(Particles, StayBehindInWorldSpaceAndFollowTheTimeScale) {
  auto& system = Effect(
      R"("space": "World", "rateOverDistance": 1, "lifetime": 9, "gravity": [0, -1, 0], "duration": 9)");
  system.GetNode().SetPosition({100, 0, 0});
  system.GetNode().SetLocalScale(Vec3(2));
  RunFrames();
  EXPECT_EQ(system.ParticleCount(), 0) << "being placed is not travelling";
  system.GetNode().SetPosition({108, 0, 0});
  RunFrames();
  // The way is measured at the node's scale: 8 units at scale 2 count as 4, which gives 4
  // particles. They lie 2 units apart, so the first is at 102.
  ASSERT_EQ(system.ParticleCount(), 4);
  EXPECT_EQ(system.Particles()[0].Position, Vec3(102, 0, 0));
  EXPECT_EQ(system.Particles()[0].Size, 2);

  RunFrames(10);
  Time::SetScale(0);
  RunFrames(10);
  // Gravity is scaled as well: -1 times 2 over one second gives -2. The ten frames at time scale 0
  // add nothing.
  EXPECT_NEAR(system.Particles()[0].Velocity.y, -2, 0.01f);
}

using ParticleDrawing = RenderTest;

TEST_F(ParticleDrawing, ShowsEveryModeInItsColourAndSize) {
  camera.GetNode().SetPosition({50, 150, -100});
  camera.GetNode().LookAt({50, 50, 0});
  for (const char* mode : {"Billboard", "Stretched", "Horizontal", "Vertical", "Mesh"}) {
    SCOPED_TRACE(mode);
    Node& effect = Spawn(R"({"position": [50, 50, 0], "scale": [2, 2, 2], "ParticleSystem": {
        "bursts": [{"count": 1}], "size": 20, "sizeOverLifetime": 0.5, "mesh": "quad",
        "startColor": "#FFFF00", "colorOverLifetime": ["#FF00FF", "#FFFFFF"]}})");
    // The width is 20 times 2 for the scale times 0.5 for the lifetime, so 20: from 40 to 60, with
    // 58 inside and 62 outside. Yellow times magenta leaves red.
    effect.Get<ParticleSystem>()->RenderMode = ParseEnum<ParticleRenderMode>(mode).value();
    RunFrames();
    const Picture screen = Graphics::Screenshot();
    EXPECT_TRUE(Shows(screen, 58, 55, RED));
    EXPECT_TRUE(Shows(screen, 62, 55, Color::Black()));
    effect.DestroyNow();
  }
}

TEST_F(ParticleDrawing, ATrailFollowsItsNodeAndFadesAway) {
  Time::SetTargetFrameRate(10);
  Node& comet = Spawn(R"({"TrailRenderer": {"lifetime": 0.55, "width": 10, "widthAlongTrail": 1,
                                           "colorAlongTrail": ["#FF0000", "#0000FF"]}})");
  // The node moves 10 units in 0.1 seconds. With a lifetime of 0.55, the point at 40 is 0.5
  // seconds old and still drawn, and the one at 30 is 0.6 and gone. A width of 10 reaches 5 to
  // either side of y = 50.
  for (int x = 0; x <= 90; x += 10) {
    comet.SetPosition({x, 50, 0});
    RunFrames();
  }
  const Picture screen = Graphics::Screenshot();
  EXPECT_TRUE(Shows(screen, 89, 53, RED));
  EXPECT_TRUE(Shows(screen, 40, 47, BLUE));
  EXPECT_TRUE(Shows(screen, 30, 50, Color::Black()));
  EXPECT_TRUE(Shows(screen, 60, 57, Color::Black()));

  // The node rests for 0.6 seconds, longer than the trail's 0.55.
  RunFrames(6);
  EXPECT_TRUE(Shows(Graphics::Screenshot(), 85, 50, Color::Black()));
}

}  // namespace
}  // namespace tarvo
