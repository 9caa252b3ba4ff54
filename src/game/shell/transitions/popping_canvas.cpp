/*
 * Takes a node through three poses on a timetable that is fixed in advance. Init stores the poses,
 * and Schedule turns the lengths into absolute game times. Update then compares the clock with
 * those times to pick the phase, so ShowTime and GapTime must be set before Init.
 */
#include "game/shell/transitions/popping_canvas.h"

namespace tarvo {
namespace {

const RegisterComponent<PoppingCanvas> REGISTRATION("PoppingCanvas");

}  // namespace

void PoppingCanvas::Describe(Fields& fields) {
  fields.Optional("IntroScaleCurve", introScaleCurve);
  fields.Optional("OutroScaleCurve", outroScaleCurve);
  fields.Optional("ShowTime", ShowTime);
  fields.Optional("GapTime", GapTime);
}

void PoppingCanvas::Init(Vec3 introPos, float introScale, Vec3 showPos, float showScale, Vec3 outroPos,
                         float outroScale) {
  intro = {introPos, introScale};
  show = {showPos, showScale};
  outro = {outroPos, outroScale};
  // A curve with fewer than two keys gives its phase no length, so Update skips it and never
  // divides by zero.
  const auto lengthOf = [](const Curve& curve) { return curve.Keys.size() < 2 ? 0 : curve.EndTime(); };
  Schedule(lengthOf(introScaleCurve), lengthOf(outroScaleCurve), GapTime);
}

void PoppingCanvas::Init(Vec3 showPos, float showScale) {
  intro = show = outro = {showPos, showScale};
  Schedule(0, 0, 0);
}

void PoppingCanvas::Schedule(float introLength, float outroLength, float gap) {
  timeStart = Time::Elapsed();
  // A start at 10 with lengths 0.3, 1, 0.2 and a gap of 0.2 gives 10.3, 11.3, 11.5 and 11.7.
  timeIntro = *timeStart + introLength;
  timeShow = timeIntro + ShowTime;
  timeOutro = timeShow + outroLength;
  timeEnd = timeOutro + gap;
  Apply(intro);
}

void PoppingCanvas::Update() {
  if (!timeStart) return;
  const double now = Time::Elapsed();
  if (now < timeIntro) {
    Blend(intro, show, (now - *timeStart) / (timeIntro - *timeStart), introScaleCurve);
  } else if (now < timeShow) {
    // Emptied before it runs, so an action that it sets itself is kept.
    if (const auto action = std::exchange(OnStayStart, nullptr)) action();
    Apply(show);
  } else if (now < timeOutro) {
    Blend(show, outro, (now - timeShow) / (timeOutro - timeShow), outroScaleCurve);
  } else if (const auto action = std::exchange(OnAnimationEnd, nullptr)) {
    // Runs once the outro is over, without waiting for the gap.
    action();
  }
}

void PoppingCanvas::Blend(const Pose& from, const Pose& to, float share, const Curve& ease) {
  const float eased = ease.Evaluate(share);
  Apply({LerpUnclamped(from.Position, to.Position, eased), LerpUnclamped(from.Scale, to.Scale, eased)});
}

void PoppingCanvas::Apply(const Pose& pose) {
  GetNode().SetLocalPosition(pose.Position);
  GetNode().SetLocalScale(Vec3(pose.Scale));
}

}  // namespace tarvo
