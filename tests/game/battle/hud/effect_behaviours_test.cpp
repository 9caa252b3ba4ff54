/*
 * Spawns small scenes from JSON, lets game time run and checks what the effect components have
 * done to their nodes, materials and particle systems. Many cases sample at chosen moments, often
 * half a second away from a change, so that a frame more or less does not alter the outcome. The
 * expected values follow from the curves, speeds and durations written in the JSON beside them, so
 * the two have to be changed together. The fixture runs without graphics, and a derived one turns
 * them on for the case that reads a pixel.
 */
#include "engine/particles/particle_system.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/image.h"
#include "game/battle/effects/move_particle_to_position.h"
#include "game/battle/effects/particles_by_rarity.h"
#include "game/battle/effects/soft_mask.h"
#include "game/battle/effects/three_step_particle_move.h"
#include "support/engine_test.h"

namespace tarvo {
namespace {

class EffectBehaviours : public EngineTest {
 protected:
  // Graphics stay off unless a derived fixture passes true; content is loaded either way.
  explicit EffectBehaviours(bool graphics = false) : EngineTest({.Content = true, .Graphics = graphics}) {}

  /// The names of the children that are switched on.
  static std::string Shown(const Node& parent) {
    // The names are joined in child order without a separator, so "BC" means that B and C are both
    // on. Only a child's own switch counts, not that of its parents.
    std::string names;
    for (const Node* child : parent.Children()) {
      if (child->IsActiveSelf()) names += child->Name();
    }
    return names;
  }

  // The node must have a renderer with a material, as neither is checked here.
  static const Material& MaterialOf(const Node& node) { return *node.Get<Renderer>()->SharedMaterial(); }
};

TEST_F(EffectBehaviours, ARarityShowsItsEntryFromTheBlockAskedForOrElseTheFirst) {
  Node& node = Spawn(R"({
    "ParticlesByRarity": {"RarityParticleSystems": ["@c", "@r", "@e", "@l", "@C", "@R"]},
    "children": [{"name": "c", "ParticleSystem": {}}, {"name": "r", "ParticleSystem": {}},
                 {"name": "e", "ParticleSystem": {}}, {"name": "l", "ParticleSystem": {}},
                 {"name": "C", "ParticleSystem": {}}, {"name": "R", "ParticleSystem": {}}]})");
  auto& rarities = *node.Get<ParticlesByRarity>();
  // The six entries form blocks of four: c, r, e, l and then C, R. Rare is entry 1 of a block, so
  // offset 1 gives 4 + 1 = 5, which is R. Epic at offset 1 would be entry 6, past the end, and
  // falls back to e in the first block. Mythic has no entry of its own name and is expected to
  // show e as well.
  const std::tuple<const char*, int, const char*> cases[] = {
      {"Rare", 0, "r"}, {"Rare", 1, "R"}, {"Epic", 1, "e"}, {"Mythic", 0, "e"}};
  for (const auto& [rarity, offset, shown] : cases) {
    rarities.ActivateObjectsForRarity(rarity, offset);
    EXPECT_EQ(Shown(node), shown) << rarity << " " << offset;
  }
  // An index past the list selects nothing, and it also switches off the entry shown before.
  EXPECT_EQ(rarities.SelectRarity(9), nullptr);
  EXPECT_EQ(Shown(node), "");
}

TEST_F(EffectBehaviours, AFlightCallsBackOnlyItsLatestCallerAfterAllThreeSteps) {
  Node& node = Spawn(R"({
    "ThreeStepParticleMove": {"InitialEffect": "@A", "TrailMovement": "@Trail", "FinalEffect": "@B"},
    "children": [{"name": "A", "ParticleSystem": {"duration": 0.5}}, {"name": "B", "ParticleSystem": {"duration": 0.5}},
                 {"name": "Trail", "ParticleSystem": {"duration": 1},
                  "MoveParticleToPosition": {"durationCurve": [[0, 0], [1, 1, "linear"]]}}]})");
  std::string calls;
  // This flight is cut off at 0.7 s, in its trail step, which runs from 0.5 to 1.5 s.
  // Uninterrupted, it would end 1.3 s after the second start, so a leftover callback would show in
  // the empty check at 1.9 s.
  node.Get<ThreeStepParticleMove>()->StartEffect({}, {}, [&] { calls += "first"; });
  RunSeconds(0.7);
  node.Get<ThreeStepParticleMove>()->StartEffect({0, 0, 0}, {10, 0, 0}, [&] { calls += "second"; });
  // One second after the restart, 0.5 s have gone to the first effect and 0.5 s to the trail,
  // which is then halfway from 0 to 10. The three steps take 0.5 + 1 + 0.5 = 2 s, so nothing is
  // called at 1.9 s and the callback has come by 2.3 s.
  RunSeconds(1);
  EXPECT_NEAR(node.Find("Trail")->Position().x, 5, 1);
  RunSeconds(0.9);
  EXPECT_EQ(calls, "");
  RunSeconds(0.4);
  EXPECT_EQ(calls, "second");
}

