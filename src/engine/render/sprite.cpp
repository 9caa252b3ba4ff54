/*
 * Makes sprites either from packed data, which names a texture and a rectangle of it, or from a
 * whole texture.
 */
#include "engine/render/sprite.h"

#include "engine/assets/image_data.h"
#include "engine/assets/resources.h"

namespace tarvo {

std::shared_ptr<Sprite> Sprite::Decode(const AssetData& data) {
  const SpriteData packed = SpriteData::Decode(data);
  auto sprite = std::make_shared<Sprite>();
  sprite->Texture = Resources::Require<tarvo::Texture>(packed.Texture);
  const Vec2 textureSize = sprite->Texture->Size();
  const Vec4 fractions = packed.Rect / Vec4(textureSize, textureSize);
  // The packed rectangle counts y from the top, `Uv` from the bottom: y 64 and height 32 in a
  // texture 256 high give 1 - 0.25 - 0.125 = 0.625.
  sprite->Uv = {fractions.x, 1 - fractions.y - fractions.w, fractions.z, fractions.w};
  sprite->Size = packed.Size;
  sprite->Border = packed.Border;
  sprite->Pivot = packed.Pivot;
  return sprite;
}

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<tarvo::Texture> texture) {
  auto sprite = std::make_shared<Sprite>();
  sprite->SetName(texture->Name());
  sprite->Size = texture->Size();
  sprite->Texture = std::move(texture);
  return sprite;
}

}  // namespace tarvo
