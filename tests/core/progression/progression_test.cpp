/*
 * Checks the rules of player progress: collecting and levelling characters and skills, reward ids
 * and gift texts, card prices, seasons and ranks. The collection tests use small tables set up by
 * the fixture, and they change the same maps that the collection works on, so each sees the
 * other's changes. The remaining tests call single functions with their own values or with the
 * real battle data.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/progression/collection.h"
#include "core/progression/season.h"
#include "core/progression/shop.h"
#include "core/progression/title_records.h"
#include "core/progression/world_tour.h"
#include "support/title_data.h"

namespace tarvocore {
namespace {

using tarvo::DateTime;
using tarvo::FromJson;
using tarvo::Json;
using tarvo::RealBattleData;
using tarvo::ToJson;
using testing::ElementsAre;

/// A locked Vekt with three locked skills, on tables small enough to reckon by hand.
class CollectionRules : public testing::Test {
 protected:
  CollectionRules() {
    // A row is a level and the fragments needed to leave it; level 0 is still locked. The second
    // skill row adds 100 currency and 11 experience for the character. The last row marks the top
    // level.
    levels.CharacterProgressionDefinition = {{{0, 10}, {1, 4}, {2, 6}, {3, 99}}};
    levels.SkillProgressionDefinition = {{{0, 3}, {1, 5, 100, 11}, {2, 99}}};
    for (const char* id : {"vekt_01_sp_01", "vekt_01_sp_02", "vekt_01_sp_03"}) {
      skills["vekt_01"][id].SkillDatabaseID = id;
    }
  }

  PlayerCharacterSkill& Skill(int number) {
    return skills["vekt_01"]["vekt_01_sp_0" + std::to_string(number)];
  }

  std::shared_ptr<const BattleData> data = RealBattleData();
  ProgressionDataManager levels;
  CharacterMap characters = {{"vekt_01", {.CharacterDatabaseID = "vekt_01", .CharacterRarity = 1}}};
  CharacterSkillMap skills;
  Collection collection{characters, skills, levels, data->CharacterDB};
  PlayerCharacter& vekt = characters["vekt_01"];
};

TEST_F(CollectionRules, FragmentsUnlockOnceAndKeepTheSurplus) {
  EXPECT_FALSE(collection.AddFragmentsToCharacter("vekt_01", 9));
  // 9 + 3 reaches the 10 needed, and the 2 left over stay. The next 20 bring them to 22, which
  // does not raise the level although 4 would pay for it.
  EXPECT_TRUE(collection.AddFragmentsToCharacter("vekt_01", 3));
  EXPECT_FALSE(collection.AddFragmentsToCharacter("vekt_01", 20));
  EXPECT_EQ(vekt.CharacterLevel, 1);
  EXPECT_EQ(vekt.CharacterFragments, 22);
  // Unlocking the character also opens two of its three skills.
  EXPECT_EQ(vekt.UnlockedSkills(skills).size(), 2u);

  vekt.CachedSkillIds = {"vekt_01_sp_01", ""};
  // 4 fragments pay the 3 for the unlock and leave 1; the new skill then takes the empty slot.
  EXPECT_TRUE(collection.AddFragmentsToSkill("vekt_01", "vekt_01_sp_03", 4));
  EXPECT_EQ(Skill(3).SkillFragments, 1);
  EXPECT_THAT(vekt.CachedSkillIds, ElementsAre("vekt_01_sp_01", "vekt_01_sp_03"));
  EXPECT_FALSE(collection.AddFragmentsToSkill("doral_01", "doral_01_sp_01", 99));
}

TEST_F(CollectionRules, ASkillLevelUpUsesBlanksAndRaisesTheCharacter) {
  collection.UnlockCharacter(vekt);
  Skill(1).SkillFragments = 3;
  const SkillLevelUpRequest step = collection.PriceSkillLevelUp("vekt_01", Skill(1));
  // Level 2 costs 5 fragments: the 3 owned go first and blanks supply the other 2.
  EXPECT_EQ(std::tie(step.FragmentsSpent, step.BlankFragmentsSpent, step.CurrencySpent),
            std::tuple(3, 2, 100));

  EXPECT_TRUE(collection.ApplySkillLevelUp(step));
  EXPECT_TRUE(levels.IsMaxSkillLevel(Skill(1)));
  // The 11 experience pay 4 and then 6, which gives level 3 with 1 left. At the top level further
  // experience is refused, so the 1 stays.
  EXPECT_EQ(vekt.CharacterLevel, 3);
  EXPECT_FALSE(collection.AddCharacterXP("vekt_01", 500));
  EXPECT_EQ(vekt.CharacterFragments, 1);

  PlayerLoadout loadout = PlayerLoadout::DefaultPlayer1Loadout();
  collection.Refresh(loadout);
  EXPECT_EQ(loadout.Level, 3);
  EXPECT_THAT(loadout.SkillLevels, ElementsAre(2, 1));
  EXPECT_THAT(loadout.SupportLevel, ElementsAre(0, 0));
}

TEST_F(CollectionRules, AStageCapsItsSkillLevels) {
  const TourStage stage{
      .CharacterID = "vekt_01", .SkillID1 = "vekt_01_sp_01", .CharLevel = 5, .Skill2Level = 3};
  EXPECT_THAT(stage.GetEnemyLoadout(levels, data->CharacterDB).SkillLevels, ElementsAre(2, 8));
  EXPECT_THAT(stage.GetEnemyLoadout(ProgressionDataManager(), data->CharacterDB).SkillLevels,
              ElementsAre(2, 8));  // The opponent, once met, stays as it was.
}

TEST(PlayerCharacter, UpdateKeepsEquippedSkillsAndUnlistedSkins) {
  auto local = FromJson<PlayerCharacter>(Json::Parse(
      R"({"UnlockedSkinsAndColors": {"a": [0, 1], "b": [0]}, "CachedSkin": "b", "CachedSkillIds": ["x"]})"));
  // The update's list replaces the local one for "a" and leaves "b" alone, whereas an update
  // without any lists, as below, clears them all. CachedSkin follows the update even when that has
  // none.
  local.UpdateFrom(FromJson<PlayerCharacter>(Json::Parse(R"({"UnlockedSkinsAndColors": {"a": [0, 2]}})")));
  EXPECT_EQ(ToJson(local)["UnlockedSkinsAndColors"], Json::Parse(R"({"a": [0, 2], "b": [0]})"));
  EXPECT_FALSE(local.CachedSkin);
  EXPECT_THAT(local.CachedSkillIds, ElementsAre("x"));

  local.UpdateFrom({});
  EXPECT_FALSE(local.UnlockedSkinsAndColors);
}

TEST(Rewards, IdsNameTheirKindAndOwner) {
  // The ids vekt_01 and vekt_02 look alike, but one is a character and the other a costume of that
  // character. Currency is recognised in lower case too.
  const std::pair<const char*, RewardKind> cases[] = {
      {"gd", RewardKind::Currency},       {"RP", RewardKind::RankPoints},
      {"vekt_01", RewardKind::Character}, {"doral_01_sp_01", RewardKind::Skill},
      {"vekt_02_col", RewardKind::Color}, {"vekt_02", RewardKind::Costume}};
  for (const auto& [id, kind] : cases)
    EXPECT_EQ(Reward::KindOf(id, RealBattleData()->CharacterDB), kind) << id;
  EXPECT_EQ(Reward::GetCharacterIdFromSkinOrColorReward("vekt_02_col"), "vekt_01");
  EXPECT_EQ(Reward::GetCharacterIdFromSkillReward("doral_01_sp_01"), "doral_01");
}

TEST(Rewards, GroupingAddsAmountsButNeverColours) {
  const auto grouped =
      Reward::GroupRewards({{"GD", 10},
                            {"vekt_01_col", 1},
                            {"GD", 5},
                            {"vekt_01_col", 2},
                            {.RewardId = "GD", .Amount = 3, .ExtraReward = std::make_shared<Reward>()}});
  std::vector<int> amounts;
  for (const Reward& reward : grouped)
    amounts.push_back(reward.Amount);
  // 10 + 5 merge at the place of the first. Colours stay apart, and so does currency that carries
  // an extra reward.
  EXPECT_THAT(amounts, ElementsAre(15, 1, 2, 3));
}

TEST(Rewards, AGiftTextNeedsFourFields) {
  EXPECT_FALSE(StartupGift::Parse("Hi,Welcome,2"));
  // GM has no amount after it and is dropped.
  EXPECT_EQ(StartupGift::Parse("Hi,Welcome,2,GD,100,GM")->ToText(), "Hi,Welcome,2,GD,100");
}

TEST(CardTiers, ABatchCostsTheTiersItReachesAndNoMore) {
  CatalogItem card;
  card.AdditionalPurchaseConfig =
      RarityBasedPricing{.amounts = {1, 2, 3, 4, 5}, .prices = {10, 20, 30, 40, 50}};
  // With one purchase made, two more reach tiers 2 and 3: 20 + 30 for 2 + 3 cards. Ten after three
  // stop at tier 5, 40 + 50, and a batch that begins beyond it costs nothing and holds nothing.
  const struct {
    int Purchases, Made, Price, Cards;
  } cases[] = {{1, 0, 10, 1}, {2, 1, 50, 5}, {10, 3, 90, 9}, {1, 5, 0, 0}, {3, 9, 0, 0}};
  for (const auto& [purchases, made, price, cards] : cases) {
    SCOPED_TRACE(fmt::format("{} after {}", purchases, made));
    EXPECT_EQ(card.GetMultiplePurchasePrice(purchases, made), price);
    EXPECT_EQ(card.GetMultiplePurchaseAmount(purchases, made), cards);
  }
  EXPECT_EQ(CatalogItem().GetMultiplePurchasePrice(2, 0), 0) << "a pack has no tiers";
}

TEST(Seasons, OnlyAnEndedFirstTermHasRewards) {
  const CurrentSeasonTitleData current{.PreviousSeason = "old", .CurrentSeason = "new", .CurrentTerm = 1};
  EXPECT_TRUE((SeasonPlayerData{{{"old", 1}}}.HasRewards(current)));
  EXPECT_TRUE((SeasonPlayerData{{{"new", 0}}}.HasRewards(current)));
  // The first entry decides: "new" in term 1 is still running, so the older season behind it gives
  // nothing.
  EXPECT_FALSE((SeasonPlayerData{{{"new", 1}, {"old", 0}}}.HasRewards(current)));
  // A month that is too short gives its last day.
  EXPECT_EQ(Cadence{.months = 1}.After(*DateTime::Parse("2031-01-31"), 1), DateTime::Parse("2031-02-28"));
}

TEST(Ladder, RanksMoveOneStepAndArenasOpenWithThem) {
  const RankLadder& ladder = RealBattleData()->Ranks;
  const PvpRank& rank = *ladder.GetByIndex(2);
  // Points at the demotion limit still hold the rank, and one less drops it. Points enough for two
  // ranks up leave it where it is.
  const std::pair<int, int> cases[] = {{rank.DemotionPoints(), 2},
                                       {rank.DemotionPoints() - 1, 1},
                                       {rank.Next()->Min, 3},
                                       {rank.Next()->Next()->Min, 2}};
  for (const auto& [points, index] : cases) {
    EXPECT_EQ(RankAfterPoints(ladder, rank, points, DateTime::MaxValue()).index, index) << points;
  }

  const std::vector<ArenaData> arenas = {{"arena_02"}, {"arena_04"}};
  EXPECT_EQ(ArenaData::GetClosestValidArena(arenas, ladder, "arena_02", &rank), "arena_02");
  // A listed arena that the rank has not opened gives way to the rank's own; an unlisted one falls
  // back to arena_01, though that is not listed here either.
  EXPECT_EQ(ArenaData::GetClosestValidArena(arenas, ladder, "arena_04", &rank), rank.Arena);
  EXPECT_EQ(ArenaData::GetClosestValidArena(arenas, ladder, "nowhere", &rank), "arena_01");
}

}  // namespace
}  // namespace tarvocore
