#pragma once

#include "game/shell/screens/tarvo_screen.h"

namespace tarvo {

class Animator;
class ParticlesByRarity;
class SkillFrame;

/// The popup that shows a newly unlocked skill, and closes when its animation has run. Option: the skill's
/// id.
class SkillUnlockScreen : public TarvoScreen {
 public:
  void Describe(Fields& fields) override;

  void FinishAndClose();

 protected:
  Routine Init(ScreenOptions options) override;
  void OnUpdate() override;

 private:
  void ShowSkill(const std::string& skillId);

  Handle<SkillFrame> unlockedSkillFrame;
  float noAnimatorScreenTime = 2;
  Handle<Animator> screenAnimator;
  std::vector<Handle<ParticlesByRarity>> rarityVFX;

  float currentVisibleTime = 0;
  bool animationFinished = false;
};

}  // namespace tarvo
