/*
 * Builds a tiny glTF file in memory, decodes it to a model and turns that into nodes, whose
 * positions, bounds and pixels are then compared with values worked out by hand. The tests without
 * graphics cover the node tree, posing and damaged input, and the others need a screen for
 * shading, outline and rim. Variants of the file are made by replacing pieces of its text, so the
 * exact spelling of the JSON matters to the tests that follow it.
 */
#include "engine/render/model.h"

#include "base/encoding.h"
#include "base/strings.h"
#include "engine/render/light.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "render_test.h"

namespace tarvo {
namespace {

/// A flag of 20 x 20 that faces +Z and flies towards the file's +X. Its far edge hangs on the joint "tip", it
/// is in colour slot 2, and the blend shape "raise" lifts it by 10.
std::string FlagFile() {
  // The accessors in the JSON address this block by byte offset: positions at 0, normals at 48,
  // blend shape at 96, joints at 144, weights at 208, matrices at 272 and slots at 400. Adding or
  // removing a number shifts all that follows it. The two middle vertices, at x = 20, have their
  // full weight on joint 1, the tip; the second bind matrix takes away the 20 by which the tip is
  // displaced.
  const std::vector<float> numbers = {
      0, 0,  0, 20, 0,  0, 20, 20, 0, 0, 20, 0,                // Positions
      0, 0,  1, 0,  0,  1, 0,  0,  1, 0, 0,  1,                // Normals
      0, 10, 0, 0,  10, 0, 0,  10, 0, 0, 10, 0,                // The blend shape
      0, 1,  0, 0,  0,  1, 0,  0,  0, 1, 0,  0, 0,   1, 0, 0,  // Joints
      1, 0,  0, 0,  0,  1, 0,  0,  0, 1, 0,  0, 1,   0, 0, 0,  // Weights
      1, 0,  0, 0,  0,  1, 0,  0,  0, 0, 1,  0, 0,   0, 0, 1,  // Bind matrices
      1, 0,  0, 0,  0,  1, 0,  0,  0, 0, 1,  0, -20, 0, 0, 1,  //
      2, 2,  2, 2,                                             // Slots
  };
  // Copies the floats as they lie in memory, which fits glTF's little-endian layout only on a
  // little-endian machine.
  std::string bytes(reinterpret_cast<const char*>(numbers.data()), numbers.size() * sizeof(float));
  // Two triangles with one byte per index, which brings 104 * 4 = 416 bytes to the 422 declared
  // below. The list keeps its zero bytes, where a string literal would end at the first.
  bytes += {0, 1, 2, 0, 2, 3};
  return ReplaceAll(R"({"asset": {"version": "2.0"}, "scenes": [{"nodes": [0, 2]}],
    "nodes": [{"name": "pole", "children": [1]}, {"name": "tip", "translation": [20, 0, 0]},
              {"name": "flag", "mesh": 0, "skin": 0},
              {"name": "vane", "rotation": [0, 0.70710678, 0, 0.70710678]}],
    "skins": [{"joints": [0, 1], "inverseBindMatrices": 5}],
    "materials": [{"extras": {"shader": "toon", "_Color2": "#FF0000", "_OutlineWidth": 0}}],
    "meshes": [{"extras": {"targetNames": ["raise"]}, "primitives": [{"indices": 7, "material": 0,
      "attributes": {"POSITION": 0, "NORMAL": 1, "JOINTS_0": 3, "WEIGHTS_0": 4, "_SLOT": 6},
      "targets": [{"POSITION": 2}]}]}],
    "accessors": [
      {"bufferView": 0, "componentType": 5126, "type": "VEC3", "count": 4, "byteOffset": 0},
      {"bufferView": 0, "componentType": 5126, "type": "VEC3", "count": 4, "byteOffset": 48},
      {"bufferView": 0, "componentType": 5126, "type": "VEC3", "count": 4, "byteOffset": 96},
      {"bufferView": 0, "componentType": 5126, "type": "VEC4", "count": 4, "byteOffset": 144},
      {"bufferView": 0, "componentType": 5126, "type": "VEC4", "count": 4, "byteOffset": 208},
      {"bufferView": 0, "componentType": 5126, "type": "MAT4", "count": 2, "byteOffset": 272},
      {"bufferView": 0, "componentType": 5126, "type": "SCALAR", "count": 4, "byteOffset": 400},
      {"bufferView": 0, "componentType": 5121, "type": "SCALAR", "count": 6, "byteOffset": 416}],
    "bufferViews": [{"buffer": 0, "byteLength": 422}],
    "buffers": [{"byteLength": 422, "uri": "data:application/octet-stream;base64,BYTES"}]})",
                    "BYTES", ToBase64(bytes));
}

