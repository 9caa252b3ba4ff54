/*
 * Shows a character's icon and counts a label up to the number of fragments won. `Configure` must
 * come before `PlayAnimation`, since the count takes its goal and speed from the stored number.
 */
#include "game/battle/rewards/fragment_reward.h"

#include "engine/anim/animator.h"
#include "engine/text/label.h"
#include "engine/ui/image.h"
#include "game/battle/character/character_loader.h"

namespace tarvo {

const RegisterComponent<FragmentReward> REGISTRATION("FragmentReward");

void FragmentReward::Describe(Fields& fields) {
  fields.Required("FragmentAnimator", fragmentAnimator);
  fields.Required("CharacterSprite", characterSprite);
  fields.Required("NumberText", numberText);
  fields.Optional("TimeToShowNumbers", timeToShowNumbers);
}

void FragmentReward::Configure(const std::string& charId, int fragments) {
  numberText->SetText("");
  numFragments = fragments;
  // Hidden until the icon arrives, so a reused card doesn't show the previous character.
  characterSprite->SetEnabled(false);
  const auto show = [this](std::shared_ptr<Sprite> icon) {
    characterSprite->SetSprite(std::move(icon));
    characterSprite->SetEnabled(true);
  };
  CharacterLoader::LoadIcon(charId, IconType::ShopFragments, WhileAlive(this, show));
}

void FragmentReward::PlayAnimation(std::function<void()> onAnimationEndCallback) {
  StartRoutine(Count(std::move(onAnimationEndCallback)));
}

Routine FragmentReward::Count(std::function<void()> onEnd) {
  const float speed = numFragments / (timeToShowNumbers > 0 ? timeToShowNumbers : 1);
  float value = 0;
  for (int count = 0; count < numFragments;) {
    value += Time::DeltaTime() * speed;
    // With 10 fragments over 2 seconds the speed is 5, so after 0.5 seconds 2.5 rounds to 3. The
    // minimum keeps a long frame from overshooting.
    const int reached = std::min(static_cast<int>(std::lround(value)), numFragments);
    // The animator is triggered only when the visible number changes.
    if (std::exchange(count, reached) != reached) {
      numberText->SetText(std::to_string(count));
      fragmentAnimator->SetTrigger("TriggerNumber");
    }
    co_await NextFrame();
  }
  // With no fragments the loop is skipped and this runs at once.
  if (onEnd) onEnd();
}

}  // namespace tarvo
