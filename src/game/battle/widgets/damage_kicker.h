#pragma once

#include "engine/scene/behaviour.h"

namespace tarvo {

class Font;
class Label;

/// A number that floats up from a character who was hit or healed. It lives for one animation.
class DamageKicker : public Component {
 public:
  static constexpr std::string_view ANIM_DAMAGE_TRIGGER_HEAL = "Heal";
  static constexpr std::string_view ANIM_DAMAGE_TRIGGER_LOW = "Light";
  static constexpr std::string_view ANIM_DAMAGE_TRIGGER_MED = "Medium";
  static constexpr std::string_view ANIM_DAMAGE_TRIGGER_HIGH = "Heavy";

  /// The trigger for a change of that signed fraction of full health.
  static std::string_view TriggerFor(float dmgPercent);

  void Describe(Fields& fields) override;
  /// The amount is in shown points.
  void Setup(int dmgAmount, float dmgPercent, bool isHomePlayer);

 private:
  void OnCreate() override;
  void EndAnimation(int /*state*/, int /*tag*/) { GetNode().Destroy(); }

  Handle<Label> dmgText;
  std::shared_ptr<Font> fontRed;
  std::shared_ptr<Font> fontGreen;
};

}  // namespace tarvo