TEST_F(EffectBehaviours, AMoverStopsAtItsEndPointAndLeavesItsSparksThereWhenItsCurveEnds) {
  // Held by handle and not by reference, because the node destroys itself and the handle can then
  // be asked whether it still exists.
  const Handle<Node> mover = Spawn(R"({"ParticleSystem": {"duration": 2},
    "MoveParticleToPosition": {"durationCurve": [[0, 0], [1.5, 2, "linear"]], "destroyOnFinish": true,
                               "additionalParticles": ["shell/effects/tap"]}})");
  mover->Get<MoveParticleToPosition>()->Init({0, 0, 0}, {10, 0, 0});
  // The curve rises to 2 in 1.5 s, so after 1 s it stands at about 1.33. The mover is nevertheless
  // at 10 and not at 13.3, since progress beyond 1 is held at the end point. The sparks wait for
  // the end of the curve at 1.5 s, not for the arrival.
  RunSeconds(1);
  EXPECT_NEAR(mover->Position().x, 10, 0.01);
  EXPECT_FALSE(FindNode("tap"));
  RunSeconds(0.6);
  EXPECT_FALSE(mover);
  ASSERT_TRUE(FindNode("tap"));
  EXPECT_NEAR(FindNode("tap")->Position().x, 10, 0.01);
}

TEST_F(EffectBehaviours, EffectsEndWithTheirLongestSystemEachTimeTheyAreShown) {
  // The doubled braces are escapes for the formatter, and the one remaining slot takes the
  // component's name. The longest system sits on a child that is switched off, and its 2 s still
  // count over the 1 s of the root.
  const auto effect = [](std::string_view ending) {
    return Handle<Node>(Spawn(fmt::format(R"({{"{}": {{}}, "ParticleSystem": {{"duration": 1}},
      "children": [{{"active": false, "name": "Long", "ParticleSystem": {{"duration": 2}}}}]}})",
                                          ending)));
  };
  const auto destroyed = effect("DestroyAfterParticleDuration");
  const auto disabled = effect("DisableAfterParticleDuration");
  // Both effects are alive at 1.8 s and over at 2.2 s. The second round switches the disabled one
  // on again and expects the full 2 s once more, while the destroyed one stays gone.
  for (const bool isFirst : {true, false}) {
    disabled->SetActive(true);
    RunSeconds(1.8);
    EXPECT_TRUE(disabled->IsActiveSelf());
    EXPECT_EQ(static_cast<bool>(destroyed), isFirst);
    RunSeconds(0.4);
    EXPECT_FALSE(disabled->IsActiveSelf());
  }
}

TEST_F(EffectBehaviours, RandomEmissionRestsFirstAndThenAlternates) {
  const auto& system = *Spawn(R"({"RandomParticleEmission": {"delay": 1, "duration": 2},
                                  "ParticleSystem": {"looping": true, "rate": 10}})")
                            .Get<ParticleSystem>();
  RunSeconds(0.5);
  // With 1 s of rest and 2 s of emission, the system is off from 0 to 1, on to 3, off to 4 and on
  // to 6. The samples fall at 0.5, 1.5, 2.5, 3.5 and 4.5 s.
  for (const bool isOn : {false, true, true, false, true}) {
    EXPECT_EQ(system.IsPlaying(), isOn);
    RunSeconds(1);
  }
}