std::shared_ptr<Model> Load(std::string file) {
  return Model::Decode({.Path = "flag", .Kind = "model", .Bytes = std::move(file)});
}

// Decoding, posing and bounds must work with no graphics behind them.
class ModelsWithoutGraphics : public RenderTest {
 protected:
  ModelsWithoutGraphics() : RenderTest(false) {}
};

TEST_F(ModelsWithoutGraphics, BecomeMirroredNodesWhoseClonesPoseOnTheirOwn) {
  Node& original = Node::Create("Flag");
  // Adds the vane, which the file defines but leaves out of its scene.
  Load(ReplaceAll(FlagFile(), "[0, 2]", "[0, 2, 3]"))->CreateNodes(original);
  // The file's X axis is mirrored on loading, so +20 becomes -20. The vane's quarter turn would
  // point it to the file's +X and so ends at -X.
  EXPECT_EQ(original.Find("pole/tip")->Position(), Vec3(-20, 0, 0));
  EXPECT_LT(glm::distance(original.Find("vane")->Forward(), Vec3(-1, 0, 0)), 0.001f);

  Node& clone = Instantiate(original);
  auto& flag = *clone.GetInChildren<SkinnedMeshRenderer>();
  clone.Find("pole/tip")->SetLocalPosition({-30, 0, 0});
  // Half of the shape's lift of 10 raises the flag from 0..20 to 5..25, while the moved tip
  // stretches it to x = -30. The original must keep its own pose.
  flag.FindAnimatedProperty("blendShape.raise").value().Set(Vec4(0.5f));
  EXPECT_EQ(flag.WorldBounds().Min, Vec3(-30, 5, 0));
  EXPECT_EQ(flag.WorldBounds().Max, Vec3(0, 25, 0));
  EXPECT_EQ(original.GetInChildren<Renderer>()->WorldBounds().Min, Vec3(-20, 0, 0));

  // Rendering and running a frame must get by without the joint. The far edge falls back to x =
  // -20, and the blend weight still lifts it by 5.
  clone.Find("pole/tip")->DestroyNow();
  camera.Render();
  RunFrames();
  EXPECT_EQ(flag.WorldBounds().Min, Vec3(-20, 5, 0));
}

TEST_F(ModelsWithoutGraphics, RefuseDamagedFiles) {
  // Examples of what has to be noticed: nine indices from byte 416 would end at 425, past the 422
  // there are. Indices read from byte 400 hit the bytes of the float 2.0, among them 64, though
  // there are only 4 vertices. A node listed as its own child would make the tree endless.
  const std::pair<std::string, std::string> damages[] = {
      {R"({"asset")", "glTF"},
      {R"("count": 6)", R"("count": 9)"},
      {R"("byteOffset": 48)", R"("byteOffset": 4800)"},
      {R"("buffer": 0, "byteLength": 422)", R"("buffer": 0, "byteLength": 9000)"},
      {R"("count": 6, "byteOffset": 416)", R"("count": 6, "byteOffset": 400)"},
      {R"("NORMAL": 1)", R"("NORMAL": 5)"},
      {R"("indices": 7)", R"("indices": 70)"},
      {R"("joints": [0, 1])", R"("joints": [0, 9])"},
      {R"("children": [1])", R"("children": [0])"},
      {R"("buffers": [)", R"("buffers": [{"byteLength": 4, "uri": "/proc/self/exe"}, )"},
  };
  for (const auto& [sound, damaged] : damages) {
    // The first text of a pair must occur in the file exactly as written. Otherwise nothing is
    // replaced, the sound file loads and the check fails.
    EXPECT_THROW(Load(ReplaceAll(FlagFile(), sound, damaged)), AssetError) << damaged;
  }
}

