/*
 * Checks how renderers share materials, how templates report mistakes, how blending computes a
 * pixel and whether the shaders compile. Materials are built from templates or in code, put on a
 * renderer and judged by pixels, draw statistics or collected errors. Shader errors turn up only
 * once something is drawn, so a screenshot has to come before the errors are taken.
 */
#include "engine/assets/resources.h"
#include "engine/render/sprite_renderer.h"
#include "render_test.h"

namespace tarvo {
namespace {

using Materials = RenderTest;

TEST_F(Materials, AreSharedUntilARendererAsksForItsOwn) {
  Node& first =
      Spawn(R"({"MeshRenderer": {"mesh": "quad", "material": {"shader": "toon", "_Color2": "#FF0000"}}})");
  auto& shared = *first.Get<Renderer>();
  auto& changed = *Instantiate(first).Get<Renderer>();
  EXPECT_EQ(shared.SharedMaterial(), changed.SharedMaterial());

  // The first call copies the shared material and later calls return that same copy, so the edits
  // below leave the other renderer red.
  const auto own = changed.MaterialInstance();
  own->SetColor("_Color2", GREEN);
  // The shader has no such property, so the value is dropped without an error.
  own->SetColor("_Color7", GREEN);
  EXPECT_EQ(changed.MaterialInstance(), own);
  EXPECT_EQ(shared.SharedMaterial()->GetColor("_Color2"), RED);
  EXPECT_FALSE(own->HasProperty("_Color7"));

  // Setting a shared material ends the use of the old copy. The next request makes a new one and
  // does not hand out the shared object.
  changed.SetSharedMaterial(shared.SharedMaterial());
  EXPECT_NE(changed.MaterialInstance(), shared.SharedMaterial());
}

TEST_F(Materials, ReportMistakesInTemplates) {
  const std::pair<std::string, std::string> cases[] = {
      {R"({"shader": "velvet"})", "velvet"},
      {R"({"shader": "unlit", "_Colour": "#FFF"})", "_Colour"},
      {R"({"shader": "unlit", "blend": "screen"})", "screen"},
      {R"({"shader": "unlit", "_MainTex": "nowhere"})", "nowhere"},
  };
  for (const auto& [material, culprit] : cases) {
    try {
      // Doubled braces are fmt's escape for single ones; the lone pair in the middle takes the
      // material.
      Spawn(fmt::format(R"({{"MeshRenderer": {{"material": {}}}}})", material));
      ADD_FAILURE() << material << " was accepted";
    } catch (const TemplateError& error) {
      EXPECT_NE(std::string(error.what()).find(culprit), std::string::npos) << error.what();
    }
  }
}

TEST_F(Materials, BlendAndShiftTheirTextures) {
  camera.BackgroundColor = {0.5f, 0.5f, 0, 1};
  // The left texel is fully transparent, the right one is cyan with an alpha of about 0.5.
  const auto texture = Texture::FromPixels(2, 1, Texture::Format::Rgba, {0, 0, 0, 0, 0, 255, 255, 128});
  auto& sprite = Spawn(R"({"position": [50, 50, 0], "SpriteRenderer": {"size": [100, 100]}})")
                     .GetOrAdd<SpriteRenderer>();
  sprite.Sprite = Sprite::FromTexture(texture);
  Material& material = *sprite.MaterialInstance();
  EXPECT_TRUE(Shows(Graphics::Screenshot(), 10, 50, camera.BackgroundColor));

  // Moves the lookup at pixel 10 from the left texel to the right one. Over the background (0.5,
  // 0.5, 0), Alpha then gives 0.5 * (0, 1, 1) + 0.5 * (0.5, 0.5, 0) = (0.25, 0.75, 0.5), and
  // Additive keeps the whole background and gives (0.5, 1, 0.5).
  material.SetTextureOffset("_MainTex", {1, 0});
  const std::pair<BlendMode, Color> cases[] = {{BlendMode::Alpha, {0.25f, 0.75f, 0.5f, 1}},
                                               {BlendMode::Additive, {0.5f, 1, 0.5f, 1}},
                                               {BlendMode::Multiply, {0.25f, 0.5f, 0, 1}}};
  for (const auto& [mode, expected] : cases) {
    material.State.Blend = mode;
    EXPECT_TRUE(Shows(Graphics::Screenshot(), 10, 50, expected)) << EnumName(mode);
  }
}

TEST_F(Materials, EveryShaderCompilesWithAndWithoutItsOptions) {
  const auto shaders = Resources::LoadAll<Shader>("shaders");
  // An empty list would let the loop and the count below pass without testing a shader.
  ASSERT_FALSE(shaders.empty());
  for (const auto& shader : shaders) {
    const auto plain = std::make_shared<Material>(shader);
    const auto full = plain->Clone();
    full->SetTexture("_MainTex", Texture::White());
    for (const char* keyword : {"SPAWN_ON", "GAUSS_ON"})
      full->EnableKeyword(keyword);
    AddSquare({50, 50, 0}, 10, plain);
    AddSquare({50, 50, 0}, 10, full);
  }
  Graphics::Screenshot();
  // Proves that both variants were really drawn, without which an empty error list would mean
  // nothing. A shader may take more than one call.
  EXPECT_GE(Graphics::Statistics().DrawCalls, 2 * std::ssize(shaders));
  EXPECT_EQ(TakeErrors(), std::vector<std::string>());

  AddSquare({50, 50, 0}, 10, std::make_shared<Material>(std::make_shared<Shader>("void main() { oops; }")));
  Graphics::Screenshot();
  Graphics::Screenshot();
  EXPECT_EQ(TakeErrors().size(), 1u) << "a broken shader is reported once";
}

}  // namespace
}  // namespace tarvo
