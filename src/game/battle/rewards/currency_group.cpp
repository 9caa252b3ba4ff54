/*
 * Counts a balance on screen from a start to an end value over `animationTime` seconds.
 * `Configure` sets the values and picture and shows the start; `PlayAnimation` then arms the
 * count, which `Update` advances each frame until it shows the end value and runs the callback.
 */
#include "game/battle/rewards/currency_group.h"

#include "core/progression/backend_keys.h"
#include "engine/anim/animator.h"
#include "engine/render/sprite.h"
#include "engine/text/label.h"
#include "engine/ui/image.h"

namespace tarvo {
namespace {

const RegisterComponent<CurrencyGroup> REGISTRATION("CurrencyGroup");

constexpr const char* ANIMATE_CURRENCY_BACK_TRIGGER = "AnimateCurrencyBack";
constexpr const char* ANIMATE_CURRENCY_TEXT_TRIGGER = "AnimateCurrencyText";
constexpr const char* STOP_ANIMATION_TRIGGER = "AnimationStop";

}  // namespace

void CurrencyGroup::Describe(Fields& fields) {
  fields.Required("AmountText", amountText);
  fields.Required("CurrencyImage", currencyImage);
  fields.Required("HardCurrencySprite", hardCurrencySprite);
  fields.Required("SoftCurrencySprite", softCurrencySprite);
  fields.Required("GroupAnimator", groupAnimator);
  fields.Optional("AnimationTime", animationTime);
}

void CurrencyGroup::Configure(std::string_view currency, int start, int end) {
  if (std::exchange(animating, false)) groupAnimator->SetBool(STOP_ANIMATION_TRIGGER, true);
  startValue = start;
  endValue = end;
  Show(start);
  if (currency == tarvocore::HardCurrencyPlayFabKey) currencyImage->SetSprite(hardCurrencySprite);
  if (currency == tarvocore::SoftCurrencyPlayFabKey) currencyImage->SetSprite(softCurrencySprite);
}

void CurrencyGroup::PlayAnimation(std::function<void()> onFinish) {
  // Guards the division in `Update`, which would fail on a zero time and run backwards on a
  // negative one.
  if (animationTime <= 0) animationTime = 1;
  Show(startValue);
  animationProgress = 0;
  onAnimationFinish = std::move(onFinish);
  // The stop flag stays set after a count ends, so it has to be lowered before the triggers are
  // raised.
  groupAnimator->SetBool(STOP_ANIMATION_TRIGGER, false);
  groupAnimator->SetTrigger(ANIMATE_CURRENCY_BACK_TRIGGER);
  groupAnimator->SetTrigger(ANIMATE_CURRENCY_TEXT_TRIGGER);
  animating = true;
}

void CurrencyGroup::Update() {
  if (!animating) return;
  animationProgress += Time::DeltaTime() / animationTime;
  if (animationProgress < 1) {
    // From 100 to 250 at progress 0.5 this shows 100 + 75 = 175.
    return Show(startValue + static_cast<int>(std::floor((endValue - startValue) * animationProgress)));
  }

  animating = false;
  groupAnimator->SetBool(STOP_ANIMATION_TRIGGER, true);
  Show(endValue);
  // The member is emptied before the call, so a callback that starts another count can store its
  // own.
  if (const auto callback = std::exchange(onAnimationFinish, {})) callback();
}

void CurrencyGroup::Show(int value) {
  amountText->SetText(std::to_string(value));
}

}  // namespace tarvo
