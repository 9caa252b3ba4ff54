/*
 * Fills one banner from a promotion record and a picture. Setup keeps a copy of the record, and
 * UpdateTranslations writes the texts from that copy, so they can be renewed without handing the
 * promotion over again.
 */
#include "game/home/promo/home_promo_component.h"

#include "engine/text/label.h"
#include "engine/ui/image.h"
#include "game/shell/screens/ui_manager.h"

namespace tarvo {

const RegisterComponent<HomePromoPagerDot> DOT("HomePromoPagerDot");
const RegisterComponent<HomePromoComponent> PAGE("HomePromoComponent");

void HomePromoComponent::Describe(Fields& fields) {
  SimpleSwipeComponent::Describe(fields);
  fields.Required("PromoImage", PromoImage);
  fields.Required("NameText", NameText);
  fields.Required("TypeText", TypeText);
  fields.Required("LabelText", LabelText);
}

void HomePromoComponent::Setup(const tarvocore::PromoEvent& promo, std::shared_ptr<Sprite> picture) {
  promoEvent = promo;
  PromoImage->SetSprite(std::move(picture));
  UpdateTranslations();
  Setup();
}

void HomePromoComponent::UpdateTranslations() {
  // Before Setup there is no record, and the labels stay as they are.
  if (!promoEvent) return;
  NameText->SetText(UIManager::TranslateTerm(promoEvent->Name));
  TypeText->SetText(UIManager::TranslateTerm(promoEvent->Label2));
  // Unlike the other two texts, this one is shown as it stands, without translation.
  LabelText->SetText(promoEvent->Label1);
}

}  // namespace tarvo
