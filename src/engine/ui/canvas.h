#pragma once

#include "engine/render/drawable.h"
#include "engine/scene/maths.h"

namespace tarvo {

class RectTransform;

enum class CanvasMode {
  Screen,  ///< Fills the view of its camera. With no camera it lies over everything, a world unit to a pixel.
  World,   ///< Stays where its node is, for every camera that sees its layer.
};

/// The root of a piece of interface: it draws the graphics below it in hierarchy order and offers them to
/// pointers. A canvas below another one is only a container, which hides its part while it is disabled.
/// On another layer than its root, that part is drawn by just the cameras that see the layer, so that one of
/// them can film it by itself.
class Canvas : public Drawable {
 public:
  /// The topmost canvas on or above a node, or null.
  static Canvas* RootOf(const Node& node);
  /// The enabled canvases that are below no other, from the back to the front.
  static std::vector<Canvas*> Roots();

  void Describe(Fields& fields) override;

  Camera* GetCamera() const { return camera; }
  void SetCamera(Camera* value);
  float PlaneDistance() const { return planeDistance; }
  void SetPlaneDistance(float value);
  bool IsOverlay() const { return mode == CanvasMode::Screen && !camera; }
  /// The camera through which screen points meet this canvas; none for an overlay.
  Camera* EventCamera() const;
  /// Screen pixels to a canvas unit.
  float ScaleFactor() const;

  /// Sizes and moves the node so that it fills the camera's view. This happens by itself every frame.
  void Fit();

  /// Whether that camera draws this part when it draws the root.
  bool IsShownTo(const Camera& viewer) const;
  bool IsSeenBy(const Camera& viewer) const override;
  bool IsGroup() const override { return true; }
  void Draw(DrawList& list) override;

 protected:
  void OnEnable() override;
  void OnParentChanged(bool keptWorld) override;

 private:
  bool IsRoot() const { return RootOf(GetNode()) == this; }
  bool HasOwnLayer() const;
  Vec2 PixelSize() const;

  CanvasMode mode = CanvasMode::Screen;
  Handle<Camera> camera;
  float planeDistance = 100;
};

}  // namespace tarvo
