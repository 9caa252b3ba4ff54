/*
 * Checks what is done to a character's look after animation: mirroring the pose, placing the
 * shadow, and letting joints and time drive materials. The mirror is tried on two real characters
 * over many frames and then on small hand-made trees, where single rules show. The other tests
 * spawn a node with the component, run frames and read the transform or material.
 */
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "game/battle/rendering/character_shadow.h"
#include "game/battle/rendering/mirror_animation.h"
#include "stage_test.h"

namespace tarvo {
namespace {

using CharacterRenderingTest = StageTest;

// Allows a distance of 0.001, as mirrored positions go through different roundings, and prints
// both vectors on failure.
testing::AssertionResult Near(Vec3 actual, Vec3 expected) {
  if (glm::distance(actual, expected) < 1e-3f) return testing::AssertionSuccess();
  return testing::AssertionFailure() << ToJson(actual).Dump() << " is not " << ToJson(expected).Dump();
}

TEST_F(CharacterRenderingTest, TheRightSideIsTheMirrorImageOfTheLeftInEveryFrame) {
  ShowArena("arena_01");
  auto& left = Enter("vekt_01", true);
  auto& right = Enter("vekt_01", false);
  left.StateMachine->Play("Victory");
  right.StateMachine->Play("Victory");
  for (int frame = 0; frame < 30; ++frame) {
    RunFrames();
    for (const char* joint : {"l_hand", "r_foot", "head", "l_tool", "camera"}) {
      // Multiplying by (-1, 1, 1) reflects through the plane x = 0: a left joint at (2, 1, 0) asks
      // for a right one at (-2, 1, 0).
      ASSERT_TRUE(Near(right.GetJoint(joint, true)->Position(),
                       left.GetJoint(joint, false)->Position() * Vec3(-1, 1, 1)))
          << joint << " in frame " << frame;
    }
  }
  Screenshot("stage_mirror");
}

TEST_F(CharacterRenderingTest, TheMirrorFlipsAPropWholeAndLeavesEffectsAlone) {
  Node& root = Spawn(R"({"children": [
      {"name": "prop_fan", "position": [1, 2, 3], "children": [{"name": "l_rib", "position": [1, 0, 0]}]},
      {"name": "l_fx_glow", "children": [{"name": "core", "position": [1, 0, 0]}]},
      {"name": "badge", "tag": "NoMirror", "position": [1, 0, 0]},
      {"name": "l_lone", "position": [1, 0, 0]}]})");
  // The prop moves to x = -1 and gets an x scale of -1, so its rib keeps its local 1 and still
  // ends at -1 - 1 = -2, the mirror image of 1 + 1 = 2. Flipping the rib as well would undo that.
  // The effect, the tagged badge and l_lone, which has no right partner, stay as they are.
  MirrorAnimation::MirrorPose(root);
  EXPECT_EQ(root.Find("prop_fan")->LocalPosition(), Vec3(-1, 2, 3));
  for (const char* name : {"l_rib", "core", "badge", "l_lone"}) {
    EXPECT_EQ(root.FindDescendant(name)->LocalPosition().x, 1) << name;
  }
  // A second run leaves the scale at -1, so the flip is set and not multiplied in; otherwise every
  // other frame would show the prop unflipped.
  MirrorAnimation::MirrorPose(root);
  EXPECT_EQ(root.Find("prop_fan")->LocalScale(), Vec3(-1, 1, 1));
}

TEST_F(CharacterRenderingTest, TheMirrorSwapsTheSidesOfAFaceThatIsHiddenAtFirst) {
  Node& root = Spawn(R"({"children": [{"name": "face", "active": false, "SkinnedMeshRenderer": {}}]})");
  // A new mesh from the quad's data, so that the blend shapes are not added to the quad that
  // others may use.
  auto mesh = std::make_shared<Mesh>(Mesh::Quad()->Vertices(), Mesh::Quad()->Indices());
  for (const char* shape : {"smile_L", "blink", "smile_R", "wink_R"})
    mesh->BlendShapes.push_back({.Name = shape});
  // The node is switched off, and a plain search would not find its renderer.
  auto& face = *root.GetInChildren<SkinnedMeshRenderer>(Search::IncludeInactive);
  face.Mesh = mesh;
  const float weights[] = {0.8f, 0.5f, 0.1f, 0.3f};
  for (int shape = 0; shape < 4; ++shape)
    face.SetBlendShapeWeight(shape, weights[shape]);
  MirrorAnimation::MirrorPose(root);
  // The weights of smile_L and smile_R change places, 0.8 against 0.1, while blink belongs to no
  // side.
  EXPECT_EQ(face.GetBlendShapeWeight(0), 0.1f);
  EXPECT_EQ(face.GetBlendShapeWeight(2), 0.8f);
  EXPECT_EQ(face.GetBlendShapeWeight(1), 0.5f);
  EXPECT_EQ(face.GetBlendShapeWeight(3), 0.3f) << "it has no partner";
}

