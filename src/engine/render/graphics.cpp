/*
 * Runs the drawing of cameras into a screen texture and from there into the window. All state sits
 * in `attachment`, which exists between `Attach` and `Detach`; without it most entry points return
 * at once. A frame goes from `RenderFrame` through `DrawFrame`, which first makes up for postponed
 * renders, then clears the screen and paints the cameras. While drawing is off, `RenderOnDemand`
 * only queues a copy of the camera's settings.
 */
#include "engine/render/graphics.h"

#include "engine/os/display.h"
#include "engine/render/camera.h"
#include "engine/render/gl/gl_device.h"
#include "engine/render/gl/painter.h"
#include "engine/render/render_texture.h"
#include "engine/scene/handle.h"

namespace tarvo {
namespace {

// Side of the square in the screen's corner that `PrepareSmoothEdges` resolves.
constexpr int SMOOTHING_SAMPLE_PIXELS = 8;

/// A request to draw that came while drawing was off.
struct PostponedRender {
  // A handle, because the camera may be destroyed before the request is served. The settings are a
  // copy, so later changes to the camera do not alter the picture that was asked for.
  Handle<Camera> Source;
  CameraSettings Settings;
};

/// What lives as long as the context.
struct Attachment {
  Painter Brush;
  std::unique_ptr<RenderTexture> Screen;
  std::vector<PostponedRender> Postponed;
  FrameStatistics LastFrame;
  bool HasSmoothedEdges = false;
  bool IsDrawing = true;
};

std::unique_ptr<Attachment> attachment;

// Creates the texture on first use and again when the display has changed its size. The old
// picture is lost then, and references from earlier calls no longer hold.
RenderTexture& Screen() {
  auto& screen = attachment->Screen;
  if (!screen || IVec2(screen->Size()) != Display::Size()) {
    screen = std::make_unique<RenderTexture>(Display::Width(), Display::Height());
  }
  return *screen;
}

void Paint(const Camera& camera) {
  const auto target = camera.TargetTexture;  // An image effect may take it from the camera.
  attachment->Brush.Paint(camera, target ? *target : Screen());
}

// Drops earlier requests that this one makes pointless: same camera, same target, and either the
// colour is cleared or the same layers are drawn again. A camera that draws first one layer and
// then another into a texture without clearing keeps both requests, as the second adds to the
// first.
void Postpone(Camera& camera) {
  std::erase_if(attachment->Postponed, [&camera](const PostponedRender& earlier) {
    return earlier.Source == &camera && earlier.Settings.TargetTexture == camera.TargetTexture &&
           (camera.ClearsColor() || earlier.Settings.CullingMask == camera.CullingMask);
  });
  attachment->Postponed.push_back({camera, camera});
}

void ForgetPostponedOfDeadCameras() {
  std::erase_if(attachment->Postponed, [](const PostponedRender& render) { return !render.Source; });
}

void CatchUp() {
  ForgetPostponedOfDeadCameras();
  // The list is emptied before painting, so a request made meanwhile goes into a fresh list and
  // does not disturb this loop.
  for (auto& [camera, settings] : std::exchange(attachment->Postponed, {})) {
    // The camera wears the settings of the request while it paints; the second swap gives it back
    // its current ones.
    std::swap<CameraSettings>(*camera, settings);
    Paint(*camera);
    std::swap<CameraSettings>(*camera, settings);
  }
}

void DrawFrame() {
  CatchUp();
  Screen().Clear(Color::Black());
  for (const Camera* camera : Camera::All())
    Paint(*camera);
  // Taking the counters also resets them, so renders on demand since the previous frame are
  // counted in this one.
  attachment->LastFrame = std::exchange(attachment->Brush.Statistics, {});
}

bool HasImageEffect() {
  return std::ranges::any_of(Camera::All(),
                             [](const Camera* camera) { return !camera->ImageEffects().empty(); });
}

}  // namespace

void Graphics::Attach() {
  attachment = std::make_unique<Attachment>();
}

// The painter and the screen are destroyed before the remaining objects are abandoned.
void Graphics::Detach() {
  attachment.reset();
  GlObject::AbandonAll();
}

bool Graphics::IsAttached() {
  return attachment != nullptr;
}

std::string Graphics::DeviceName() {
  return attachment ? GlDevice::Name() : "";
}

void Graphics::SetDrawing(bool enabled) {
  if (attachment) attachment->IsDrawing = enabled;
}

void Graphics::SetQuality(QualityLevel level) {
  if (attachment) attachment->Brush.MaySmoothEdges = level != QualityLevel::Low;
}

void Graphics::RenderFrame() {
  if (!attachment) return;
  // Done even when nothing is drawn, or requests of destroyed cameras would pile up while drawing
  // is off.
  ForgetPostponedOfDeadCameras();
  if (attachment->IsDrawing || HasImageEffect()) DrawFrame();
}

void Graphics::PrepareSmoothEdges() {
  if (!attachment || attachment->HasSmoothedEdges) return;
  attachment->HasSmoothedEdges = true;
  // Into the screen's own companion, whose memory is then in place too; the screen is cleared each frame.
  const RenderTexture& screen = Screen();
  screen.BindMultisampledTarget();
  GlDevice::Clear(screen.Area(), Color::Black(), true);
  screen.Resolve(Rect::FromMinMax(Vec2(0), Vec2(SMOOTHING_SAMPLE_PIXELS)));
}

void Graphics::RenderOnDemand(Camera& camera) {
  if (!attachment) return;
  if (!attachment->IsDrawing) {
    Postpone(camera);
    return;
  }
  // Requests left from a time without drawing come first, so that pictures are made in the order
  // they were asked for.
  CatchUp();
  Paint(camera);
}

void Graphics::Present(const Rect& place) {
  if (!attachment || !attachment->IsDrawing) return;
  const RenderTexture& screen = Screen();
  GlDevice::BindWindow();
  GlDevice::ClearAll(Color::Black());
  screen.CopyPixels(screen.Area(), place);
}

void Graphics::Finish() {
  if (attachment) GlDevice::Finish();
}

Picture Graphics::Screenshot() {
  if (!attachment) throw std::runtime_error("A screenshot needs a graphics context");
  DrawFrame();
  Picture image = Screen().ReadPixels();
  // A window shows no alpha, whatever the cameras left there.
  for (std::size_t alpha = 3; alpha < image.Pixels.size(); alpha += 4)
    image.Pixels[alpha] = 255;
  return image;
}

FrameStatistics Graphics::Statistics() {
  return attachment ? attachment->LastFrame : FrameStatistics();
}

void Graphics::Blit(const Texture& source, RenderTexture& destination, const Material* material) {
  // Checked before the attachment, so that the mistake shows in runs without a context too.
  if (&source == &destination) throw std::invalid_argument("A full-screen pass cannot draw into its source");
  if (attachment) attachment->Brush.Blit(source, destination, material);
}

}  // namespace tarvo