using Models = RenderTest;

TEST_F(Models, AreToonShadedInTheirColourSlots) {
  // The flag faces +Z, away from the camera, and reaches from x = -20 to 0. The half turn shows
  // its front and puts it at 50..70 on the screen, with (60, 50) in its middle.
  Node& root = Spawn(R"({"position": [50, 40, 0], "rotation": [0, 180, 0]})");
  Load(FlagFile())->CreateNodes(root);
  Node& light = Node::Create("Light").Add<Light>().GetNode();
  Material& material = *root.GetInChildren<Renderer>()->MaterialInstance();
  EXPECT_TRUE(Shows(Graphics::Screenshot(), 60, 50, RED));

  // On white the blue ambient colour shows unchanged once the light comes from behind.
  material.SetColor("_Color2", Color::White());
  Shader::SetGlobalColor("_CharAmbient", BLUE);
  light.SetEuler({0, 180, 0});
  EXPECT_TRUE(Shows(Graphics::Screenshot(), 60, 50, BLUE));

  // Mirrors the flag about the pole, from 50..70 to 30..50, hence the new pixel at x = 40.
  root.Find("pole")->SetLocalScale({-1, 1, 1});
  EXPECT_TRUE(Shows(Graphics::Screenshot(), 40, 50, BLUE)) << "a mirrored bone keeps its front";

  material.EnableKeyword("SPAWN_ON");
  EXPECT_TRUE(Shows(Graphics::Screenshot(), 40, 50, Color::Black()));
  // With the keyword on, the factor decides what is seen: its default leaves the pixel black, 0
  // shows the flag complete.
  material.SetFloat("_SpawnInFactor", 0);
  EXPECT_TRUE(Shows(Graphics::Screenshot(), 40, 50, BLUE));
}

TEST_F(Models, HaveTheirOutlineAroundThemAndTheirRimOnOneSide) {
  Node& figure = Instantiate("packages/mobey_01/mobey_01_modified");
  figure.SetLocalScale(Vec3(40));
  figure.SetPosition({50, 10, 0});
  Material& material = *figure.GetInChildren<Renderer>()->MaterialInstance();
  // Walks along row 30 from a side until something is not black, then returns the pixel one step
  // further in. The figure has to cross that row, since nothing else ends the walk. A new
  // screenshot for each call picks up the latest material values.
  const auto firstHitFrom = [](int x, int step) {
    const Picture screen = Graphics::Screenshot();
    while (screen.At(x, 30) == Color::Black())
      x += step;
    return screen.At(x + step, 30);
  };

  material.SetColor("_OutlineColor", GREEN);
  material.SetFloat("_OutlineWidth", 0.1f);
  EXPECT_EQ(firstHitFrom(0, 1), GREEN);
  EXPECT_FALSE(Shows(Graphics::Screenshot(), 50, 30, GREEN));

  // Without this the walk would meet the outline before the rim. The red base leaves the rim as
  // the source of blue at the edge.
  material.SetFloat("_OutlineWidth", 0);
  material.SetColor("_Color", RED);
  material.SetColor("_RimColor", BLUE);
  EXPECT_GT(firstHitFrom(99, -1).b, 0.1f);
  EXPECT_EQ(firstHitFrom(0, 1).b, 0);
  // Flipping the sign moves the rim to the other side of the figure.
  material.SetFloat("_RimVectorX", -material.GetFloat("_RimVectorX"));
  EXPECT_GT(firstHitFrom(0, 1).b, 0.1f);
}

}  // namespace
}  // namespace tarvo