TEST_F(CharacterRenderingTest, TheShadowStaysOnTheFloorUnderTheHips) {
  Node& model = Spawn(
      R"({"position": [0, 5, 0], "children": [{"name": "root", "children": [{"name": "hips", "position": [1, 0.8, 2]}]}]})");
  // A shadow that is not local lies at the height of the floor, 0, at scale 1. A local one lies at
  // the model's height, 5, and takes the scale of 3. Both follow the hips in x and z.
  for (const bool isLocal : {false, true}) {
    auto& shadow = Instantiate<CharacterShadow>("CharacterShadow", &model);
    shadow.Init(model, isLocal, 3);
    RunFrames();
    const Node& blob = *shadow.GetNode().Children().back();
    EXPECT_TRUE(Near(blob.Position(), {1, (isLocal ? 5 : 0) + CharacterShadow::Y_OFFSET, 2}));
    EXPECT_EQ(blob.LocalScale().x, isLocal ? 3 : 1);
  }
}

TEST_F(CharacterRenderingTest, ASpriteSheetRunsFromTheTopLeft) {
  Node& sheet = Spawn(
      R"({"MeshRenderer": {"mesh": "quad"}, "AnimateSpriteSheet": {"uTile": 4, "vTile": 2, "fps": 1}})");
  // With 4 columns, 2 rows and 1 frame per second, 1.5 seconds is frame 1: column 1 of the top
  // row, whose v offset is 0.5. Frame 7 is the last one, bottom right, and 8.5 seconds is frame 0
  // again. The half seconds keep clear of the frame changes.
  const std::pair<double, Vec2> cases[] = {
      {1.5, {0.25f, 0.5f}}, {4.5, {0, 0}}, {7.5, {0.75f, 0}}, {8.5, {0, 0.5f}}};
  for (const auto& [time, offset] : cases) {
    // Runs only the time still lacking, so the cases must be in ascending order.
    RunSeconds(time - Time::Elapsed());
    EXPECT_EQ(sheet.Get<Renderer>()->SharedMaterial()->GetTextureOffset(Material::MAIN_TEXTURE), offset)
        << time;
  }
}

TEST_F(CharacterRenderingTest, AJointDrivesVisibilityAndTexture) {
  Node& joint = Spawn(R"({"MeshRenderer": {"mesh": "quad", "material": {"shader": "toon"}},
      "DriveMeshVisibility": {"meshRenderers": ["@."]},
      "AnimateMaterialPropertyFloat": {"rendererWithMaterial": "@.", "propertyName": "_RimVectorX", "value": 7},
      "DriveTextureOffsetFromTransform": {"drivenRenderer": "@.", "sourceTransform": "@.", "texturePropertyName": "_MainTex"}})");
  const Renderer& renderer = *joint.Get<Renderer>();
  RunFrames();
  // The joint rests at the origin, which hides the mesh. A small step away from it, even a
  // negative one, shows the mesh, and the same position serves as the texture offset.
  EXPECT_FALSE(renderer.IsEnabled());
  joint.SetLocalPosition({-0.01f, 0.5f, 0});
  RunFrames();
  EXPECT_TRUE(renderer.IsEnabled());
  EXPECT_EQ(renderer.SharedMaterial()->GetTextureOffset("_MainTex"), Vec2(-0.01f, 0.5f));
  EXPECT_EQ(renderer.SharedMaterial()->GetFloat("_RimVectorX"), 7);
}

}  // namespace
}  // namespace tarvo
