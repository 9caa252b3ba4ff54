#include "game/app/settings/alternate_sprite_from_option.h"

#include <algorithm>

#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "game/backend/player/game_options.h"

namespace tarvo {
namespace {

const RegisterComponent<AlternateColorBlindSprite> REGISTRATION("AlternateColorBlindSprite");

}  // namespace

void AlternateSpriteFromOption::Describe(Fields& fields) {
  fields.Optional("alternateSprite", alternateSprite);
  fields.Optional("image", image);
}

void AlternateSpriteFromOption::OnEnable() {
  if (!image) image = Get<Image>();
  if (image && !cachedDefaultSprite) cachedDefaultSprite = image->GetSprite();
  UpdateSprite();
}

void AlternateSpriteFromOption::UpdateSprite() {
  if (!image || alternateSprite.empty()) return;
  const int index = std::clamp(GetOption() - 1, 0, static_cast<int>(alternateSprite.size()) - 1);
  image->SetSprite(GetOption() == GetDefaultValue() ? cachedDefaultSprite : alternateSprite[index]);
}

void AlternateColorBlindSprite::OnEnable() {
  AlternateSpriteFromOption::OnEnable();
  GameOptions::instance()->OnColorBlindModeChanged.Subscribe(this, [this] { UpdateSprite(); });
}

void AlternateColorBlindSprite::OnDisable() {
  if (GameOptions::exists()) GameOptions::instance()->OnColorBlindModeChanged.Unsubscribe(this);
}

int AlternateColorBlindSprite::GetOption() const {
  return static_cast<int>(GameOptions::instance()->ColorBlindMode());
}

}  // namespace tarvo
