/*
 * Scales the texture to one frame, then moves its offset from frame to frame with the elapsed
 * time.
 */
#include "game/battle/rendering/animate_sprite_sheet.h"

#include "engine/render/renderer.h"

namespace tarvo {

const RegisterComponent<AnimateSpriteSheet> REGISTRATION("AnimateSpriteSheet");

void AnimateSpriteSheet::Describe(Fields& fields) {
  fields.Optional("uTile", uTile);
  fields.Optional("vTile", vTile);
  fields.Optional("fps", fps);
}

void AnimateSpriteSheet::Start() {
  auto* renderer = Get<Renderer>();
  if (uTile <= 0 || vTile <= 0 || !renderer) return;
  mat = renderer->MaterialInstance();
  mat->SetTextureScale(Material::MAIN_TEXTURE, FrameSize());
}

void AnimateSpriteSheet::Update() {
  if (!mat) return;
  const int frame = static_cast<int>(std::fmod(Time::Elapsed() * fps, uTile * vTile));
  // Rows are flipped because v grows upwards. With 4 by 2 tiles, frame 5 is cell (1, 0), at offset
  // (0.25, 0).
  const Vec2 cell(frame % uTile, vTile - 1 - frame / uTile);
  mat->SetTextureOffset(Material::MAIN_TEXTURE, cell * FrameSize());
}

}  // namespace tarvo
