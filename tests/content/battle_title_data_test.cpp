/*
 * Checks that the title data for battles is complete and that its records fit together. Most tests
 * walk the loaded records from Data(), while ReadStrictly and Unset go back to the JSON by key,
 * because a misspelt or missing field no longer shows once a record has been filled with defaults.
 * CheckedSkill finds a skill by id and builds it at each level, and the test of the characters
 * sends their skills through it. Failures carry the id or key of the entry to look at.
 */
#include <gmock/gmock.h>

#include "base/fields.h"
#include "base/strings.h"
#include "core/combat/ability.h"
#include "core/combat/player_loadout.h"
#include "core/data/constants.h"
#include "core/data/touch_input_constants.h"
#include "core/progression/reward.h"
#include "support/title_data.h"

namespace tarvocore {
namespace {

using testing::SizeIs;

// Passes on a reference only, so the object behind RealBattleData must outlive this call.
const BattleData& Data() {
  return *tarvo::RealBattleData();
}

template <typename Record>
void ReadStrictly(const std::string& key) {
  // The file is read inside the check, so a key without a value also fails here by name.
  EXPECT_NO_THROW(tarvo::FromJson<Record>(tarvo::ReadTitleData(key).value(), true)) << key;
}

/// The skill with this id, which must be of this class and buildable at every level.
const AbilityDatabaseElement& CheckedSkill(const std::string& id, AbilityClass expectedClass, int levels) {
  const AbilityDatabaseElement* skill = Data().CharacterDB.GetAbility(id);
  // There is nothing to return a reference to, so an unknown id ends the test with an exception.
  if (!skill) throw std::runtime_error("No skill " + id);
  EXPECT_EQ(skill->Class, expectedClass) << id;
  // Levels count from 0: with 3 levels it builds 0, 1 and 2.
  for (int level = 0; level < levels; ++level) {
    EXPECT_NO_THROW(Ability(*skill, *skill, level, false)) << id;
  }
  return *skill;
}

TEST(BattleTitleData, HasNoMisspeltField) {
  ReadStrictly<GameplayConstants>("GameplayConstants");
  ReadStrictly<GarbageDropSettings>("GarbageDropSettings");
  ReadStrictly<TouchInputConstants>("TouchInputConstants");
  ReadStrictly<std::vector<CharacterDatabaseElement>>("CharacterList");
  ReadStrictly<std::vector<AbilityDatabaseElement>>("SkillList");
  ReadStrictly<std::vector<AIParametersDatabaseElement>>("AIList");
  ReadStrictly<std::vector<PvpRank>>("PvpRanks2");
}

/// The members of the record that the key's file leaves to the code's default.
template <typename Record>
std::vector<std::string> Unset(const std::string& key) {
  const tarvo::Json given = tarvo::ReadTitleData(key).value();
  // A default record is written out to get the full list of names. If it has A and B and the file
  // sets only A, then B is returned. Names inside nested objects are not compared.
  const tarvo::Json all = tarvo::ToJson(Record{});
  std::vector<std::string> unset;
  for (const auto& [name, value] : all.AsObject()) {
    if (!given.Contains(name)) unset.push_back(name);
  }
  return unset;
}

// Most defaults are 0, which stalls the fall of gems, the spawning of diamonds or the sending of counter
// gems.
TEST(BattleTitleData, SetsEveryTuningValue) {
  EXPECT_THAT(Unset<GameplayConstants>("GameplayConstants"), testing::IsEmpty());
  EXPECT_THAT(Unset<GarbageDropSettings>("GarbageDropSettings"), testing::IsEmpty());
  EXPECT_THAT(Unset<TouchInputConstants>("TouchInputConstants"), testing::IsEmpty());
}

TEST(BattleTitleData, EveryCharacterCanBePlayedAtEveryLevel) {
  ASSERT_THAT(Data().CharacterDB.GetAllCharacters(), SizeIs(testing::Ge(8)));
  for (const CharacterDatabaseElement& character : Data().CharacterDB.GetAllCharacters()) {
    SCOPED_TRACE(character.ID);
    // The first character's HP table sets the number of levels, and the others must match it. The
    // assertion above guarantees that there is a first one.
    const int levels = static_cast<int>(Data().CharacterDB.GetAllCharacters().front().HP.size());
    // The outer parentheses keep the commas between the braces from splitting the macro's
    // arguments.
    EXPECT_THAT((std::array{character.HP, character.LightAttackDMG, character.MediumAttackDMG,
                            character.HeavyAttackDMG}),
                testing::Each(SizeIs(levels)));
    // The id is compared as well, so being handed some other profile does not pass.
    EXPECT_EQ(Data().CharacterDB.GetAIParameters(character.AI_ID).ID, character.AI_ID);
    EXPECT_NE(Data().Ranks.GetById(character.UnlockRankID), nullptr);

    // The game finds a skill's queue by the animation that is playing, so no two may share one.
    std::set<std::string> animations;
    EXPECT_GE(character.Skills.size(), 3);
    for (const std::string& id : character.Skills) {
      const auto& skill = CheckedSkill(id, AbilityClass::NORMAL, levels);
      EXPECT_THAT(id, testing::StartsWith(character.ID + "_sp_"));
      EXPECT_EQ(skill.ActivationMethod, "Auto") << id;
      EXPECT_EQ(skill.ChargeType, SkillChargeType::Simultaneous) << id;
      EXPECT_THAT(skill.ChargeData, SizeIs(2)) << id;
      EXPECT_THAT(skill.AnimType, testing::MatchesRegex("Skill_[1-5]")) << id;
      // The second member is false when the name was already in the set. With five names allowed
      // by the pattern, a character can have at most five such skills.
      EXPECT_TRUE(animations.insert(skill.AnimType).second) << id;
    }

    // A super is the opposite of the skills above: it does not activate by itself, and it charges
    // cumulatively with one entry in place of two.
    const auto& super = CheckedSkill(character.Super, AbilityClass::SUPER, levels);
    EXPECT_NE(super.ActivationMethod, "Auto");
    EXPECT_EQ(super.ChargeType, SkillChargeType::Cumulative);
    EXPECT_THAT(super.ChargeData, SizeIs(1));
    EXPECT_EQ(super.AnimType, "Super_1");

    const auto& support = CheckedSkill(character.SupportSkill, AbilityClass::ASSIST, levels);
    EXPECT_EQ(support.ActivationMethod, "Auto");
    EXPECT_EQ(support.ChargeType, SkillChargeType::Simultaneous);
    EXPECT_EQ(support.AnimType, "Support");

    EXPECT_THAT(character.AffinitySkills, SizeIs(3));
    // These are held only to their class and levels; their animation and charging are left open.
    for (const std::string& id : character.AffinitySkills) {
      CheckedSkill(id, AbilityClass::AFFINITY, levels);
    }
  }
}

// A reward names a costume or colour by its id alone, and the owner is read from it.
TEST(BattleTitleData, EveryCostumeNamesItsCharacter) {
  for (const CharacterDatabaseElement& character : Data().CharacterDB.GetAllCharacters()) {
    EXPECT_THAT(character.ID, testing::EndsWith(std::string(Constants::CHARACTER_REWARD_SUFFIX)));
    std::vector<std::string> skins = character.Skin_IDs;
    // The character's own id must resolve like a costume's, so it joins a copy of the list.
    skins.push_back(character.ID);
    for (const std::string& skin : skins) {
      EXPECT_EQ(Reward::GetCharacterIdFromSkinOrColorReward(skin), character.ID) << skin;
      // Adding the colour suffix and taking it off again must give back the same costume.
      EXPECT_EQ(Reward::GetSkinIdForColorReward(skin + std::string(Constants::COLOR_REWARD_SUFFIX)), skin);
    }
  }
}

TEST(BattleTitleData, TheDefaultLoadoutsResolve) {
  for (const auto& loadout :
       {PlayerLoadout::DefaultPlayer1Loadout(), PlayerLoadout::DefaultPlayer2Loadout()}) {
    EXPECT_TRUE(Data().CharacterDB.ContainsCharacter(loadout.MainCharacterID));
    // The skills come as pointers, and a null one would be an id that the database does not know.
    EXPECT_THAT(loadout.GetSkills(Data().CharacterDB), testing::Each(testing::NotNull()));
  }
  EXPECT_THAT(PlayerLoadout::DefaultPlayer1Loadout().GetSupportSkills(Data().CharacterDB), SizeIs(2));
  // The computer plays a character that names no profile of its own with this one.
  EXPECT_NO_THROW(Data().CharacterDB.GetAIParameters(""));
}

TEST(BattleTitleData, TheSkillsUseEveryComponent) {
  std::set<std::string> used;
  for (const AbilityDatabaseElement& skill : Data().CharacterDB.GetAllAbilities()) {
    for (const std::string& tag : skill.GetTags()) {
      used.insert(tag);
    }
  }
  // The sets must be equal, so this fails both for a tag that is not known and for a component
  // that no skill uses. LOCKED is added by hand, apart from the entries of the enum.
  std::set<std::string> known = {std::string(Ability::LOCKED)};
  for (const auto& entry : tarvo::EnumEntries<AbilityComponentType>()) {
    known.emplace(entry.name);
  }
  EXPECT_EQ(used, known);
}

TEST(BattleTitleData, EveryRankIsReachableAndSendsCounterGems) {
  // Must stay a reference: the lookup below is compared by address, and a copied list would hold
  // other objects.
  const std::vector<PvpRank>& ranks = Data().Ranks.All();
  ASSERT_THAT(ranks, testing::Not(testing::IsEmpty()));
  for (const PvpRank& rank : ranks) {
    // The lower bound belongs to the rank itself, so exactly Min points must already lead to it.
    EXPECT_EQ(Data().Ranks.GetFromPoints(rank.Min, tarvo::DateTime::MaxValue()), &rank) << rank.Id;
    // Arena selection files an arena under the position of the rank that opens it.
    const PvpRank* opener = Data().Ranks.GetFirstRankWithArena(rank.Arena);
    // The rank before an opener must itself open its arena. With ranks on arenas A, A, B the
    // opener of B is the third, but the second is not the first with A, so this fails. Prev() is
    // followed for the first opener too, so it must not be null there.
    EXPECT_EQ(Data().Ranks.GetFirstRankWithArena(opener->Prev()->Arena), opener->Prev()) << rank.Id;
  }
  // Shared by both lists: as many entries as there are ranks, each above 0.
  const auto positiveForEachRank = testing::AllOf(SizeIs(ranks.size()), testing::Each(testing::Gt(0)));
  EXPECT_THAT(Data().Garbage.PvPDropModByRank, positiveForEachRank);
  EXPECT_THAT(Data().Gameplay.HealthModifierByRank, positiveForEachRank);
}

TEST(BattleTitleData, EveryNameAndDescriptionIsTranslated) {
  const std::string description = "IDS_TARVO_D01_GP_CHARACTER_DESC_";
  std::vector<std::string> keys;
  for (const CharacterDatabaseElement& character : Data().CharacterDB.GetAllCharacters()) {
    // The id goes into the key in capitals: one such as ab_1 gives a key that ends in AB_1_BIO.
    // Skills use the same beginning without the _BIO.
    keys.insert(keys.end(), {character.IP_ID, description + tarvo::ToUpper(character.ID) + "_BIO"});
  }
  for (const AbilityDatabaseElement& skill : Data().CharacterDB.GetAllAbilities()) {
    keys.insert(keys.end(), {skill.DisplayName, description + tarvo::ToUpper(skill.Id)});
    // Only a super needs its name in two parts as well.
    if (skill.Class == AbilityClass::SUPER)
      keys.insert(keys.end(), {skill.DisplayNamePart1, skill.DisplayNamePart2});
  }
  for (const PvpRank& rank : Data().Ranks.All()) {
    keys.insert(keys.end(), {rank.Name, rank.ShortName});
  }
  for (const char* language : {"en", "es"}) {
    auto texts = tarvo::ReadTexts(language);
    for (const std::string& key : keys) {
      // A key that is missing reads as an empty text, so it fails just as a blank translation
      // does.
      EXPECT_NE(texts[key], "") << language << ": " << key;
    }
  }
}

}  // namespace
}  // namespace tarvocore
