#include "base/files.h"
#include "engine/render/sprite_renderer.h"
#include "render_test.h"

namespace tarvo {
namespace {

using Textures = RenderTest;

/// A texture as a package holds it: the file's bytes, and the size that the file says it has.
std::shared_ptr<Texture> FromFile(std::string bytes, IVec2 declaredSize) {
  return Texture::Decode(
      {.Path = "pictures/test",
       .Kind = std::string(Texture::KIND),
       .Extension = ".png",
       .Bytes = std::move(bytes),
       .Meta = fmt::format(R"({{"width": {}, "height": {}}})", declaredSize.x, declaredSize.y)});
}

// A picture is decoded beside the frame loop: what is drawn must still be the file, the right way up, and a
// broken file must be told and drawn blank at the moment that it is drawn, not on another thread.
TEST_F(Textures, FromAFileAreDrawnAsTheFileSaysOrBlankWithAnError) {
  const TemporaryDirectory folder;
  Picture picture;
  picture.Width = 1;
  picture.Height = 2;
  picture.Pixels = {255, 0, 0, 255, 0, 0, 255, 255};
  picture.SavePng(folder.Path() / "red_over_blue.png");
  const std::string png = *ReadFile(folder.Path() / "red_over_blue.png");

  auto& sprite = Spawn(R"({"position": [50, 50, 0], "SpriteRenderer": {"size": [100, 100]}})")
                     .GetOrAdd<SpriteRenderer>();
  const struct {
    std::string Bytes;
    IVec2 Size;
    Color Top;
    Color Bottom;
    std::string_view Error;
  } cases[] = {
      {png, {1, 2}, RED, BLUE, ""},
      {png, {2, 2}, Color::Black(), Color::Black(), "does not have the size it declares"},
      {"not a picture", {1, 2}, Color::Black(), Color::Black(), "not a picture"},
  };
  for (const auto& [bytes, size, top, bottom, error] : cases) {
    SCOPED_TRACE(error);
    sprite.Sprite = Sprite::FromTexture(FromFile(bytes, size));
    EXPECT_TRUE(TakeErrors().empty());

    const Picture screen = Graphics::Screenshot();
    const std::vector<std::string> errors = TakeErrors();
    EXPECT_TRUE(Shows(screen, 50, 90, top));
    EXPECT_TRUE(Shows(screen, 50, 10, bottom));
    if (error.empty()) {
      EXPECT_TRUE(errors.empty());
    } else {
      ASSERT_EQ(errors.size(), 1U);
      EXPECT_NE(errors[0].find(error), std::string::npos) << errors[0];
    }
  }
}

}  // namespace
}  // namespace tarvo
