#pragma once

#include <string_view>

namespace tarvo {

/// The animations of a character. In its controller, the state that plays one is named and tagged with the
/// value's name, and so is the trigger that starts it.
enum class CharacterAnimType {
  None,
  Intro_1,
  Get_Hit_2_In,
  Victory,
  Get_Hit_2_Out,
  Get_Hit_1,
  UNUSED_1,
  Support,
  Portrait_Idle,
  Attack_1,
  Attack_2,
  Attack_3,
  Skill_1,
  Skill_2,
  Super_1,
  Idle,
  Victory_Idle,
  UNUSED_3,
  Reset,
  Idle_2,
  Idle_3,
  Super_1_Intro,
  Super_1_Outro,
  Skill_3,
  Skill_4,
  Skill_5,
  _Count,
};

namespace CharacterAnimTypeExtension {

/// An animation interrupts only those of a lower priority.
int Priority(CharacterAnimType type);
/// True for the hit reactions.
bool CanInterruptSelf(CharacterAnimType type);
/// True for the normal attacks and the skills.
bool IsComboableAttack(CharacterAnimType type);
/// True for `Skill_1` to `Skill_5`.
bool IsSkill(CharacterAnimType type);

/// Whatever the letter case; `None` for a text that names no animation.
CharacterAnimType Parse(std::string_view name);
/// The hash by which an animator reports the state of that name or tag.
int Hash(CharacterAnimType type);
/// `None` for the hash of any other text.
CharacterAnimType FromHash(int hash);

}  // namespace CharacterAnimTypeExtension

}  // namespace tarvo
