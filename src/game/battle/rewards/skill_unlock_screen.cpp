/*
 * Shows one skill, given by its id, and closes by itself. Init resets the timing state, fills the
 * frame and the rarity effects through ShowSkill and starts the animator; OnUpdate then watches
 * for the end. FinishAndClose is the shared way out, for the timer and for the scene's handler.
 */
#include "game/battle/rewards/skill_unlock_screen.h"

#include "base/log.h"
#include "core/data/character_database.h"
#include "core/progression/reward.h"
#include "engine/anim/animator.h"
#include "game/backend/game_data.h"
#include "game/battle/effects/particles_by_rarity.h"
#include "game/battle/widgets/skill_frame.h"

namespace tarvo {

const RegisterComponent<SkillUnlockScreen> REGISTRATION("SkillUnlockScreen");

void SkillUnlockScreen::Describe(Fields& fields) {
  TarvoScreen::Describe(fields);
  fields.Required("UnlockedSkillFrame", unlockedSkillFrame);
  fields.Optional("NoAnimatorScreenTime", noAnimatorScreenTime);
  fields.Optional("ScreenAnimator", screenAnimator);
  fields.Optional("RarityVFX", rarityVFX);
  fields.Handler("FinishAndClose", &SkillUnlockScreen::FinishAndClose);
}

Routine SkillUnlockScreen::Init(ScreenOptions options) {
  currentVisibleTime = 0;
  animationFinished = false;
  if (const auto* skillId = options.Find<std::string>(0)) {
    ShowSkill(*skillId);
  } else {
    Log::Error("SkillUnlockScreen: Missing configuration parameters");
  }
  if (!screenAnimator) screenAnimator = Get<Animator>();
  if (screenAnimator) screenAnimator->SetTrigger("Start");
  co_await NextFrame();
}

void SkillUnlockScreen::ShowSkill(const std::string& skillId) {
  const auto* skill = GameData::CharacterDB().GetAbility(skillId);
  // An unknown id leaves the frame as it is, and the screen still closes in the usual way.
  if (!skill) return;
  unlockedSkillFrame->Configure(*skill, tarvocore::Reward::GetCharacterIdFromSkillReward(skillId), 0,
                                {.UseRarityLabelColor = true});
  for (const auto& effects : rarityVFX) {
    effects->SelectRarity(skill->Rarity);
  }
}

void SkillUnlockScreen::OnUpdate() {
  if (animationFinished) return;
  currentVisibleTime += Time::DeltaTime();
  // With an animator, its current state has to reach the end; noAnimatorScreenTime counts only
  // when neither the field nor this node supplies one.
  if (screenAnimator ? screenAnimator->CurrentState().NormalizedTime >= 1
                     : currentVisibleTime >= noAnimatorScreenTime) {
    FinishAndClose();
  }
}

void SkillUnlockScreen::FinishAndClose() {
  // Stops OnUpdate from calling Exit again in later frames.
  animationFinished = true;
  Exit();
}

}  // namespace tarvo
