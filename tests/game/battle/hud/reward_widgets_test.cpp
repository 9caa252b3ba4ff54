/*
 * Drives the rank icon and the fragment bar through their Configure calls and checks what the
 * nodes below them then show. The rank test changes copies of ranks, while the bar tests write
 * levels and fragments into the shared player data and hand the bar only an id. One widget is
 * configured several times within a test, so what an earlier call left behind is part of what gets
 * checked.
 */
#include "engine/render/sprite.h"
#include "engine/text/label.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/backend/game_data.h"
#include "game/backend/player/play_fab_user_data.h"
#include "game/battle/widgets/character_progress_bar.h"
#include "game/battle/widgets/rank_icon.h"
#include "rewards_fixture.h"

namespace tarvo {
namespace {

using tarvocore::PvpRank;

class RankIconTest : public BattleTest {
 protected:
  // Returns a copy of the first match, so a test can change UnlockTime or TitleBar without
  // touching the shared table of ranks.
  static PvpRank Rank(std::string_view superUltra) {
    const auto& ranks = GameData::Ranks().All();
    const auto found = std::ranges::find(ranks, superUltra, &PvpRank::SuperUltra);
    EXPECT_NE(found, ranks.end()) << superUltra;
    return *found;
  }

  static const Image& ImageOf(std::string_view name) {
    const Node* node = FindNode(name);
    EXPECT_TRUE(node) << name;
    return *node->Get<Image>();
  }
};

TEST_F(RankIconTest, ARankThatIsNotOpenYetStaysGreyedOut) {
  auto& icon = Instantiate<RankIcon>("characters/widgets/rank_icon");
  PvpRank coming = Rank("ultra");
  // Later than any clock reading, so the rank counts as not open whenever the test runs.
  coming.UnlockTime = DateTime::MaxValue();
  icon.Configure(&coming, false);
  EXPECT_TRUE(FindNode("ComingSoon"));
  EXPECT_TRUE(FindNode("Stars"));
  for (const char* name : {"Emblem", "TitleBar", "Stars"}) {
    EXPECT_EQ(ImageOf(name).GetColor(), icon.LockedTint) << name;
  }
  EXPECT_EQ(FindNode("RankName")->Get<Label>()->GetColor(), icon.LockedTint);

  PvpRank open = Rank("");
  open.TitleBar = "TitleBar_Gold";
  // Must be the same icon as above: the grey tint and the ComingSoon sign expected below are left
  // from the first call.
  icon.Configure(&open, false);
  EXPECT_FALSE(FindNode("Stars")) << "A rank without a badge hides it";
  EXPECT_EQ(ImageOf("TitleBar").GetSprite()->Name(), "titlebar_gold") << "Letter case does not matter";
  EXPECT_TRUE(FindNode("ComingSoon")) << "An open rank does not undo the grey";
  EXPECT_EQ(ImageOf("Emblem").GetColor(), icon.LockedTint);

  // Null is valid input and falls back to the generic emblem.
  icon.Configure(nullptr, false);
  EXPECT_EQ(ImageOf("Emblem").GetSprite()->Name(), "generic_rank");
}

class FragmentBarTest : public RewardsFixture {};

TEST_F(FragmentBarTest, AtTheTopLevelTheBarIsFull) {
  auto& bar = *Instantiate("characters/widgets/fragment_bar").GetInChildren<CharacterProgressBar>();
  auto& player = *PlayFabUserData::instance();
  const std::string characterId = "vekt_01";
  auto& character = *player.GetPlayerCharacter(characterId);
  // Rarities count from 1 and the lists from 0, so rarity 1 reads entry 0.
  const auto& levels = GameData::Levels().CharacterProgressionDefinition.at(character.CharacterRarity - 1);
  // The last index is the top level: a list of 11 entries gives level 10.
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
  EXPECT_EQ(text.OffsetMin(), Vec2(0)) << "The longer text takes the whole bar";
  EXPECT_EQ(text.OffsetMax(), Vec2(0));
}

TEST_F(FragmentBarTest, MarksALevelThatWaitsOnlyForThePlayer) {
  auto& bar = *Instantiate("characters/widgets/fragment_bar").GetInChildren<CharacterProgressBar>();
  auto& skill = *PlayFabUserData::instance()->GetPlayerSkill("vekt_01_sp_01");
  const auto ready = [] { return FindNode("Ready") != nullptr; };
  struct Case {
    const char* name;
    int level;
    int fragments;
    const char* text;
    bool isReady;
  };
  // Level 1 needs 4 fragments for the next one, so 3 fall short and 32 are shown uncapped. The
  // locked row follows a ready one on the same bar, so it also checks that the mark is taken away
  // again.
  const Case cases[] = {
      {"short of the next level", 1, 3, "3/4", false},
      {"just enough", 1, 4, "4/4", true},
      {"far more than the next level needs", 1, 32, "32/4", true},
      {"locked", 0, 32, "Locked", false},
      {"at the top level", 99, 32, "Max level", false},
  };
  for (const auto& [name, level, fragments, text, isReady] : cases) {
    SCOPED_TRACE(name);
    skill.SkillLevel = level;
    skill.SkillFragments = fragments;
    bar.Configure("vekt_01_sp_01", RewardFrameTypeId::skill);
    EXPECT_EQ(TextOf("Fragments"), text);
    EXPECT_EQ(ready(), isReady);
  }

  skill.SkillLevel = 1;
  skill.SkillFragments = 2;
  bar.Configure("vekt_01_sp_01", RewardFrameTypeId::skill);
  // The count climbs from 2 and passes 4 on its way, so the mark has to appear during the
  // animation and not only at its end.
  bar.Animate(5, "vekt_01_sp_01");
  WaitUntil([&] { return TextOf("Fragments") == "4/4"; }, "the count to reach the level");
  EXPECT_TRUE(ready()) << "as soon as the count gets there";
}

}  // namespace
}  // namespace tarvo
