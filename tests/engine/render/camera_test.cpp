/*
 * Checks cameras by the pixels they leave on a screen of 100 by 100 units, where the default view
 * puts one world unit on one pixel. The tests place plain coloured squares, set up one or more
 * cameras, take a screenshot and look at chosen points. Later ones cover drawing into textures,
 * effects applied to a finished picture, and resources that outlive a restart.
 */
#include "engine/render/render_texture.h"
#include "render_test.h"

namespace tarvo {
namespace {

using Cameras = RenderTest;

TEST_F(Cameras, DrawAPointWhereTheySayItIs) {
  camera.GetNode().SetPosition({3, 2, 9});
  camera.GetNode().SetEuler({10, 200, 15});
  // A mirrored and uneven scale must not disturb the way between world and screen.
  camera.GetNode().SetLocalScale({-2, 3, 1});
  camera.Viewport = {0.2f, 0.5f, 1, 1};
  camera.OrthographicSize = 4;
  // The viewport sticks out of the screen and is cut off: starting at 0.2, 80 of its 100 columns
  // remain.
  EXPECT_EQ(camera.PixelRect(), (Rect{20, 50, 80, 50}));

  auto& square = AddSquare({}, 1, Paint(RED));
  square.GetNode().SetRotation(camera.GetNode().Rotation());
  for (const bool orthographic : {false, true}) {
    SCOPED_TRACE(orthographic);
    camera.Orthographic = orthographic;
    // The third number is the distance from the camera, which the way back has to give as well.
    const Vec3 world = camera.ScreenToWorldPoint({35, 85, 7});
    EXPECT_LT(glm::distance(camera.WorldToScreenPoint(world), Vec3(35, 85, 7)), 0.01f);
    square.GetNode().SetPosition(world);
    EXPECT_TRUE(square.WorldBounds().Raycast(camera.ScreenPointToRay({35, 85})));
    EXPECT_FALSE(square.WorldBounds().Raycast(camera.ScreenPointToRay({85, 85})));

    const Picture screen = Graphics::Screenshot();
    EXPECT_TRUE(Shows(screen, 35, 85, RED));
    EXPECT_TRUE(Shows(screen, 35, 65, Color::Black()));
  }
}

TEST_F(Cameras, StackByDepthWithTheirMasksAndClearModes) {
  for (const bool smoothEdges : {true, false}) {
    SCOPED_TRACE(smoothEdges);
    Node& scene = Node::Create("Scene");
    AddSquare({50, 50, 0}, 60, Paint(RED), &scene);
    // Turned by 45 degrees, this square is a diamond that reaches 20 units from (70, 50) to each
    // side. The red one spans 20 to 80. So (70, 50) lies in both, (84, 50) just in green, and (54,
    // 66) just in red, though within the diamond's bounding box.
    MeshRenderer& behind = AddSquare({70, 50, 50}, 20 * std::sqrt(2.0f), Paint(GREEN), &scene);
    behind.GetNode().SetLayer(Layers::UI);
    behind.GetNode().Rotate({0, 0, 45});
    Camera& top = AddCamera();
    top.GetNode().SetParent(&scene);
    top.Depth = 1;
    top.CullingMask = Layers::Mask(Layers::UI);
    top.BackgroundColor = BLUE;
    top.SmoothEdges = camera.SmoothEdges = smoothEdges;
    // The lower camera leaves the green square out, so any green comes from the top one.
    camera.CullingMask.Remove(Layers::UI);

    // Clearing the colour hides the red square behind blue. Clearing just the depth lets green
    // cover red, though it lies farther away. With nothing cleared, the nearer red still wins.
    const struct {
      CameraClearFlags Flags;
      Color Overlap;
      Color BesideIt;
    } cases[] = {{CameraClearFlags::SolidColor, GREEN, BLUE},
                 {CameraClearFlags::Depth, GREEN, RED},
                 {CameraClearFlags::Nothing, RED, RED}};
    for (const auto& [flags, overlap, besideIt] : cases) {
      SCOPED_TRACE(EnumName(flags));
      top.ClearFlags = flags;
      const Picture screen = Graphics::Screenshot();
      EXPECT_TRUE(Shows(screen, 70, 50, overlap));
      EXPECT_TRUE(Shows(screen, 54, 66, besideIt));
      EXPECT_TRUE(Shows(screen, 84, 50, GREEN));
    }
    // The top camera hangs under the scene too, so it goes along with the squares before the next
    // round.
    scene.DestroyNow();
  }
}

TEST_F(Cameras, SmoothTheEdgesOfSolids) {
  // Made ready ahead, the smoothing leaves nothing of its own on the screen.
  Graphics::PrepareSmoothEdges();
  // The square ends at 50.5 + 10 = 60.5, in the middle of pixel 60, which therefore gets half the
  // red.
  AddSquare({50.5f, 50, 0}, 20, Paint(RED));
  EXPECT_TRUE(Shows(Graphics::Screenshot(), 60, 50, {0.5f, 0, 0, 1}));
  EXPECT_TRUE(Shows(Graphics::Screenshot(), 2, 2, Color::Black()));
  camera.SmoothEdges = false;
  const Color edge = Graphics::Screenshot().At(60, 50);
  EXPECT_TRUE(edge == RED || edge == Color::Black());
}

TEST_F(Cameras, DrawOnDemandIntoATextureAndCatchUpAfterSkippedFrames) {
  AddSquare({25, 75, 0}, 50, Paint(RED)).GetNode().SetLayer(1);
  AddSquare({75, 75, 0}, 50, Paint(GREEN)).GetNode().SetLayer(2);
  Camera& hidden = AddCamera();
  // An inactive camera draws just when Render is called.
  hidden.GetNode().SetActive(false);
  hidden.TargetTexture = std::make_shared<RenderTexture>(32, 32);
  hidden.BackgroundColor = BLUE;
  camera.CullingMask = Layers::Mask(Layers::DEFAULT);
  AddSquare({50, 50, 0}, 100, Paint({})).MaterialInstance()->SetTexture("_MainTex", hidden.TargetTexture);

  for (const bool isDrawing : {false, true}) {
    SCOPED_TRACE(isDrawing);
    Graphics::SetDrawing(isDrawing);
    hidden.TargetTexture->Release();
    for (int frame = 0; frame < 5; ++frame) {
      // The first pass clears to blue and draws red, and the second clears the depth alone, so
      // green is added to the same picture.
      for (const int layer : {1, 2}) {
        hidden.ClearFlags = layer == 1 ? CameraClearFlags::SolidColor : CameraClearFlags::Depth;
        hidden.CullingMask = Layers::Mask(layer);
        hidden.Render();
      }
    }
    const Picture screen = Graphics::Screenshot();
    EXPECT_TRUE(Shows(screen, 25, 75, RED));
    EXPECT_TRUE(Shows(screen, 75, 75, GREEN));
    EXPECT_TRUE(Shows(screen, 50, 25, BLUE));
    // While drawing, 5 frames of 2 passes and the main camera make 11. Otherwise just the last two
    // passes are made up for, as the solid clear makes the older ones needless, which gives 3.
    EXPECT_EQ(Graphics::Statistics().Cameras, isDrawing ? 11 : 3);
  }
}

struct Capture : Component, ImageEffect {
  void OnRenderImage(const RenderTexture& source, RenderTexture& destination) override {
    Graphics::Blit(source, Still);
    Graphics::Blit(source, destination, Filter.get());
  }

