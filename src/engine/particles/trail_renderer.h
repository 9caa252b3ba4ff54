#pragma once

#include <deque>

#include "engine/anim/curve.h"
#include "engine/particles/gradient.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"

namespace tarvo {

/// A ribbon that faces the camera and follows where its node has been. Curve, colours and texture run from
/// the node (0, the picture's left) to the tail (1). It starts afresh each time it is enabled.
class TrailRenderer : public Renderer {
 public:
  void Describe(Fields& fields) override;

  /// Forgets the way so far: for a node that jumps to another place.
  void Clear() { points.clear(); }
  int PointCount() const { return static_cast<int>(points.size()); }

  Bounds LocalBounds() const override;
  void Draw(DrawList& list) override;

  float Lifetime = 0.5f;  ///< Of each point, in seconds of scaled time.
  bool Emitting = true;
  float Width = 1;  ///< In the node's units.
  Curve WidthAlongTrail = Curve::Linear(0, 1, 1, 0);
  Gradient ColorAlongTrail;
  std::shared_ptr<tarvo::Sprite> Sprite;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  std::shared_ptr<Material> DefaultMaterial() const override { return Material::Default("sprite"); }

 private:
  struct Point {
    Vec3 Position;  // In the world.
    float Age;
  };

  void Tick();

  std::deque<Point> points;  // The newest first.
};

}  // namespace tarvo
