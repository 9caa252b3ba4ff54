/*
 * Ranks a character's animations against each other and converts them to names and hashes and
 * back. The conversions all start from the enum's own names, so renaming a value also changes the
 * text that Parse accepts and the number that Hash gives. Parse and FromHash differ just in the
 * test they hand to one shared search.
 */
#include "game/battle/character/character_anim_type.h"

#include "base/enum_names.h"
#include "base/strings.h"
#include "engine/anim/state_behaviour.h"

namespace tarvo::CharacterAnimTypeExtension {
namespace {

using enum CharacterAnimType;

// Returns the first entry whose name passes the test. _Count is passed over, so the text "_Count"
// parses to None.
CharacterAnimType FindByName(const auto& matches) {
  for (const auto& [value, name] : EnumEntries<CharacterAnimType>()) {
    const auto type = static_cast<CharacterAnimType>(value);
    if (type != _Count && matches(name)) return type;
  }
  return None;
}

}  // namespace

int Priority(CharacterAnimType type) {
  switch (type) {
    case Get_Hit_2_Out:
      return 1;
    case Get_Hit_1:
      return 2;
    case Get_Hit_2_In:
      return 3;
    case Attack_1:
      return 4;
    case Attack_2:
      return 5;
    case Attack_3:
      return 6;
    case Support:
      return 7;
    case Portrait_Idle:
      return 8;
    case Super_1_Intro:
    case Super_1:
    case Super_1_Outro:
      return 10;
    case Intro_1:
    case Victory:
    case Victory_Idle:
      return 11;
    case Reset:
      return 99;
    default:
      // Skill_1 to Skill_5 rank 9, just under the supers' 10; None, Idle, Idle_2 and Idle_3 fall
      // to 0.
      return IsSkill(type) ? 9 : 0;
  }
}

bool CanInterruptSelf(CharacterAnimType type) {
  return type == Get_Hit_1 || type == Get_Hit_2_In || type == Get_Hit_2_Out;
}

bool IsComboableAttack(CharacterAnimType type) {
  return type == Attack_1 || type == Attack_2 || type == Attack_3 || IsSkill(type);
}

bool IsSkill(CharacterAnimType type) {
  return type == Skill_1 || type == Skill_2 || type == Skill_3 || type == Skill_4 || type == Skill_5;
}

CharacterAnimType Parse(std::string_view name) {
  return FindByName([name](std::string_view candidate) { return EqualsIgnoreCase(candidate, name); });
}

int Hash(CharacterAnimType type) {
  return NameHash(EnumName(type));
}

CharacterAnimType FromHash(int hash) {
  return FindByName([hash](std::string_view candidate) { return NameHash(candidate) == hash; });
}

}  // namespace tarvo::CharacterAnimTypeExtension
