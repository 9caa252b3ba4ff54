#pragma once

#include "engine/render/renderer.h"
#include "engine/render/sprite.h"

namespace tarvo {

/// Draws a sprite in the XY plane of its node, around the sprite's pivot. Sprites of one atlas are drawn
/// together.
class SpriteRenderer : public Renderer {
 public:
  static constexpr float CANVAS_UNITS_PER_UNIT = 100;

  void Describe(Fields& fields) override;
  Bounds LocalBounds() const override;
  void Draw(DrawList& list) override;

  std::shared_ptr<tarvo::Sprite> Sprite;
  tarvo::Color Color;
  /// In the node's units; when zero, the sprite's own size over `CANVAS_UNITS_PER_UNIT`.
  Vec2 Size{0};

 protected:
  std::shared_ptr<Material> DefaultMaterial() const override { return Material::Default("sprite"); }

 private:
  Rect Area() const;
};

}  // namespace tarvo
