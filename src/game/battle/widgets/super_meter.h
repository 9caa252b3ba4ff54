#pragma once

#include "core/rules/gem_color_code.h"
#include "engine/anim/curve.h"
#include "engine/scene/behaviour.h"

namespace tarvo {

class Image;

/// The bar beside a portrait that shows the super's charge, in the super's colour. Near full it glows, also
/// while the game's time stands still.
class SuperMeter : public Component {
 public:
  void Describe(Fields& fields) override;

  float FillAmount() const;
  void SetFillAmount(float value);
  /// White for a super of all colours.
  void SetColor(tarvocore::GemColorCode colorCode);

 private:
  void OnEnable() override;
  void Update() override;

  Handle<Image> superMeterImage;
  Handle<Image> superMeterGlow;
  /// The fill from which the glow shows.
  float transitionPercentage = 1;
  float cycleTime = 1;
  /// Over the pulse, which runs from 0 to 0.5 and back: how much of the bar's colour the glow has.
  Curve colorCurve;
  Curve opacityCurve;
  float glowTime = 0;
};

}  // namespace tarvo
