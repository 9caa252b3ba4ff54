/*
 * Checks the memory figures of the developer tools against small scenes built by hand. A figure
 * adds up the distinct meshes, textures or sprites that the visible objects of a tree use, so
 * sharing one does not raise it. Gems and the interface are found by the names of their nodes,
 * which is why the spawned nodes carry exactly those names.
 */
#include "game/devtools/diagnostics/memory_usage.h"

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/shader.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "support/engine_test.h"

namespace tarvo {
namespace {

// Copies the data of the built-in quad into a new object. Meshes are told apart by object and not
// by content, so each call adds one more to count.
std::shared_ptr<Mesh> NewQuad() {
  return std::make_shared<Mesh>(Mesh::Quad()->Vertices(), Mesh::Quad()->Indices());
}

TEST_F(EngineTest, AMeshOrTextureSharedByTwoRenderersCountsOnceAndHiddenOnesNotAtAll) {
  Node& board = Spawn(R"({"name": "Gem Container 0", "children": [
      {"name": "a", "MeshRenderer": {}}, {"name": "b", "MeshRenderer": {}},
      {"name": "hidden", "active": false, "MeshRenderer": {}}]})");
  Spawn(R"({"name": "Gem Container 1", "children": [{"name": "c", "MeshRenderer": {}}]})");
  const auto shared = NewQuad();
  const auto own = NewQuad();
  const auto texture = std::make_shared<Texture>(4, 4);
  auto material =
      std::make_shared<Material>(std::make_shared<Shader>("uniform sampler2D _MainTex;  // = white\n"));
  material->SetTexture(Material::MAIN_TEXTURE, texture);
  for (const char* name : {"a", "b"}) {
    auto* renderer = board.FindDescendant(name)->Get<MeshRenderer>();
    renderer->Mesh = shared;
    renderer->SetSharedMaterial(material);
  }
  // The hidden node gets a mesh of its own, so counting it by mistake would change the sum.
  board.FindDescendant("hidden")->Get<MeshRenderer>()->Mesh = NewQuad();
  Scene::Find("Gem Container 1")->FindDescendant("c")->Get<MeshRenderer>()->Mesh = own;

  const auto quad = static_cast<std::int64_t>(shared->MemorySize());
  ASSERT_GT(quad, 0);
  // Both visible renderers use one mesh, so the container counts one quad and not two.
  EXPECT_EQ(MemoryUsage::GetMeshMemoryUsage(board), quad);
  EXPECT_EQ(MemoryUsage::GetTextureMemoryUsage(board), static_cast<std::int64_t>(texture->MemorySize()));

  MemoryUsage usage;
  usage.ComputeGemMemoryUsage();
  // The first container adds the shared mesh and the second its own, which makes two.
  EXPECT_EQ(usage.GemMeshMemorySize(), 2 * quad) << "both containers, the shared mesh once";
  usage.ComputeTotalMemoryUsage();
  // The hidden mesh counts here as well, which makes at least three. Other meshes may be loaded,
  // so this is a lower bound.
  EXPECT_GE(usage.TotalMeshMemorySize(), 3 * quad) << "every loaded mesh, in the scene or not";
  EXPECT_GE(usage.TotalTextureMemorySize(), static_cast<std::int64_t>(texture->MemorySize()));
}

TEST_F(EngineTest, WithoutABattleTheCharacterAndArenaFiguresAreZeroAndNoCharacterIsLoaded) {
  MemoryUsage usage;
  usage.ComputeCharacterMemoryUsage();
  usage.ComputeArenaMemoryUsage();
  EXPECT_EQ(usage.CharacterMeshMemorySize(), 0);
  EXPECT_EQ(usage.ArenaMeshMemorySize(), 0);
  EXPECT_EQ(usage.GetCharacterCount(), 0);
  // With no character loaded each index is out of range, including a negative one, and gives a
  // placeholder instead of failing.
  for (const int i : {-1, 0, 3}) {
    EXPECT_EQ(usage.GetCharacterName(i), "Not Loaded");
    EXPECT_EQ(usage.GetCharacterMeshSize(i), 0);
    EXPECT_EQ(usage.GetCharacterAnimationClipSize(i), 0);
  }
  EXPECT_EQ(MemoryUsage::BytesToText(100, MemoryUsage::mb), "");
}

TEST_F(EngineTest, TheInterfaceCountsEachSpriteAndTextureOfItsImagesOnce) {
  MemoryUsage usage;
  usage.ComputeUiMemoryUsage();
  EXPECT_EQ(usage.UiImageMemorySize(), 0) << "no UIManager object";

  // The third image has no sprite, and must add nothing to the sum.
  Node& interface = Spawn(R"({"name": "UIManager", "children": [
      {"name": "one", "Image": {}}, {"name": "two", "Image": {}}, {"name": "empty", "Image": {}}]})");
  const auto texture = std::make_shared<Texture>(8, 8);
  const auto sprite = Sprite::FromTexture(texture);
  for (const char* name : {"one", "two"})
    interface.FindDescendant(name)->Get<Image>()->SetSprite(sprite);
  usage.ComputeUiMemoryUsage();
  EXPECT_EQ(usage.UiImageMemorySize(),
            static_cast<std::int64_t>(sprite->MemorySize() + texture->MemorySize()));
}

}  // namespace
}  // namespace tarvo
