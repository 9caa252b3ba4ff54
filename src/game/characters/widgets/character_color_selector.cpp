/*
 * Keeps a swatch's selected and locked flags in step with their overlays. UnlockWithAnimation only
 * fires the trigger; the flag and the overlay change later, when the callback component subscribed
 * to in OnCreate reports a state exit and FinishUnlock runs.
 */
#include "game/characters/widgets/character_color_selector.h"

#include "engine/anim/animator.h"
#include "engine/ui/image.h"
#include "game/shell/controls/tarvo_button.h"
#include "game/shell/transitions/generic_animation_callback.h"

namespace tarvo {
namespace {

const RegisterComponent<CharacterColorSelector> REGISTRATION("CharacterColorSelector");

constexpr const char* PRESSED_TRIGGER = "Pressed";
constexpr const char* UNLOCK_TRIGGER = "PlayUnlock";

}  // namespace

void CharacterColorSelector::Describe(Fields& fields) {
  fields.Required("selectedOverlay", selectedOverlay);
  fields.Required("lockOverlay", lockOverlay);
  fields.Required("button", button);
}

void CharacterColorSelector::OnCreate() {
  // GetOrAdd lets the swatch work whether or not its node already carries the callback component.
  GetNode().GetOrAdd<GenericAnimationCallback>().onStateExit.Subscribe(this,
                                                                       &CharacterColorSelector::FinishUnlock);
}

void CharacterColorSelector::SetColor(std::string_view hexColor, int index) {
  button->Get<Image>()->SetColor(Color::Parse(hexColor).value_or(Color::White()));
  ColorIndex = index;
}

void CharacterColorSelector::SetSelected(bool value) {
  isSelected = value;
  // Only selecting plays the press; deselecting just removes the overlay.
  if (value) Get<Animator>()->SetTrigger(PRESSED_TRIGGER);
  selectedOverlay->SetEnabled(value);
}

void CharacterColorSelector::SetLocked(bool value) {
  isLocked = value;
  lockOverlay->SetEnabled(value);
}

void CharacterColorSelector::UnlockWithAnimation() {
  Get<Animator>()->SetTrigger(UNLOCK_TRIGGER);
}

}  // namespace tarvo