  // Its shape differs from the screen's, so a pixel here covers half a column and two rows.
  RenderTexture Still{200, 50};
  std::shared_ptr<Material> Filter;
};

TEST_F(Cameras, PassTheirPictureThroughImageEffects) {
  AddSquare({25, 75, 0}, 50, Paint(Color::White()));
  auto& capture = camera.GetNode().Add<Capture>();
  RunFrames();
  capture.SetEnabled(false);

  RenderTexture blurred(100, 100);
  const auto blur =
      Material::FromJson(Json::Parse(R"({"shader": "blur", "_Blur": 6, "_ColorOverlay": "#FF0000"})"));
  for (const bool isGaussian : {false, true}) {
    blur->SetKeyword("GAUSS_ON", isGaussian);
    Graphics::Blit(capture.Still, blurred, blur.get());
    const Picture image = blurred.ReadPixels();
    EXPECT_TRUE(Shows(image, 20, 80, RED));
    EXPECT_TRUE(Shows(image, 80, 20, Color::Black()));
    EXPECT_NEAR(image.At(53, 80).r, 0.25f, 0.15f);
    // Both points lie 3.5 pixels outside the white square, one to the right and one below. The
    // blur must reach equally far in both directions, although the source's pixels are not square.
    EXPECT_NEAR(image.At(20, 46).r, image.At(53, 80).r, 0.1f);
  }

  capture.Filter = Paint(GREEN);
  // The effect is still disabled, so its new filter must not show yet.
  EXPECT_TRUE(Shows(Graphics::Screenshot(), 25, 75, Color::White()));
  capture.SetEnabled(true);
  EXPECT_TRUE(Shows(Graphics::Screenshot(), 25, 75, GREEN));
}

TEST_F(Cameras, DrawWhatOutlivedItsContext) {
  const auto material = Paint({});
  material->SetTexture("_MainTex",
                       Texture::FromPixels(1, 2, Texture::Format::Rgba, {255, 0, 0, 255, 0, 0, 255, 255}));
  // The second round matters most: by then the material and its texture have been drawn in an
  // engine that is gone. Camera and square are made anew in each round.
  for (int context = 0; context < 2; ++context) {
    RestartEngine();
    AddCamera();
    AddSquare({50, 50, 0}, 100, material);
    const Picture screen = Graphics::Screenshot();
    // The first row of the pixel data is the top one, so red is above blue.
    EXPECT_TRUE(Shows(screen, 50, 90, RED));
    EXPECT_TRUE(Shows(screen, 50, 10, BLUE));
  }
}

}  // namespace
}  // namespace tarvo
