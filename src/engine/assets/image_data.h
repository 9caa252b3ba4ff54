// The packed forms of pictures, from which the renderer makes its textures and sprites.
#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/asset.h"

namespace tarvo {

/// What is known of an asset of kind "texture" without decoding its pixels. The bytes are a PNG file.
struct ImageInfo {
  static constexpr std::string_view KIND = "texture";

  int Width = 0;
  int Height = 0;
  bool Repeat = false;  ///< Tiles, rather than clamping at its edges.

  static ImageInfo Decode(const AssetData& data);
  void Describe(Fields& fields);
};

struct ImageData : ImageInfo {
  /// RGBA, top row first, alpha not premultiplied. Clear pixels carry the colour of their visible neighbours,
  /// so that filtering makes no dark fringes.
  std::vector<uint8_t> Pixels;

  /// These throw AssetError for bytes that are not a picture. Safe on any thread.
  static ImageData Decode(const AssetData& data);
  static ImageData FromPng(std::string_view bytes);
};

/// An asset of kind "sprite": a rectangle of a texture.
struct SpriteData {
  static constexpr std::string_view KIND = "sprite";

  std::string Texture;    ///< The texture's name, for Resources::Require.
  glm::vec4 Rect{0};      ///< Left, top, width and height in pixels, from the texture's top left corner.
  glm::vec2 Size{0};      ///< In canvas units: the size that the source was drawn at.
  glm::vec4 Border{0};    ///< Left, bottom, right and top slicing borders in canvas units.
  glm::vec2 Pivot{0.5f};  ///< (0, 0) is the bottom left corner, (1, 1) the top right.

  static SpriteData Decode(const AssetData& data);
  std::string Encode() const;
};

}  // namespace tarvo
