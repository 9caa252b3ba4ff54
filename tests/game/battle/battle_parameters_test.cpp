/*
 * Checks how BattleParameters turns two loadouts into fighters, supports, user info and an arena
 * camera. The fixture loads the battle data first, because characters are looked up there, and
 * HealthOf reads the same tables, so the expected health follows the data. In a team, entry 0 is
 * the main character and entries 1 and 2 are the supports, null where there is none.
 */
#include "game/battle/setup/battle_parameters.h"

#include <gmock/gmock.h>

#include "engine/time/time.h"
#include "game/backend/game_data.h"
#include "game/battle/character/character_anim_type.h"
#include "game/shell/app_state.h"
#include "support/engine_test.h"
#include "support/title_data.h"

namespace tarvo {
namespace {

using tarvocore::PlayerLoadout;
using tarvocore::SkillID;

class BattleParametersTest : public EngineTest {
 protected:
  BattleParametersTest() : EngineTest({.Content = true}) { GameData::SetBattle(RealBattleData()); }

  // Level n is entry n - 1 of this table, so level 3 is found at [2]. The id has to exist, since
  // the result of the lookup is dereferenced directly.
  static const std::vector<int>& HealthOf(std::string_view id) {
    return GameData::CharacterDB().GetCharacter(id)->HP;
  }
};

TEST_F(BattleParametersTest, DescribesBothTeams) {
  auto left = PlayerLoadout::DefaultPlayer1Loadout();
  left.Level = 3;
  left.MainCharacterSkinID = "vekt_02";
  auto right = PlayerLoadout::DefaultPlayer2Loadout();
  right.SkillIDs = {"", "doral_01_sp_03"};
  right.StartingHealth = 70;
  const BattleParameters battle(BattleMode::Default, left, right, "Rival", 1200);

  const auto& vekt = *battle.Player1Characters[0];
  EXPECT_EQ(vekt.StartingHealth, HealthOf("vekt_01")[2]);
  EXPECT_EQ(vekt.SkinId, "vekt_02");
  EXPECT_EQ(vekt.Skills.at(SkillID::SkillB).Id, "vekt_01_sp_02") << "with none chosen, the character's own";
  EXPECT_EQ(vekt.Skills.at(SkillID::SkillSuper).AnimType, CharacterAnimType::Super_1);
  EXPECT_EQ(battle.Player1Characters[2]->SupportSkill->Id, "mobey_01_support");

  const auto& doral = *battle.Player2Characters[0];
  EXPECT_EQ(doral.StartingHealth, 70);
  EXPECT_FALSE(doral.Skills.contains(SkillID::SkillA));
  // The animation belongs to the chosen skill, not to the slot: doral_01_sp_03 sits in the second
  // slot and plays Skill_3.
  EXPECT_EQ(doral.Skills.at(SkillID::SkillB).AnimType, CharacterAnimType::Skill_3);
  EXPECT_FALSE(battle.Player2Characters[1]);
  EXPECT_EQ(battle.Player2UserInfo->Rank, GameData::Ranks().GetFromPoints(1200, Time::UtcNow()));
  EXPECT_FALSE(BattleParameters(BattleMode::Default, left, right).Player2UserInfo);
}

// A level is brought into range: 9000 ends at the last entry of the health table, -4 at level 1.
// An unknown support leaves its place null, so the one after it keeps its position.
TEST_F(BattleParametersTest, TakesNothingOfAnOpponentsLoadoutOnTrust) {
  auto loadout = PlayerLoadout::DefaultPlayer2Loadout();
  loadout.Level = 9000;
  loadout.MainCharacterSkinID = "../vekt_02";
  loadout.SupportCharacterIDs = {"nobody", "oska_01"};
  loadout.SupportLevel = {1, -4};
  const auto team = BattleParameters::CreateCharacterParameters(loadout, false);
  EXPECT_EQ(team[0]->MaxHealth, HealthOf("doral_01").back());
  EXPECT_EQ(team[0]->SkinId, "");
  EXPECT_FALSE(team[1]);
  EXPECT_EQ(team[2]->Level, 1);

  loadout.MainCharacterID = "nobody";
  // An unknown main character still yields an entry, so entry 0 can be dereferenced. Exactly one
  // error is expected, although the loadout names nobody as a support too.
  EXPECT_EQ(BattleParameters::CreateCharacterParameters(loadout, false)[0]->CharacterId, "");
  EXPECT_THAT(TakeErrors(), testing::ElementsAre(testing::HasSubstr("Character nobody not found")));
  EXPECT_THROW(BattleSkillParameters(tarvocore::GemColorCode::R, "x", "skill_1"), std::invalid_argument);
}

TEST_F(BattleParametersTest, ACharacterWithoutAHealthTableWaitsForTheReferees) {
  Json characters = *ReadTitleData("CharacterList");
  for (Json& character : characters.AsArray())
    character.Erase("HP");
  GameData::SetBattle(BattleDataWith({{"CharacterList", characters.Dump()}}));
  auto loadout = PlayerLoadout::DefaultPlayer1Loadout();
  loadout.Level = 4;
  const auto team = BattleParameters::CreateCharacterParameters(loadout, true);
  const auto& main = *team[0];
  // With no entries to choose from, level 4 becomes 1 and not 0.
  EXPECT_EQ(main.Level, 1);
  EXPECT_EQ(main.MaxHealth, 0);
  EXPECT_EQ(main.StartingHealth, 0);
}

TEST_F(BattleParametersTest, TheArenaCameraFillsTheTopOfAPortraitScreen) {
  const auto loadout = PlayerLoadout::DefaultPlayer1Loadout();
  // Builds the parameters anew for each call, so the current AppState and platform take effect.
  // The first check has to run before GameManager is spawned.
  const auto viewportOf = [&](BattleMode mode) {
    return BattleParameters(mode, loadout, loadout).CameraParameters.viewportRect;
  };
  const Rect fullScreen{0, 0, 1, 1};
  EXPECT_EQ(viewportOf(BattleMode::Default), fullScreen) << "with no game around it";

  auto& game = *Spawn(R"({"GameManager": {"homeScreenPath": "", "isInTestbedMode": true}})").Get<AppState>();
  EXPECT_EQ(viewportOf(BattleMode::Default), CameraParametersComp::ANIM_BATTLE_VP_RECT);
  EXPECT_EQ(viewportOf(BattleMode::AnimationTest), fullScreen);
  game.forcedPlatform = AppState::Platform::Console;
  EXPECT_EQ(viewportOf(BattleMode::Default), fullScreen);

  const auto camera = BattleParameters(BattleMode::Default, loadout, loadout).CameraParameters;
  EXPECT_EQ(camera.fov, 45);
  for (const char* layer : {"Default", "StaticGeo", "UI", "SupportCharacter_1", "OverlayVfx"}) {
    EXPECT_TRUE(camera.cullingMask.Contains(Layers::Named(layer))) << layer;
  }
  // A mask with all layers set would pass the loop above, so the excluded ones are checked as
  // well.
  for (const char* layer : {"GameBoard1", "GameBoard2", "Characters", "Cinematic"}) {
    EXPECT_FALSE(camera.cullingMask.Contains(Layers::Named(layer))) << layer;
  }
}

}  // namespace
}  // namespace tarvo
