/*
 * Pins down the priority, the self-interruption and the combo flag of the animation types, and the
 * ways to find a type from a hash or a text. The first test compares a table with the three
 * lookups, and the second sends each value through its hash and back.
 */
#include "game/battle/character/character_anim_type.h"

#include <gtest/gtest.h>

#include "base/enum_names.h"

namespace tarvo {
namespace {

using enum CharacterAnimType;
using namespace CharacterAnimTypeExtension;

TEST(CharacterAnimTypeTest, EachAnimationHasItsPlaceInTheTable) {
  // Two rows are not real animations: _Count, and -1, which lies outside the enum. Both must get
  // the same answers as None, not an error.
  const struct {
    CharacterAnimType type;
    int priority;
    bool interruptsSelf, combos;
  } table[] = {
      {None, 0, false, false},           {Intro_1, 11, false, false},
      {Get_Hit_2_In, 3, true, false},    {Victory, 11, false, false},
      {Get_Hit_2_Out, 1, true, false},   {Get_Hit_1, 2, true, false},
      {UNUSED_1, 0, false, false},       {Support, 7, false, false},
      {Portrait_Idle, 8, false, false},  {Attack_1, 4, false, true},
      {Attack_2, 5, false, true},        {Attack_3, 6, false, true},
      {Skill_1, 9, false, true},         {Skill_2, 9, false, true},
      {Super_1, 10, false, false},       {Idle, 0, false, false},
      {Victory_Idle, 11, false, false},  {UNUSED_3, 0, false, false},
      {Reset, 99, false, false},         {Idle_2, 0, false, false},
      {Idle_3, 0, false, false},         {Super_1_Intro, 10, false, false},
      {Super_1_Outro, 10, false, false}, {Skill_3, 9, false, true},
      {Skill_4, 9, false, true},         {Skill_5, 9, false, true},
      {_Count, 0, false, false},         {CharacterAnimType{-1}, 0, false, false},
  };
  for (const auto& [type, priority, interruptsSelf, combos] : table) {
    SCOPED_TRACE(static_cast<int>(type));
    EXPECT_EQ(Priority(type), priority);
    EXPECT_EQ(CanInterruptSelf(type), interruptsSelf);
    EXPECT_EQ(IsComboableAttack(type), combos);
  }
}

TEST(CharacterAnimTypeTest, StatesAreKnownByTheHashOfTheirNameAndTextsWhateverTheCase) {
  // Walks the numbers from 0 up to _Count, so the enum's values must have no gaps and _Count must
  // stay last.
  for (int value = 0; value < static_cast<int>(_Count); ++value) {
    const auto type = static_cast<CharacterAnimType>(value);
    EXPECT_EQ(FromHash(Hash(type)), type) << EnumName(type);
  }
  EXPECT_EQ(FromHash(Hash(_Count)), None);
  // Case is ignored but spelling is not: "Skill 1" has a space where the name has an underscore,
  // so it ends as None, as does the name of _Count.
  EXPECT_EQ(Parse("get_hit_2_in"), Get_Hit_2_In);
  EXPECT_EQ(Parse("_count"), None);
  EXPECT_EQ(Parse("Skill 1"), None);
}

}  // namespace
}  // namespace tarvo
