/*
 * Turns decoded typeface data into a texture with its metrics, and lists the fields that fonts and
 * sprite lists are read from.
 */
#include "engine/text/font.h"

#include "engine/render/sprite.h"
#include "engine/render/texture.h"

namespace tarvo {

std::shared_ptr<TypefaceAsset> TypefaceAsset::Decode(const AssetData& data) {
  auto asset = std::make_shared<TypefaceAsset>();
  // `face` refers to the metrics inside the asset, so moving the atlas out below leaves no second
  // copy of the pixels there. `AtlasSize` stays behind, because text geometry divides by it.
  Typeface& face = asset->Metrics = Typeface::Decode(data.Bytes);
  asset->Atlas = Texture::FromPixels(face.AtlasSize.x, face.AtlasSize.y, Texture::Format::OneChannel,
                                     std::move(face.Atlas));
  return asset;
}

void SpriteList::Describe(Fields& fields) {
  fields.Required("sprites", Sprites);
}

void Font::Describe(Fields& fields) {
  fields.Required("regular", Regular);
  fields.Optional("bold", Bold);
  fields.Optional("face", Face);
  fields.Optional("faceBottom", FaceBottom);
  fields.Optional("ink", Ink);
  fields.Optional("outline", Outline);
  fields.Optional("shadow", Shadow);
  fields.Optional("tracking", Tracking);
  fields.Optional("lineHeight", LineHeight);
  fields.Optional("sprites", Pictures);
}

}  // namespace tarvo
