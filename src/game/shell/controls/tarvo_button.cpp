/*
 * Adds a sound, fading and a few effects chosen by type to the plain button. `OnCreate` settles
 * the type and the first look, and `Start` ties the sound and the effects to the click. `Update`
 * compares the interactable state with the last one seen and redraws only on a change. Each redraw
 * starts from alpha values recorded once.
 */
#include "game/shell/controls/tarvo_button.h"

#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "game/shell/controls/ui_sound.h"
#include "game/shell/resource_names.h"
#include "game/shell/screens/android_back_functionality.h"

namespace tarvo {
namespace {

const RegisterComponent<TarvoButton> REGISTRATION("TarvoButton");
const RegisterStandIn ALL_BUTTONS("Button", "TarvoButton");

/// How the shared parts, which know nothing of the game, mark the buttons that lead back.
constexpr std::string_view BACK_TAG = "Back";

}  // namespace

TarvoButton::TarvoButton() {
  // The fading is done by `UpdateInteractableVisualState` instead.
  dimsWhenDisabled = false;
}

void TarvoButton::Describe(Fields& fields) {
  Button::Describe(fields);
  fields.Optional("AudioEventRef", AudioEventRef);
  fields.Optional("buttonType", buttonType);
  fields.Optional("objectToClose", objectToClose);
  fields.Optional("ImageOn", imageOn);
  fields.Optional("ImageOff", imageOff);
}

void TarvoButton::OnCreate() {
  Button::OnCreate();
  if (GetNode().Tag() == BACK_TAG) {
    // Only `Normal` gives way to the tag, so a type chosen on purpose keeps its sound. The back
    // functionality is added in either case.
    if (buttonType == ButtonType::Normal) buttonType = ButtonType::Back;
    GetNode().GetOrAdd<AndroidBackFunctionality>();
  }
  lastInteractableState = IsInteractable();
  // Called even when nothing has changed, because the first call records the alpha values before
  // any fading here.
  UpdateInteractableVisualState(lastInteractableState);
}

void TarvoButton::Start() {
  onClick.Subscribe(this, &TarvoButton::PlaySound);
  onClick.Subscribe(this, &TarvoButton::OnButtonClicked);
}

void TarvoButton::Update() {
  if (IsInteractable() == lastInteractableState) return;
  lastInteractableState = IsInteractable();
  UpdateInteractableVisualState(lastInteractableState);
}

void TarvoButton::UpdateInteractableVisualState(bool state) {
  constexpr float DIMMED = 0.5f;
  const auto graphics = GetNode().GetAllInChildren<Graphic>();
  // Recorded only once: values read again from a faded button would fade it further, from 0.8 to
  // 0.4 and then to 0.2.
  if (!graphicAlphaValues) {
    graphicAlphaValues.emplace();
    for (Graphic* graphic : graphics) {
      graphicAlphaValues->emplace_back(graphic, graphic->Alpha());
    }
  }
  for (Graphic* graphic : graphics) {
    graphic->SetAlpha(BaseAlphaOf(*graphic) * (state ? 1 : DIMMED));
  }
}

float TarvoButton::BaseAlphaOf(const Graphic& graphic) const {
  for (const auto& [recorded, alpha] : *graphicAlphaValues) {
    if (recorded == &graphic) return alpha;
  }
  // A graphic added after the recording counts as opaque, so it is set to 1 or 0.5.
  return 1;
}

std::string_view TarvoButton::ClickSound() const {
  if (!AudioEventRef.empty()) return AudioEventRef;
  switch (buttonType) {
    case ButtonType::Back:
    case ButtonType::Close:
      return ResourceConstants::AUDIO_BUTTONPRESS_BACK;
    case ButtonType::Start:
      return ResourceConstants::AUDIO_BUTTONPRESS_START;
    case ButtonType::Buy:
      return ResourceConstants::AUDIO_REWARD_GENERIC;
    case ButtonType::FightStart:
      return ResourceConstants::AUDIO_BUTTONPRESS_FIGHTSTART;
    // `Normal`, `Icon` and `Toggle` share this sound.
    default:
      return ResourceConstants::AUDIO_BUTTONPRESS_GENERIC;
  }
}

void TarvoButton::PlaySound() {
  UISound::Play(ClickSound());
}

void TarvoButton::OnButtonClicked() {
  EventSystem::Current().SetSelected(nullptr);
  if (buttonType == ButtonType::Toggle) UpdateToggle(!IsToggledOn);
  if (buttonType != ButtonType::Close) return;
  // With no object set, the button's parent is hidden, and the button with it. A button without a
  // parent hides nothing.
  if (Node* closed = objectToClose ? objectToClose.Get() : GetNode().Parent()) closed->SetActive(false);
}

void TarvoButton::UpdateToggle(bool isOn) {
  IsToggledOn = isOn;
  // The state is kept even without images; they are swapped only as a pair.
  if (!imageOn || !imageOff) return;
  imageOn->SetEnabled(isOn);
  imageOff->SetEnabled(!isOn);
}

}  // namespace tarvo