TEST_F(EffectBehaviours, ShufflingStepsOverIgnoredChildren) {
  const Node& node = Spawn(R"({
    "ShuffleComponent": {"autoShuffle": true, "shuffleTimeInterval": 1, "objectsToIgnore": ["@C"]},
    "children": [{"name": "A"}, {"name": "B", "active": false}, {"name": "C"}]})");
  RunSeconds(0.5);
  // Steps come at 1, 2 and 3 s, and the samples half a second after each. The first goes from A to
  // B and leaves C as it was. The second passes over C to reach A, and from then on C is off.
  for (const char* shown : {"BC", "A", "B"}) {
    RunSeconds(1);
    EXPECT_EQ(Shown(node), shown);
  }
}

TEST_F(EffectBehaviours, APulseDrivesScaleAndMaterialAndHoldsThroughItsPause) {
  const Node& node = Spawn(R"({"scale": 2, "MeshRenderer": {"material": {"shader": "heat_haze"}},
    "VFXSimpleAnimator": {"durationInSeconds": 1, "minDelayInSeconds": 2, "maxDelayInSeconds": 1,
      "scaleCurve": [[0, 1], [1, 3, "linear"]],
      "materialProperty": "_Strength", "shaderPropertyCurve": [[0, 0], [1, 1, "linear"]]}})");
  RunSeconds(0.5);
  // The scale curve multiplies the authored scale: 2 * (1 + 2 * progress) gives 2 + 4 * progress.
  // A pulse of 1 s and a pause of 2 s make a cycle of 3 s, so the samples at 1.5 and 2.5 s hold
  // the end value and the one at 3.5 s is halfway through the next pulse. The pause lasts the
  // minimum although the maximum given is lower.
  for (const float progress : {0.5f, 1.0f, 1.0f, 0.5f}) {
    EXPECT_NEAR(node.LocalScale().x, 2 + 4 * progress, 0.4);
    EXPECT_NEAR(MaterialOf(node).GetFloat("_Strength"), progress, 0.1);
    RunSeconds(1);
  }
}

TEST_F(EffectBehaviours, PropsAreWhereTheirMotionPutsThemAfterTwoSeconds) {
  struct Case {
    const char* Prop;
    Vec3 Position;
    Vec3 Forward;
  };
  // Floating covers 0.785 * 2 = 1.57 radians, a quarter of a wave, and so stands at its full
  // Length of 2; the direction's own length of 5 does not count. RotateOverTime turns 90 degrees a
  // second, 180 in all. DemoRotate turns 90 degrees about the world's vertical axis: about the
  // tilted node's own axis, it would end up facing along y.
  const Case cases[] = {
      {R"({"position": [1, 0, 0], "Floating": {"Length": 2, "speed": 0.785, "direction": [0, 5, 0]}})",
       {1, 2, 0},
       {0, 0, 1}},
      {R"({"DFloating": {"speed": 0.785}})", {0, 0, 3}, {0, 0, 1}},
      {R"({"RotateOverTime": {"rotation": [90, 0, 0]}})", {0, 0, 0}, {0, 0, -1}},
      {R"({"rotation": [0, 0, 90], "DemoRotate": {"rotateSpeed": 45}})", {0, 0, 0}, {1, 0, 0}},
      {R"({"position": [-4.5, 0, 0], "Walking": {}})", {-3.5f, 0, 0}, {1, 0, 0}},
  };
  for (const auto& [prop, position, forward] : cases) {
    const Node& node = Spawn(prop);
    RunSeconds(2);
    EXPECT_LT(glm::distance(node.Position(), position), 0.1f) << prop;
    EXPECT_LT(glm::distance(node.Forward(), forward), 0.1f) << prop;
  }
}

