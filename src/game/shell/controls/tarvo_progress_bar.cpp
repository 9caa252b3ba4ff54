/*
 * Shows a fraction on an image, a slider or both, either at once or as a routine that moves it
 * frame by frame.
 */
#include "game/shell/controls/tarvo_progress_bar.h"

#include "engine/ui/controls/slider.h"
#include "engine/ui/image.h"

namespace tarvo {
namespace {

const RegisterComponent<TarvoProgressBar> REGISTRATION("TarvoProgressBar");

}  // namespace

void TarvoProgressBar::Describe(Fields& fields) {
  fields.Optional("ImageToAdjust", ImageToAdjust);
  fields.Optional("SliderToAdjust", SliderToAdjust);
}

void TarvoProgressBar::SetProgressBar(float newPercentage) {
  if (ImageToAdjust) ImageToAdjust->SetFillAmount(Clamp01(newPercentage));
  if (SliderToAdjust) SliderToAdjust->SetValue(Clamp01(newPercentage));
}

Routine TarvoProgressBar::AnimateProgressBar(float from, float to, float speed) {
  const Handle<TarvoProgressBar> self = this;  // The routine belongs to the caller, who may outlive the bar.
  // From 0.2 to 0.5 at a speed of 0.1 takes about three seconds. A speed of zero would never
  // arrive, so it skips the loop.
  for (float value = from; value < to && speed > 0; value += Time::DeltaTime() * speed) {
    SetProgressBar(value);
    co_await NextFrame();
    if (!self) co_return;
  }
  // Frame steps rarely land on `to` exactly, so it is set here.
  SetProgressBar(to);
}

}  // namespace tarvo
