/*
 * Puts a character and then a skill at their top level and configures the same fragment bar for
 * each. With no next level to fill towards, the bar has to be full however few fragments there
 * are.
 */
#include "engine/text/label.h"
#include "engine/ui/rect_transform.h"
#include "game/backend/game_data.h"
#include "game/backend/player/play_fab_user_data.h"
#include "game/characters/widgets/character_progress_bar.h"
#include "rewards_fixture.h"

namespace tarvo {
namespace {

class FragmentBarTest : public RewardsFixture {};

TEST_F(FragmentBarTest, AtTheTopLevelTheBarIsFull) {
  auto& bar = *Instantiate("characters/widgets/fragment_bar").GetInChildren<CharacterProgressBar>();
  auto& player = *PlayFabUserData::instance();
  const std::string characterId = "vekt_01";
  auto& character = *player.GetPlayerCharacter(characterId);
  // Rarity counts from 1, the table from 0.
  const auto& levels = GameData::Levels().CharacterProgressionDefinition.at(character.CharacterRarity - 1);
  // The last index of the level table, so no further level follows.
  character.CharacterLevel = static_cast<int>(levels.size()) - 1;

  character.CharacterFragments = 4;
  bar.Configure(characterId, RewardFrameTypeId::ch);
  EXPECT_EQ(TextOf("Fragments"), "4/-");
  EXPECT_GE(bar.Progress(), 1);

  auto& skill = *player.GetPlayerSkill("vekt_01_sp_01");
  skill.SkillLevel = 99;
  skill.SkillFragments = 7;
  bar.Configure("vekt_01_sp_01", RewardFrameTypeId::skill);
  EXPECT_EQ(TextOf("Fragments"), "Max level");
  EXPECT_GE(bar.Progress(), 1);
  const auto& text = RectOf(*FindNode("Fragments"));
  // Zero offsets put the text's edges exactly on its anchors.
  EXPECT_EQ(text.OffsetMin(), Vec2(0)) << "The longer text takes the whole bar";
  EXPECT_EQ(text.OffsetMax(), Vec2(0));
}

}  // namespace
}  // namespace tarvo
