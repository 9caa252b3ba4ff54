#pragma once

#include <functional>
#include <optional>

#include "engine/anim/curve.h"
#include "engine/scene/behaviour.h"

namespace tarvo {

/// Pops its node in, holds it and pops it out. Nothing moves before `Init`.
class PoppingCanvas : public Component {
 public:
  void Describe(Fields& fields) override;

  void Init(Vec3 introPos, float introScale, Vec3 showPos, float showScale, Vec3 outroPos, float outroScale);
  /// Only holds the node, for `ShowTime`.
  void Init(Vec3 showPos, float showScale);
  /// The game time at which this element and the gap after it are over.
  double GetTimeEnd() const { return timeEnd; }

  /// Each of the two runs once.
  std::function<void()> OnStayStart;
  std::function<void()> OnAnimationEnd;
  float ShowTime = 1;
  float GapTime = 0.2f;

 protected:
  void Update() override;

 private:
  struct Pose {
    Vec3 Position{0};
    float Scale = 1;
  };

  void Schedule(float introLength, float outroLength, float gap);
  void Blend(const Pose& from, const Pose& to, float share, const Curve& ease);
  void Apply(const Pose& pose);

  Curve introScaleCurve;
  Curve outroScaleCurve;
  Pose intro;
  Pose show;
  Pose outro;
  std::optional<double> timeStart;
  double timeIntro = 0;
  double timeShow = 0;
  double timeOutro = 0;
  double timeEnd = 0;
};

}  // namespace tarvo
