#pragma once

#include <memory>

#include "engine/render/texture.h"

namespace tarvo {

/// A rectangle of a texture, with the size it is meant to have on the canvas.
class Sprite : public Asset {
 public:
  static constexpr std::string_view KIND = "sprite";

  static std::shared_ptr<Sprite> Decode(const AssetData& data);
  /// The whole texture, one pixel to a canvas unit.
  static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<tarvo::Texture> texture);

  std::shared_ptr<tarvo::Texture> Texture;
  Rect Uv{0, 0, 1, 1};  ///< In fractions of the texture, from its bottom left corner.
  Vec2 Size{0};         ///< In canvas units.
  Vec4 Border{0};       ///< Left, bottom, right and top slicing borders in canvas units.
  Vec2 Pivot{0.5f};     ///< (0, 0) is the bottom left corner, (1, 1) the top right.

  /// Its own bytes; the texture counts apart, since sprites share one.
  std::size_t MemorySize() const { return sizeof(Sprite); }
};

}  // namespace tarvo
