#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/data/ability_database_element.h"
#include "core/progression/player_character.h"
#include "engine/localization/localization.h"
#include "game/battle/widgets/skill_info_elements.h"
#include "game/shell/screens/tarvo_screen.h"

namespace tarvo {

class Animator;
class BattleCharacterController;
class Camera;
class Label;

/// Celebrates a character's new level over its description: the model cheers while the popup shows the new
/// health, damage and skill values with what they gained. Options: the character's record (shared, already
/// at the new level), its model and its controller (handles). A tap closes it.
class CharacterLevelUpScreen : public TarvoScreen, public ParameterProvider {
 public:
  using SkillInfo = tarvocore::AbilityDatabaseElement::SkillInfo;

  struct LevelUpValues {
    int Level = 0;
    int OldHP = 0;
    int NewHP = 0;
    int OldDMG = 0;
    int NewDMG = 0;
  };

  void Describe(Fields& fields) override;
  void Unload() override;
  std::optional<std::string> GetParameterValue(const std::string& paramString) override;

  void Exposed_OnPointerClick();
  void Finish();
  void SetupLevelValues();

  /// While it answers false, the popup stays.
  std::function<bool()> onCloseCheck;

 protected:
  Routine Init(ScreenOptions options) override;

 private:
  void StageCharacter(Node* model);
  void SetupSkill(Label* nameText, const std::vector<SkillInfoElements>& rows,
                  const tarvocore::AbilityDatabaseElement* skill, int newLevel, int previousLevel);
  std::optional<int> Value(const SkillInfo& entry, const std::string& name, std::string_view prefix) const;
  /// The term of a line, or its variant without the gains when every gain that it shows is nothing.
  std::string LineTerm(const std::string& term);

  Handle<Label> LevelNumberText;
  Handle<Label> DamageText;
  Handle<Label> HealthPointsText;
  Handle<Animator> LevelUpContainer;
  Handle<Animator> UnlockedContainer;
  Handle<Label> SupportSkillName;
  Handle<Label> SuperSkillName;
  std::vector<SkillInfoElements> SupportSkillInfo;
  std::vector<SkillInfoElements> SuperSkillInfo;
  Handle<Camera> CinematicCamera;

  bool Initialized = false;
  std::shared_ptr<tarvocore::PlayerCharacter> ConfiguredCharacter;
  Handle<BattleCharacterController> ConfiguredCharacterController;
  std::optional<LevelUpValues> ConfiguredValues;
  Handle<Camera> UIAndVFXCamera;
  Handle<Camera> Backdrop;
  float OriginalCinematicCameraDepth = 0;
  const SkillInfo* CurrentSkillInfo = nullptr;
  const SkillInfo* OldSkillInfo = nullptr;
};

}  // namespace tarvo
