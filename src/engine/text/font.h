#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/assets/typeface.h"
#include "engine/scene/maths.h"

namespace tarvo {

class Sprite;
class Texture;

/// A typeface with its atlas as a texture. Built from "NAME.typeface.json".
class TypefaceAsset : public Asset {
 public:
  static constexpr std::string_view KIND = "typeface";
  static std::shared_ptr<TypefaceAsset> Decode(const AssetData& data);

  Typeface Metrics;  ///< Its atlas has moved into the texture.
  std::shared_ptr<Texture> Atlas;
};

/// The pictures that `<sprite=N>` shows, by N. Built from "NAME.sprite_list.json".
class SpriteList : public Asset {
 public:
  static constexpr std::string_view KIND = "sprite_list";

  void Describe(Fields& fields);

  std::vector<std::shared_ptr<Sprite>> Sprites;
};

/// A way to letter: typefaces, colours, outline and shadow. Lengths are in ems. Built from "NAME.font.json".
class Font : public Asset {
 public:
  static constexpr std::string_view KIND = "font";

  void Describe(Fields& fields);

  std::shared_ptr<TypefaceAsset> Regular;
  std::shared_ptr<TypefaceAsset> Bold;  ///< For `<b>`; the regular one when there is none.
  Color Face;                           ///< Multiplied by the label's colour.
  std::optional<Color> FaceBottom;      ///< The face fades to this at the baseline.
  Color Ink = Color::Black();           ///< Of the outline and the shadow.
  float Outline = 0;
  float Shadow = 0;  ///< How far below the letters it lies.
  float Tracking = 0;
  float LineHeight = 1.2f;
  std::shared_ptr<SpriteList> Pictures;
};

}  // namespace tarvo
