#include "game/characters/unlock/character_unlock_screen.h"

#include "base/log.h"
#include "engine/anim/animator.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "game/content/characters/character_loader.h"

namespace tarvo {
namespace {

const RegisterComponent<CharacterUnlockScreen> REGISTRATION("CharacterUnlockScreen");

}  // namespace

void CharacterUnlockScreen::Describe(Fields& fields) {
  TarvoScreen::Describe(fields);
  fields.Required("CharacterImage", CharacterImage);
  fields.Optional("ScreenAnimator", ScreenAnimator);
  fields.Handler("FinishAndClose", &CharacterUnlockScreen::FinishAndClose);
}

Routine CharacterUnlockScreen::Init(ScreenOptions options) {
  CharacterImage->GetNode().SetActive(false);
  std::string id;
  if (options.IsEmpty()) {
    Log::Error("CharacterUnlockScreen: Missing configuration parameters");
  } else if (const auto* given = options.Find<std::string>(0)) {
    id = *given;
  }
  if (!ScreenAnimator) ScreenAnimator = Get<Animator>();
  animationFinished = false;
  if (id.empty()) {
    co_await NextFrame();
    co_return;
  }

  Answer<std::shared_ptr<Sprite>> portrait;
  CharacterLoader::LoadIcon(id, IconType::CharacterPortrait, portrait);
  std::shared_ptr<Sprite> icon = co_await portrait;
  CharacterImage->SetSprite(std::move(icon));
  CharacterImage->GetNode().SetActive(true);
  if (ScreenAnimator) ScreenAnimator->SetTrigger(INIT_ANIMATION_TRIGGER);
  co_await NextFrame();
}

void CharacterUnlockScreen::OnUpdate() {
  if (animationFinished) return;
  if (ScreenAnimator && ScreenAnimator->CurrentState().NormalizedTime < 1.0f) return;
  FinishAndClose();
}

void CharacterUnlockScreen::FinishAndClose() {
  if (std::exchange(animationFinished, true)) return;
  Exit();
}

}  // namespace tarvo
