/*
 * Plays the logos inside the screen's own set-up, with Init counting the time of each one frame by
 * frame. A tap arrives between those frames, and OnPointerClick cuts the current logo short
 * through a flag that the loop reads. OnStart then announces completion, removes the audio
 * listener that Init added and closes the screen.
 */
#include "game/app/boot/splash_screen.h"

#include "engine/audio/audio_emitter.h"
#include "game/backend/analytics/tarvo_event.h"
#include "game/content/audio/audio_manager.h"

namespace tarvo {
namespace {

const RegisterComponent<SplashScreen> REGISTRATION("SplashScreen");

}  // namespace

void SplashScreen::SplashLogo::Describe(Fields& fields) {
  fields.Optional("Picture", Picture);
  fields.Optional("VisibleTime", VisibleTime);
  fields.Optional("EnableSkipAfter", EnableSkipAfter);
}

void SplashScreen::Describe(Fields& fields) {
  TarvoScreen::Describe(fields);
  fields.Optional("SplashLogos", SplashLogos);
}

Routine SplashScreen::Init(ScreenOptions) {
  AudioManager::instance()->AddListener();
  SetInteractable(true);  // Unlike other screens, it wants taps during its set-up.
  for (const SplashLogo& logo : SplashLogos) {
    // Cleared for each logo, or one tap would skip all that follow.
    SkipCurrentLogo = false;
    CurrentElapsedTime = 0;
    CurrentLogo = &logo;
    if (logo.Picture) logo.Picture->SetActive(true);
    onFullyVisible();
    while (!SkipCurrentLogo && CurrentElapsedTime < logo.VisibleTime) {
      co_await NextFrame();
      CurrentElapsedTime += Time::DeltaTime();
    }
  }
  isComplete = true;
}

void SplashScreen::OnPointerClick(PointerEvent&) {
  // With an EnableSkipAfter of 0.5, a tap at 0.4 seconds is ignored and one at 0.6 ends the logo.
  SkipCurrentLogo = CurrentLogo && CurrentLogo->EnableSkipAfter < CurrentElapsedTime;
}

void SplashScreen::OnStart() {
  onComplete();
  AudioManager::instance()->RemoveListener();
  TarvoEvent::instance()->LogGotToSplashScreen();
  TarvoScreen::OnStart();
  if (auto* sound = Get<AudioEmitter>()) sound->Stop();
  Exit();
}

}  // namespace tarvo
