/*
 * Builds title data with chosen lists replaced and checks what the tables then answer or which
 * error they raise. Most cases pass JSON text to BattleDataWith and query the resulting character,
 * skill and rank tables, with SCALES, LADDER and WithSkill as shared input. Support strength,
 * touch settings and game modes are checked directly, without loading any data.
 */
#include "core/data/battle_data.h"

#include <fmt/ranges.h>
#include <gmock/gmock.h>

#include "core/data/game_mode.h"
#include "core/data/touch_input_constants.h"
#include "support/title_data.h"

namespace tarvocore {
namespace {

using tarvo::BattleDataWith;
using tarvo::DateTime;
using testing::IsEmpty;

// Stored health is ten times what is shown, and 1000 stands for 100 percent.
constexpr const char* SCALES =
    R"({"HealthMultiplier": 10, "PercentMultiplier": 1000, "DemotionRankPoints": 50})";

// The last two ranks share an arena, and only the middle one has an unlock time, so it can hold
// back the rank above it.
constexpr const char* LADDER = R"([
  {"Id": "low", "Min": 0, "Arena": "pier"},
  {"Id": "middle", "Min": 100, "Arena": "market", "UnlockTime": "2030-01-01T00:00:00Z"},
  {"Id": "high", "Min": 300, "Arena": "market"}])";

// The Data lists differ in length, so a test can tell which list and which level a value came
// from. Doubled braces are literal ones for fmt.
std::shared_ptr<const BattleData> WithSkill(std::string_view tags) {
  return BattleDataWith({{"GameplayConstants", SCALES},
                         {"SkillList", fmt::format(R"([{{"Id": "s", "TaggedComponents": ["{}"],
                            "Data1": [100], "Data2": [2, 3, 4], "Data3": [300, 310], "Data4": [5]}}])",
                                                   tags)}});
}

// Each message must name the list and, where there is one, the field or entry at fault. For broken
// JSON only the list's name is checked, as the rest is the parser's wording.
TEST(BattleData, SaysWhatIsWrongAndWhere) {
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"GameplayConstants", "null", "GameplayConstants is missing"},
      {"GameplayConstants", R"({"DiamondSpawnRate": 0})",
       "GameplayConstants: DiamondSpawnRate must be positive"},
      {"GameplayConstants", R"({"SingleCrashProbability": [1]})", "SingleCrashProbability has 1 entries"},
      {"GarbageDropSettings", R"({"ChainBonus": []})", "GarbageDropSettings: ChainBonus"},
      {"GarbageDropSettings", "{oops", "GarbageDropSettings: "},
      {"SkillList", R"([{"Id": "a"}, {"Id": "a"}])", "SkillList: \"a\" is listed twice"},
      {"SkillList", R"([{"Id": "a"}, {}])", "SkillList: entry 1 has no id"},
      {"SkillList", R"([{"Id": "a", "Color": "purple"}])", "SkillList: [0].Color"},
      {"CharacterList", R"([{"ID": "c", "DropPattern": ["D"]}])", "\"c\" needs a DropPattern"},
      {"AIList", R"([{"ID": "0"}])", "TurnTimeRange"},
      {"PvpRanks2", "[null]", "PvpRanks2: [0]"},
  };
  for (const auto& [key, value, message] : cases) {
    const std::map<std::string, std::string> change = {{key, value}};
    EXPECT_THAT([&] { BattleDataWith(change); },
                testing::ThrowsMessage<TitleDataError>(testing::HasSubstr(message)));
  }
}

// Rank look-ups answer with null or an empty name when there are no ranks, but asking for an
// opponent profile throws.
TEST(BattleData, AMissingListLeavesItsTableEmpty) {
  const auto data = BattleDataWith({{"SkillList", "null"}, {"PvpRanks2", "null"}});
  EXPECT_THAT(data->CharacterDB.GetAllCharacters(), IsEmpty());
  EXPECT_THROW(data->CharacterDB.GetAIParameters("hard"), TitleDataError);
  EXPECT_EQ(data->Ranks.GetFromPoints(500, DateTime::MaxValue()), nullptr);
  EXPECT_EQ(data->Ranks.GetArenaForRank(0), "");
}

