#pragma once

#include "engine/scene/handle.h"

namespace tarvo {

class Camera;

/// Joins the interface to the frame: pointers before the updates, layout before drawing. There is one for
/// each engine, started by the first canvas.
class UiSystem : public Tracked {
 public:
  static UiSystem& Current();

  UiSystem();

  /// The camera that draws the canvases that have none of their own.
  bool IsOverlayCamera(const Camera& camera) const { return overlayCamera == &camera; }

 private:
  void LayOut();
  void UpdateOverlayCamera(bool isNeeded);

  Handle<Camera> overlayCamera;
};

}  // namespace tarvo
