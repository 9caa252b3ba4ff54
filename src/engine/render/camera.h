#pragma once

#include <memory>
#include <vector>

#include "engine/render/geometry.h"
#include "engine/render/layer_set.h"
#include "engine/scene/component.h"

namespace tarvo {

class Material;
class RenderTexture;

/// What a camera erases before it draws. There is no sky: `Skybox` clears like `SolidColor`. With
/// `Nothing`, the depth of earlier cameras is met only by one that has solids too and the same `SmoothEdges`.
enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

/// Implemented by a component on a camera's node: while it is enabled, the camera's finished picture passes
/// through it. It must fill `destination`, usually with `Graphics::Blit`.
class ImageEffect {
 public:
  virtual void OnRenderImage(const RenderTexture& source, RenderTexture& destination) = 0;

 protected:
  ~ImageEffect() = default;
};

/// How a camera draws, apart from where its node is.
struct CameraSettings {
  bool Orthographic = false;
  float OrthographicSize = 5;  ///< Half the height of the view.
  float FieldOfView = 60;      ///< Vertical, in degrees.
  float NearPlane = 0.3f;
  float FarPlane = 1000;
  Rect Viewport{0, 0, 1, 1};  ///< In fractions of the target; what reaches beyond the target is cut off.
  LayerSet CullingMask;
  CameraClearFlags ClearFlags = CameraClearFlags::SolidColor;
  Color BackgroundColor = Color::Black();
  float Depth = 0;          ///< Cameras draw in rising order of depth.
  bool SmoothEdges = true;  ///< Multisamples the part of the picture that has solid meshes in it.
  std::shared_ptr<RenderTexture> TargetTexture;  ///< The screen when there is none.
  /// When set, everything that the camera sees is drawn with it instead of its own material, as for a view
  /// of how often each pixel is drawn.
  std::shared_ptr<Material> ReplacementMaterial;

  bool ClearsColor() const { return ClearFlags <= CameraClearFlags::SolidColor; }
};

/// Looks along its node's +Z, whatever the node's scale. An enabled camera draws every frame, those with a
/// target texture first; any camera draws when `Render` is called.
class Camera : public Component, public CameraSettings {
 public:
  /// The enabled cameras in drawing order.
  static std::vector<Camera*> All();
  /// The first enabled camera on a node tagged "MainCamera", or null.
  static Camera* Main();

  void Describe(Fields& fields) override;

  /// Draws now, also when the camera is disabled or its node inactive.
  void Render();

  /// The viewport in whole pixels of the target.
  Rect PixelRect() const;
  float Aspect() const;
  /// The size of the view, in world units, at that distance in front of the camera.
  Vec2 ViewSizeAt(float distance) const;
  Mat4 ViewMatrix() const;
  Mat4 ProjectionMatrix() const;

  // A screen point is in pixels of the target and a viewport point in fractions of the viewport, both from
  // the bottom left corner. Their z is the distance in front of the camera.

  Vec3 WorldToScreenPoint(Vec3 world) const;
  Vec3 WorldToViewportPoint(Vec3 world) const;
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  Vec3 ViewportToWorldPoint(Vec3 viewport) const;
  /// Starts on the near plane.
  Ray ScreenPointToRay(Vec2 screen) const;

  /// The enabled effects on this camera's node, in order.
  std::vector<ImageEffect*> ImageEffects() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace tarvo
