#include "game/shell/controls/button_toggler.h"

#include "engine/render/sprite.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/image.h"

namespace tarvo {
namespace {

const RegisterComponent<ButtonToggler> REGISTRATION("ButtonToggler");

}  // namespace

void ButtonToggler::Describe(Fields& fields) {
  fields.Optional("spriteOnSelect", spriteOnSelect);
  fields.Optional("colorOnSelect", colorOnSelect);
  fields.Handler("SetSelected", &ButtonToggler::SetSelected);
}

Image* ButtonToggler::GetImage() const {
  return Get<Image>();
}

Button* ButtonToggler::GetButton() const {
  return Get<Button>();
}

void ButtonToggler::SetIsSelected(bool value) {
  isSelected = value;
  SetSelected(value);
}

void ButtonToggler::SetSelected(bool state) {
  Image* image = GetImage();
  if (!image) return;
  if (!normal) normal = {image->GetSprite(), image->GetColor()};
  image->SetSprite(state && spriteOnSelect ? spriteOnSelect : normal->Picture);
  image->SetColor(state && colorOnSelect != Color::Clear() ? colorOnSelect : normal->Tint);
}

}  // namespace tarvo
