/*
 * Fills and colours the bar, shows the glow once SetFillAmount reaches the threshold, and pulses
 * the glow in Update on unscaled time.
 */
#include "game/battle/widgets/super_meter.h"

#include "engine/ui/image.h"
#include "game/battle/definitions/affinity_definition.h"

namespace tarvo {
namespace {

const RegisterComponent<SuperMeter> REGISTRATION("SuperMeter");

}  // namespace

void SuperMeter::Describe(Fields& fields) {
  fields.Required("SuperMeterImage", superMeterImage);
  fields.Required("SuperMeterGlow", superMeterGlow);
  fields.Required("TransitionPercentage", transitionPercentage);
  fields.Required("CycleTime", cycleTime);
  fields.Required("ColorCurve", colorCurve);
  fields.Required("OpacityCurve", opacityCurve);
}

float SuperMeter::FillAmount() const {
  return superMeterImage->FillAmount();
}

void SuperMeter::SetFillAmount(float value) {
  superMeterImage->SetFillAmount(value);
  superMeterGlow->GetNode().SetActive(value >= transitionPercentage);
}

void SuperMeter::SetColor(tarvocore::GemColorCode colorCode) {
  superMeterImage->SetColor(colorCode == tarvocore::GemColorCode::N
                                ? Color::White()
                                : AffinityDefinition::Instance()->AffinityColors().GetByColorCode(colorCode));
}

void SuperMeter::OnEnable() {
  // The glow starts hidden, even on a full bar, until the next SetFillAmount decides.
  glowTime = 0;
  superMeterGlow->GetNode().SetActive(false);
}

void SuperMeter::Update() {
  // Folds the cycle in the middle: with a cycleTime of 2, glowTime 0.5 gives 0.25, 1 gives 0.5 and
  // 1.5 gives 0.25 again, so the phase doesn't jump where fmod wraps. cycleTime must be above 0.
  const float phase = std::min(glowTime, cycleTime - glowTime) / cycleTime;
  superMeterGlow->SetColor(Lerp(Color::White(), superMeterImage->GetColor(), colorCurve.Evaluate(phase)));
  superMeterGlow->SetAlpha(opacityCurve.Evaluate(phase));
  glowTime = std::fmod(glowTime + Time::UnscaledDeltaTime(), cycleTime);
}

}  // namespace tarvo
