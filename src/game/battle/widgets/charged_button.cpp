/*
 * Runs a skill button that fills with charge and fires its skill on release. Init sets the
 * colours, sounds and icon and empties the button; UpdateCharge then animates the fill through
 * AnimateFill, which refreshes the look at its end. The pointer methods share IsPressed, so a
 * release counts only after an accepted press that has not left the button.
 */
#include "game/battle/widgets/charged_button.h"

#include "engine/anim/animator.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/battle/character/character_loader.h"
#include "game/battle/definitions/affinity_definition.h"
#include "game/battle/director/battle_manager.h"
#include "game/battle/effects/vfx_manager.h"
#include "game/content/audio/audio_manager.h"

namespace tarvo {
namespace {

const RegisterComponent<ChargedButton> REGISTRATION("ChargedButton");

}  // namespace

void ChargedButton::Describe(Fields& fields) {
  fields.Required("fillImage", fillImage);
  fields.Required("fillBgImage", fillBgImage);
  fields.Required("shadowImage", shadowImage);
  fields.Required("outerRingImage", outerRingImage);
  fields.Required("iconImage", iconImage);
  fields.Required("iconMaskedImage", iconMaskedImage);
  fields.Required("activeStateObjects", activeStateObjects);
  fields.Required("buttonAnimation", buttonAnimation);
  fields.Optional("fillRingColorMasked", fillRingColorMasked);
  fields.Optional("hitRadius", hitRadius);
  fields.Optional("key", key);
}

void ChargedButton::OnCreate() {
  if (key != Key::None) EventSystem::Current().WatchKey(key, *this);
}

void ChargedButton::Init(float fullCharge, Color color, tarvocore::GemColorCode colorCode,
                         const std::string& rootId, tarvocore::SkillID skillNumber) {
  skillID = skillNumber;
  // Has to be set before ShowFill, which works out the charge from it.
  maxCharge = fullCharge;
  ColorCode = colorCode;
  if (skillID == tarvocore::SkillID::SkillSuper) {
    buttonFilledSound = "event:/UI/UI_SuperMoveAvailable";
    buttonChargingSound = "event:/UI/UI_ChargeMove_Super";
    // The rings are picked by index, so their order in the list must follow the values of
    // GemColorCode.
    for (int i = 0; i < std::ssize(fillRingColorMasked); ++i)
      fillRingColorMasked[i]->SetActive(i == static_cast<int>(colorCode));
  }

  for (Image* image : activeStateObjects->GetAllInChildren<Image>(Search::IncludeInactive))
    image->SetColor(color);
  // Resets isCharged as well, so that UpdateInteractState can tell when the look next has to
  // change.
  ShowChargedLook(false);
  fillBgImage->SetColor(color.WithAlpha(fillBgImage->Alpha()));
  fillImage->SetColor(color);
  CharacterLoader::LoadSkillIcon(rootId, static_cast<int>(skillID),
                                 WhileAlive(this, [this](std::shared_ptr<Sprite> icon) {
                                   iconImage->SetSprite(icon);
                                   iconMaskedImage->SetSprite(icon);
                                 }));
  ShowFill(0);
  UpdateInteractState();
}

void ChargedButton::UpdateCharge(float newCharge, float animTime) {
  // The running animation is stopped even when the new charge is then ignored because the button
  // is inactive or has no maximum.
  animationRoutine.Stop();
  if (!IsActiveAndEnabled() || maxCharge <= 0) return;
  animationRoutine = StartRoutine(AnimateFill(charge / maxCharge, Clamp01(newCharge / maxCharge), animTime));
}

void ChargedButton::ShowFill(float amount) {
  // The charge follows the fill on show, so an animation that is cut short leaves the next one to
  // start from there, without a jump.
  charge = maxCharge * amount;
  fillImage->SetFillAmount(amount);
  iconMaskedImage->SetFillAmount(amount);
}

Routine ChargedButton::AnimateFill(float from, float to, float animTime) {
  const bool isRising = from < to;
  // animTime is the time for a whole fill: from 0.25 to 0.75 with an animTime of 2 takes one
  // second. If nothing changes the duration is 0, and the loop with its division is skipped.
  const float duration = std::abs(to - from) * animTime;
  for (float elapsed = 0; elapsed < duration;) {
    ShowFill(Lerp(from, to, elapsed / duration));
    elapsed += Time::DeltaTime();
    if (isRising) AudioManager::instance()->PlayOneShot(buttonChargingSound);
    co_await NextFrame();
  }
  // The loop stops short of the goal, so this lands on it exactly, before CanUseCharge is asked.
  ShowFill(to);
  if (isRising && CanUseCharge()) {
    AudioManager::instance()->PlayOneShot(buttonFilledSound);
    buttonAnimation->SetTrigger(ANIM_CHARGED_TRIGGER);
  }
  UpdateInteractState();
}

void ChargedButton::UpdateInteractState() {
  const bool charged = CanUseCharge();
  // During a cooldown a charged button keeps its charged look but is dimmed.
  const float strength = BattleManager::instance()->SkillCooldownFraction > 0 ? DISABLED_ALPHA : 1;
  shadowImage->GetNode().SetActive(charged);
  outerRingImage->GetNode().SetActive(charged);
  outerRingImage->SetAlpha(strength);
  fillImage->SetAlpha(strength);
  fillBgImage->GetNode().SetActive(!charged);
  iconImage->SetColor(Color::White().WithAlpha(charged ? strength : DISABLED_ALPHA));
  // Only a change gets through, since each call with true spawns another effect.
  if (charged != isCharged) ShowChargedLook(charged);
}

void ChargedButton::ShowChargedLook(bool show) {
  isCharged = show;
  activeStateObjects->SetActive(show);
  if (!show) return;
  const auto effect = AffinityDefinition::Instance()->GetActiveSkillVfxTemplate(static_cast<int>(ColorCode));
  if (effect)
    BattleManager::instance()->VFXManager->SpawnGenericVFX(*effect, activeStateObjects).ResetLocalTransform();
}

void ChargedButton::OnPointerDown(PointerEvent& pointer) {
  if (!CanUseCharge() || !CanvasGroup::AllowsInteraction(GetNode())) return;
  const auto point = RectOf(*this).ScreenToLocal(pointer.Position, pointer.PressCamera);
  // Narrows the button to a circle around its centre; with a hitRadius of 0 this test is left out.
  if (point && hitRadius > 0 && glm::distance(*point, RectOf(*this).LocalRect().Center()) > hitRadius) return;
  onButtonDown();
  IsPressed = true;
}

void ChargedButton::OnPointerUp(PointerEvent&) {
  if (!IsPressed || !CanUseCharge()) return;
  IsPressed = false;
  // The skill goes off here and not on the press, so the player can still cancel by sliding off.
  BattleManager::instance()->TryUseSkill(skillID, 0);
  buttonAnimation->SetTrigger(ANIM_ACTIVATE_TRIGGER);
  onButtonUp();
}

void ChargedButton::OnPointerExit(PointerEvent&) {
  if (!IsPressed) return;
  onButtonExit();
  IsPressed = false;
}

}  // namespace tarvo
