#pragma once

#include <string>

#include "engine/render/picture.h"

namespace tarvo {

class Camera;
class Material;
class RenderTexture;
class Texture;

/// What went into one picture, cameras drawn on demand included.
struct FrameStatistics {
  int Cameras = 0;
  int DrawCalls = 0;
  int Triangles = 0;
};

/// At `Low` no camera smooths edges.
enum class QualityLevel { Low, Medium, High };

/// Draws the scene. Cameras draw into a screen texture, which `Present` copies to the window. While no
/// graphics context is attached nothing is drawn, and everything else works as usual. Main thread only.
class Graphics {
 public:
  /// An OpenGL ES 3.0 context has become current, or is about to be destroyed.
  static void Attach();
  static void Detach();
  static bool IsAttached();
  /// Empty without a context.
  static std::string DeviceName();

  /// With drawing off, a frame is drawn only for a screenshot or an image effect, and cameras drawn on demand
  /// catch up then. For runs that nobody watches. `Attach` switches it on.
  static void SetDrawing(bool enabled);
  /// `Attach` sets `High`.
  static void SetQuality(QualityLevel level);

  /// Draws every enabled camera.
  static void RenderFrame();
  /// Has the device make ready, out of sight, what the first frame that smooths edges would otherwise wait
  /// for in view: a software renderer builds code for it. For a moment when a frame may take longer.
  static void PrepareSmoothEdges();
  /// Copies the screen into these pixels of the window, with black around it.
  static void Present(const Rect& place);
  /// Waits until the device has drawn all it was given.
  static void Finish();
  /// Draws the scene as it is now. Throws when there is no context.
  static Picture Screenshot();
  /// Of the last frame that was drawn.
  static FrameStatistics Statistics();

  /// A full-screen pass: replaces all of `destination` with `source`, through a material whose "_MainTex" it
  /// becomes, or unchanged.
  static void Blit(const Texture& source, RenderTexture& destination, const Material* material = nullptr);

 private:
  friend class Camera;
  static void RenderOnDemand(Camera& camera);
};

}  // namespace tarvo