// Levels 0 and 1 both read the first entry, 1005 / 10 = 100 without the fraction, and a level past
// the end shows 0. An affinity index outside the list is moved to its nearest end. A character
// whose unlock rank is not on the ladder counts as unlocked, even with no rank at all.
TEST(CharacterDatabase, CharactersShowTheirValuesByLevelAndUnlockByRank) {
  const auto data =
      BattleDataWith({{"GameplayConstants", SCALES}, {"PvpRanks2", LADDER}, {"CharacterList", R"([
    {"charId": "late", "HP": [1005, 2000], "DropPattern": ["Y", 1], "UnlockRankID": "middle",
     "AffinitySkills": ["vekt_01_affinity_1", "vekt_01_affinity_2"]},
    {"ID": "free", "DropPattern": ["R"], "UnlockRankID": "no such rank"}])"}});
  const CharacterDatabaseElement* late = data->CharacterDB.GetCharacter("late");
  ASSERT_NE(late, nullptr);
  for (const auto& [level, shown] : {std::pair(0, 100), {1, 100}, {2, 200}, {3, 0}}) {
    EXPECT_EQ(late->GetHP(level), shown);
  }
  EXPECT_THAT(late->DropPatternIntValue(), testing::ElementsAre(3, 1));
  EXPECT_EQ(late->GetAffinitySkill(-1)->Id, "vekt_01_affinity_1");
  EXPECT_EQ(late->GetAffinitySkill(5)->Id, "vekt_01_affinity_2");
  EXPECT_FALSE(late->IsUnlockedAtRank(data->Ranks.GetById("low")));
  EXPECT_TRUE(late->IsUnlockedAtRank(data->Ranks.GetById("middle")));

  const CharacterDatabaseElement* free = data->CharacterDB.GetCharacter("free");
  EXPECT_TRUE(free->IsUnlockedAtRank(nullptr));
  EXPECT_EQ(free->GetAffinitySkill(0), nullptr);
  EXPECT_EQ(free->GetPrimaryAffinity(), GemColorCode::N);
}

// Levels count from zero here, and a list with one entry serves higher levels too. The second tag
// reads Data3 and Data4, but an unknown tag is dropped first, so HEAL after NONSENSE reads Data1.
// At level 2 the two entries of Data3 do not reach far enough, so DOT-HEAL loses its heal.
TEST(CharacterDatabase, TagsReadTheirParameters) {
  const std::tuple<const char*, int, const char*> cases[] = {
      {"DMG", 7, "DMG 100;"},
      {"DIS", 2, "DIS 4;"},
      {"DMGR", 1, "DMGR 100 3 310 5;"},
      {"dmg buff-hot", 1, "DMG_BUFF 100 3;HOT 310 5;"},
      {"DMG-LOCKED-BLOCK", 0, "DMG 100;BLOCK 5;"},
      {"NONSENSE-HEAL", 0, "HEAL 100;"},
      {"DOT-HEAL", 2, "DOT 100 4;"},
  };
  for (const auto& [tags, level, expected] : cases) {
    const auto data = WithSkill(tags);
    std::string parsed;
    for (const auto& info : data->CharacterDB.GetAbility("s")->GetSkillInfo(level)) {
      parsed += fmt::format("{} {};", tarvo::EnumName(info.type), fmt::join(info.values, " "));
    }
    EXPECT_EQ(parsed, expected) << tags;
  }
}

// Points are divided by 10, so 100 shows as 10, and a multiplier of 4000 makes that 40. The buff's
// 310 out of 1000 shows as 31 percent, and turns are shown as stored.
TEST(CharacterDatabase, SkillValuesAreShownAsPointsPercentagesAndTurns) {
  const auto data = WithSkill("DOT-DEF_BUFF");
  const auto infos = data->CharacterDB.GetAbility("s")->GetSkillInfo(1);
  EXPECT_EQ(infos[0].GetDisplay(0), 10);
  EXPECT_EQ(infos[0].GetDisplay(0, 4000), 40);
  EXPECT_EQ(infos[0].GetDisplay(1), 3);
  EXPECT_EQ(infos[1].GetDisplay(0), 31);
  EXPECT_EQ(infos[1].GetDisplay(1), 5);
}

// The result is the area times a percentage, which is 100 while the shortest side is below 3. A 3
// by 4 gem gives 12 * 150 = 1800, and a side beyond the table uses its last entry: 36 * 200 =
// 7200.
TEST(CharacterDatabase, SupportStrengthGrowsWithAreaAndShortestSide) {
  const GameplayConstants constants = {
      .PercentMultiplier = 100, .MinSupportDimensionForMultiplier = 3, .SupportMultiplierBySize = {150, 200}};
  const std::pair<std::vector<int>, int> cases[] = {
      {{2, 2}, 400}, {{5, 2}, 1000}, {{3, 4}, 1800}, {{4, 5}, 4000}, {{6, 6}, 7200}};
  for (const auto& [size, multiplier] : cases) {
    EXPECT_EQ(AbilityDatabaseElement::GetEffectMultiplier(size, constants), multiplier);
  }
}

// An unknown profile gets the one with ID "0", and a column past the end of the list gets "1".
TEST(CharacterDatabase, OpponentProfilesFallBackToTheDefaults) {
  const CharacterDatabase& database = tarvo::RealBattleData()->CharacterDB;
  EXPECT_EQ(database.GetAIParameters("hard").ID, "hard");
  EXPECT_EQ(database.GetAIParameters("unheard of").ID, "0");

  const AIParametersDatabaseElement profile = {.ActiveColumns = {"-1", "B"}};
  EXPECT_EQ(profile.GetActiveColumn(1), "B");
  EXPECT_EQ(profile.GetActiveColumn(2), "1");
}

// The opening moment itself counts as unlocked. One second earlier even 5000 points stop at "low",
// because the locked middle rank bars the way to "high".
TEST(RankLadder, PointsClimbNoFurtherThanALockedRank) {
  const auto data = BattleDataWith({{"PvpRanks2", LADDER}});
  const DateTime opening = DateTime::FromParts({.Year = 2030});
  for (const auto& [points, id] : {std::pair(-10, "low"), {99, "low"}, {100, "middle"}, {5000, "high"}}) {
    EXPECT_EQ(data->Ranks.GetFromPoints(points, opening)->Id, id);
  }
  EXPECT_EQ(data->Ranks.GetFromPoints(5000, opening - tarvo::FromSeconds(1))->Id, "low");
}

// Indices are moved to the nearest end, and the end ranks are their own neighbours. Demotion is
// 300 - 50 = 250. Names match by exact case, and a rank is found by identity, so one from another
// ladder with the same id gives -1.
TEST(RankLadder, LookUpsStayOnTheLadder) {
  const auto data = BattleDataWith({{"GameplayConstants", SCALES}, {"PvpRanks2", LADDER}});
  const RankLadder& ranks = data->Ranks;
  const PvpRank* low = ranks.GetByIndex(-3);
  const PvpRank* high = ranks.GetByIndex(99);
  EXPECT_EQ(low->Prev(), low);
  EXPECT_EQ(high->Next(), high);
  EXPECT_EQ(low->Next()->Id, "middle");
  EXPECT_EQ(high->Prev(), ranks.GetFirstRankWithArena("market"));
  EXPECT_EQ(high->DemotionPoints(), 250);
  EXPECT_EQ(ranks.GetRankIndex("high"), 2);
  EXPECT_EQ(ranks.GetRankIndex("HIGH"), -1);
  EXPECT_EQ(BattleDataWith({{"PvpRanks2", LADDER}})->Ranks.GetRankIndex(high), -1);
}

// The chosen entry is the smallest one strictly larger than the screen, whatever the order of the
// list. So 4.7 takes the 5.5 entry, and 7 finds none and keeps the sensitivity it had.
TEST(TouchInputConstants, TheSmallestLargerScreenApplies) {
  for (const auto& [diagonal, sensitivity] :
       {std::pair(4.0f, 2.0f), {4.7f, 3.0f}, {5.0f, 3.0f}, {7.0f, 1.0f}}) {
    TouchInputConstants touch = {.ScreenSpecificData = {{.Diagonal = 7, .SwipeSensitivity = 4},
                                                        {.Diagonal = 4.7f, .SwipeSensitivity = 2},
                                                        {.Diagonal = 5.5f, .SwipeSensitivity = 3}}};
    touch.NarrowToScreen(diagonal);
    EXPECT_EQ(touch.SwipeSensitivity, sensitivity) << diagonal;
  }
}

TEST(GameModeManager, AnswersForEachMode) {
  // Remote server, two players, fortune wheel, two clients, two boards; the last row is no mode.
  const char* expected[] = {"00000", "00000", "11100", "11000", "01011", "00100", "00010", "00000"};
  // The position of a row is the numeric value of its mode, so the rows must stay in the order of
  // the enum.
  for (int value = 0; value < std::ssize(expected); ++value) {
    const GameModeManager mode{static_cast<GameMode>(value)};
    EXPECT_EQ(fmt::format("{:d}{:d}{:d}{:d}{:d}", mode.UsesRemoteServer(), mode.IsTwoPlayerMatch(),
                          mode.UsesFortuneWheel(), mode.RequiresTwoClients(), mode.ShowTwoBoards()),
              expected[value])
        << value;
  }
}

}  // namespace
}  // namespace tarvocore
