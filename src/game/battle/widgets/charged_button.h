#pragma once

#include <string>
#include <vector>

#include "core/combat/skill_id.h"
#include "core/rules/gem_color_code.h"
#include "engine/input/input.h"
#include "engine/scene/behaviour.h"
#include "engine/ui/pointer_event.h"

namespace tarvo {

class Animator;
class Image;

/// The round button of a super. It fills as the super charges, lights up when it is full, and only then takes
/// a press, whose release asks for the local player's super.
class ChargedButton : public Component, public PressListener {
 public:
  static constexpr std::string_view ANIM_CHARGED_TRIGGER = "Charged";
  static constexpr std::string_view ANIM_ACTIVATE_TRIGGER = "Pressed";
  static constexpr float DEFAULT_ANIM_TIME = 1;
  static constexpr float DISABLED_ALPHA = 0.2f;

  void Describe(Fields& fields) override;

  /// `rootId` is the character's id.
  void Init(float fullCharge, Color color, tarvocore::GemColorCode colorCode, const std::string& rootId,
            tarvocore::SkillID skillNumber);
  /// `animTime` is for a fill from empty to full. A hidden button drops the update.
  void UpdateCharge(float newCharge, float animTime);
  /// The charge on show, which trails the real one.
  float Charge() const { return charge; }
  bool CanUseCharge() const { return maxCharge > 0 && charge >= maxCharge; }
  void UpdateInteractState();

  void OnPointerDown(PointerEvent& pointer) override;
  void OnPointerUp(PointerEvent& pointer) override;
  void OnPointerExit(PointerEvent& pointer) override;

  Event<> onButtonDown;
  /// The super has been asked for.
  Event<> onButtonUp;
  Event<> onButtonExit;
  tarvocore::GemColorCode ColorCode{};
  bool IsPlayer1 = false;
  bool IsPressed = false;

 private:
  void OnCreate() override;
  void Update() override { UpdateInteractState(); }
  void ShowFill(float amount);
  Routine AnimateFill(float from, float to, float animTime);
  void ShowChargedLook(bool show);

  Handle<Image> fillImage;
  Handle<Image> fillBgImage;
  Handle<Image> shadowImage;
  Handle<Image> outerRingImage;
  Handle<Image> iconImage;
  /// The icon at full strength, as far as the charge goes.
  Handle<Image> iconMaskedImage;
  Handle<Node> activeStateObjects;
  Handle<Animator> buttonAnimation;
  /// By colour code.
  std::vector<Handle<Node>> fillRingColorMasked;
  /// Presses count only this near the middle; with 0, anywhere on the rectangle.
  float hitRadius = 0;
  Key key = Key::None;

  std::string buttonFilledSound;
  std::string buttonChargingSound;
  tarvocore::SkillID skillID{};
  float charge = 0;
  float maxCharge = 0;
  bool isCharged = false;
  RoutineHandle animationRoutine;
};

}  // namespace tarvo
