#pragma once

#include <memory>

#include "engine/assets/asset.h"
#include "engine/render/sprite.h"

namespace tarvo {

/// Offers a sprite under another name: a request for a sprite falls back to one of these.
class EmbeddedSpriteAsset : public Asset {
 public:
  static constexpr std::string_view KIND = "embedded_sprite";

  void Describe(Fields& fields) { fields.Required("sprite", sprite); }
  const std::shared_ptr<tarvo::Sprite>& Sprite() const { return sprite; }

 private:
  std::shared_ptr<tarvo::Sprite> sprite;
};

}  // namespace tarvo