TEST_F(EffectBehaviours, AnEnforcedTransformHoldsInTheWorldUnderAMovingParent) {
  Node& parent = Spawn(R"({"scale": 2, "rotation": [0, 90, 0], "children": [{"name": "Held",
    "EnforceTransform": {"enforcePosition": true, "position": [1, 2, 3], "enforceRotation": true,
                         "enforceScale": true, "scale": [1, 1, 1]}}]})");
  const Node& held = *parent.Find("Held");
  // The parent moves after the spawn, so the child has to be put back in a later frame. Its local
  // scale becomes 1 / 2 = 0.5 to cancel the parent's 2.
  parent.SetPosition({5, 0, 0});
  RunFrames();
  EXPECT_LT(glm::distance(held.Position(), Vec3(1, 2, 3)), 0.01f);
  EXPECT_LT(glm::distance(held.Forward(), Vec3(0, 0, 1)), 0.01f);
  EXPECT_LT(glm::distance(held.LocalScale(), Vec3(0.5f)), 0.01f);
}

TEST_F(EffectBehaviours, TexturesScrollOnTheRenderersOwnMaterial) {
  // ScrollUV keeps counting past 1: 1.5 s at 1 and -0.5 gives 1.5 and -0.75. HeatDistortionObject
  // has the same speeds but wraps into 0 to 1, which turns these into 0.5 and 0.25.
  const std::tuple<const char*, const char*, Vec2> cases[] = {
      {R"("ScrollUV": {"uSpeed": 1, "vSpeed": -0.5})", "_MainTex", {1.5f, -0.75f}},
      {R"("UVTiling": {})", "_MainTex", {0, 0.5f}},
      {R"("UVTiling": {"tilingSpeed": -1})", "_MainTex", {0, -1.5f}},
      {R"("HeatDistortionObject": {"DistortionMaterial": {"shader": "heat_haze"}, "DistortionMoveSpeed": [1, -0.5]})",
       "_DistortTex",
       {0.5f, 0.25f}},
  };
  for (const auto& [component, texture, offset] : cases) {
    const Node& node = Spawn(fmt::format(R"({{"MeshRenderer": {{}}, {}}})", component));
    RunSeconds(1.5);
    EXPECT_LT(glm::distance(MaterialOf(node).GetTextureOffset(texture), offset), 0.1f) << component;
  }
  // The shared default must not have moved, or every other mesh drawn with it would scroll too.
  EXPECT_EQ(Material::Default("unlit")->GetTextureOffset("_MainTex"), Vec2(0));
}

TEST_F(EffectBehaviours, AMeshIsHiddenUpToTheThreshold) {
  Node& node =
      Spawn(R"({"scale": 0.5, "MeshRenderer": {}, "HideMeshBelowScaleThreshold": {"renderers": ["@."]}})");
  RunFrames();
  EXPECT_FALSE(node.Get<Renderer>()->IsEnabled());
  // At exactly 0.5 on all axes the mesh is hidden; a single axis slightly above that is enough to
  // show it.
  node.SetLocalScale({0.5f, 0.51f, 0.5f});
  RunFrames();
  EXPECT_TRUE(node.Get<Renderer>()->IsEnabled());
}

TEST_F(EffectBehaviours, ASoftMaskMovesOnlyItsOwnImages) {
  Node& masked = Spawn(
      R"({"SoftMask": {"softMaskTexture": "battle/vortex_ramp"}, "Image": {"material": {"shader": "soft_mask"}},
                           "children": [{"name": "Plain", "Image": {}}]})");
  // The twin is a copy of the masked node, so a material shared between the two would carry the
  // new offset into the twin's image as well.
  const Node& twin = Instantiate(masked);
  RunFrames();
  masked.Get<SoftMask>()->MaskOffset = {0.25f, 0.5f};
  masked.Get<SoftMask>()->SetMaskOnMaterials();
  EXPECT_EQ(masked.Get<Image>()->GetMaterial()->GetVector("_MaskUVs"), Vec4(0.25f, 0.5f, 0, 0));
  EXPECT_EQ(twin.Get<Image>()->GetMaterial()->GetVector("_MaskUVs"), Vec4(0));
}

TEST_F(EffectBehaviours, AClickReachesTheAuthoredHandler) {
  const Node& screen = Spawn(R"({"style": "screen", "children": [
    {"name": "Pages", "rect": {}, "ShuffleComponent": {},
     "ClickableObject": {"customCallbacks": "ShuffleComponent.ShuffleToNextObject"},
     "children": [{"name": "A"}, {"name": "B", "active": false}]}]})");
  Tap("Pages");
  EXPECT_EQ(Shown(screen.Child(0)), "B");
}

TEST_F(EffectBehaviours, TheTapEffectFollowsTheLatestFingerAndStopsWhenAllAreUp) {
  Node& node =
      Spawn(R"({"ScreenTapEffects": {"TapEffectCamera": "@Camera", "TapEffectTemplate": "shell/effects/tap"},
                         "children": [{"name": "Camera", "Camera": {}}]})");
  const Camera& camera = *node.Find("Camera")->Get<Camera>();
  // On the screen, and how far in front of the camera.
  const auto tapAt = [&] { return camera.WorldToScreenPoint(node.Find("tap")->Position()); };
  TouchDown({100, 200});
  TouchDown({300, 700}, 1);
  RunFrames();
  const auto& tap = *node.Find("tap")->Get<ParticleSystem>();
  EXPECT_TRUE(tap.IsPlaying());
  EXPECT_LT(glm::distance(tapAt(), Vec3(300, 700, 100)), 1);

  // Lifting the later finger hands the effect back to the one still down.
  TouchUp({300, 700}, 1);
  RunFrames();
  EXPECT_LT(glm::distance(tapAt(), Vec3(100, 200, 100)), 1);
  TouchUp({100, 200});
  RunFrames();
  EXPECT_FALSE(tap.IsPlaying());
  // The camera and one tap effect: the same instance served both fingers and is kept after it
  // stops, so the reference above stays valid.
  EXPECT_EQ(node.ChildCount(), 2);
}

// Reading pixels needs the graphics that the base fixture leaves off.
class DrawnEffects : public EffectBehaviours {
 protected:
  DrawnEffects() : EffectBehaviours(true) {}
};

TEST_F(DrawnEffects, ThePictureIsBentByWhatOnlyTheEffectCameraSees) {
  Node& scene = Spawn(R"({"children": [
    {"name": "EffectCamera", "Camera": {"cullingMask": ["TransparentFX"], "backgroundColor": "#00000000"}},
    {"name": "Main Camera", "tag": "MainCamera", "Camera": {},
     "SpaceDistortion": {"effectCamera": "@EffectCamera", "screenMat": {"shader": "distortion", "_Strength": 0.25}}},
    {"name": "RightHalf", "position": [50, 0, 10], "scale": 100,
     "MeshRenderer": {"mesh": "quad", "material": {"shader": "sprite", "_Color": "#0000FF"}}},
    {"name": "Haze", "layer": "TransparentFX", "position": [0, 0, 5], "scale": 100, "MeshRenderer": {"mesh": "quad"},
     "DistortionObject": {"matForMainCam": {"shader": "heat_haze", "_Color": "#00000000"},
                          "matForEffectCam": {"shader": "sprite", "_Color": "#FF8000"}}}]})");
  RunFrames();
  // The blue quad is 100 wide around x = 50 and so fills only the right half. This pixel lies in
  // the black left half and can turn blue only if the picture is shifted sideways. The haze itself
  // is fully transparent to the main camera, so its orange must not show.
  EXPECT_EQ(Graphics::Screenshot().At(200, 480).ToHex(), "#0000FFFF");
  scene.Find("Haze")->SetActive(false);
  EXPECT_EQ(Graphics::Screenshot().At(200, 480).ToHex(), "#000000FF");
}

}  // namespace
}  // namespace tarvo
