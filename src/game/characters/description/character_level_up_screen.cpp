/*
 * Fills and stages the level-up popup, and undoes the staging when it closes. Init reads the
 * options, puts the model between a black backdrop and the texts by means of two extra cameras,
 * then computes the old and new values and writes the labels. The labels are translated with the
 * screen itself as parameter provider, so the values and the current skill entry must be set
 * before a text is asked for. A tap leads through Finish to Exit, and Unload removes the cameras
 * and restores the borrowed depth.
 */
#include "game/characters/description/character_level_up_screen.h"

#include <regex>

#include "base/enum_names.h"
#include "base/log.h"
#include "base/strings.h"
#include "engine/anim/animator.h"
#include "engine/localization/localization.h"
#include "engine/render/camera.h"
#include "engine/text/label.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "game/backend/game_data.h"
#include "game/battle/camera/camera_manager.h"
#include "game/battle/character/battle_character_controller.h"
#include "game/battle/director/battle_manager.h"
#include "game/battle/widgets/skill_frame.h"
#include "game/shell/screens/ui_manager.h"

namespace tarvo {
namespace {

const RegisterComponent<CharacterLevelUpScreen> REGISTRATION("CharacterLevelUpScreen");

using tarvocore::AbilityComponentType;

constexpr const char* INIT_ANIMATION_TRIGGER = "Start";
/// Ends the term of a line that says the value alone, for a level that did not raise it.
constexpr std::string_view UNCHANGED_SUFFIX = "_UNCHANGED";
// Matches parameters that state a gain, such as {DAMAGEINCREASE} or {DELTADATAARRAY2}, but not
// totals such as {DAMAGE} or {DATAARRAY1}. Group 1 is the name without its braces, as
// GetParameterValue expects it.
const std::regex GAIN_PARAMETER(R"(\{([A-Z]*(DELTADATAARRAY[0-9]*|INCREASE))\})");
constexpr int OPTION_COUNT = 3;
// Below the popup's own camera, in this order: the black backdrop, then the character, then the texts.
constexpr float BACKDROP_DEPTH_BELOW_POPUP = 0.3f;
// With the popup at depth 10, the backdrop is at 9.7 and the character at 9.8.
constexpr float STAGE_DEPTH_BELOW_POPUP = 0.2f;

/// The camera that shows the model now: the last one drawn before `depth` that sees the model's layer.
Camera* CameraShowing(const Node& model, float depth) {
  Camera* found = nullptr;
  for (Camera* camera : Camera::All()) {
    // A camera with a target texture draws into that texture and not to the screen, so it cannot
    // be the one that shows the model.
    if (!camera->TargetTexture && camera->Depth < depth && camera->CullingMask.Contains(model.Layer()))
      found = camera;
  }
  return found;
}

std::string AmountTerm(AbilityComponentType type) {
  // Relies on the order of the enum: a type placed after DMGR gets an empty term.
  if (type > AbilityComponentType::DMGR) return "";
  return fmt::format("IDS_TARVO_D01_UI_ABILITY_TYPE_VALUE_{}_UPDATE", EnumName(type));
}

/// An entry of a level table, or 0 beyond it.
int At(const std::vector<int>& table, int index) {
  return index >= 0 && index < std::ssize(table) ? table[index] : 0;
}

}  // namespace

void CharacterLevelUpScreen::Describe(Fields& fields) {
  TarvoScreen::Describe(fields);
  fields.Required("LevelNumberText", LevelNumberText);
  fields.Required("DamageText", DamageText);
  fields.Required("HealthPointsText", HealthPointsText);
  fields.Required("LevelUpContainer", LevelUpContainer);
  fields.Required("UnlockedContainer", UnlockedContainer);
  fields.Required("SupportSkillName", SupportSkillName);
  fields.Required("SuperSkillName", SuperSkillName);
  fields.Optional("SupportSkillInfo", SupportSkillInfo);
  fields.Optional("SuperSkillInfo", SuperSkillInfo);
  fields.Optional("CinematicCamera", CinematicCamera);
  fields.Handler("Exposed_OnPointerClick", &CharacterLevelUpScreen::Exposed_OnPointerClick);
}

Routine CharacterLevelUpScreen::Init(ScreenOptions options) {
  // Taps are ignored until the end of Init sets this again. A wrong option count is logged but
  // does not stop the setup, so each option is tested for null on its own.
  Initialized = false;
  ConfiguredValues.reset();
  if (options.Count() != OPTION_COUNT) {
    Log::Error("CharacterLevelUpScreen: Invalid parameter count! {}", options.Count());
  }
  const auto* record = options.Find<std::shared_ptr<tarvocore::PlayerCharacter>>(0);
  ConfiguredCharacter = record ? *record : nullptr;
  const auto* controller = options.Find<Handle<BattleCharacterController>>(2);
  ConfiguredCharacterController = controller ? *controller : nullptr;
  // Without a record there is nothing to celebrate: the popup still closes on a tap.
  const int level = ConfiguredCharacter ? ConfiguredCharacter->CharacterLevel : 1;

  // The two containers exclude each other: level 1 shows the unlocked one, level 2 and above the
  // level-up one.
  LevelUpContainer->GetNode().SetActive(level > 1);
  UnlockedContainer->GetNode().SetActive(level < 2);
  (level > 1 ? LevelUpContainer : UnlockedContainer)->SetTrigger(INIT_ANIMATION_TRIGGER);
  LevelNumberText->SetText(UIManager::TranslateTerm("IDS_TARVO_D01_UI_CHARACTER_LEVELUP_LEVELHEADER", this));

  UIAndVFXCamera = ScreenCanvas() ? ScreenCanvas()->GetCamera() : nullptr;
  if (UIAndVFXCamera) {
    UIAndVFXCamera->CullingMask = LayerMask(0);
    UIAndVFXCamera->CullingMask.Add(Layers::Named("OverlayVfx"));
    UIAndVFXCamera->CullingMask.Add(Layers::UI);
  }
  const auto* model = options.Find<Handle<Node>>(1);
  // Has to run before the cinematic camera's depth is raised below. CameraShowing accepts cameras
  // strictly below the popup's depth, so a raised one would no longer be found as the source.
  StageCharacter(model ? model->Get() : nullptr);
  if (ConfiguredCharacterController) {
    if (Camera* cinematic = ConfiguredCharacterController->CinematicCamera) {
      OriginalCinematicCameraDepth = cinematic->Depth;
      if (UIAndVFXCamera) cinematic->Depth = UIAndVFXCamera->Depth;
    }
    ConfiguredCharacterController->PlayAnimation(CharacterAnimType::Victory);
  }
  SetupLevelValues();
  Initialized = true;
  co_await NextFrame();
}

void CharacterLevelUpScreen::StageCharacter(Node* model) {
  // The popup's canvas draws only its texts, so that the character can stand between them and a black
  // backdrop that hides the screen beneath. The framing stays that of the camera that showed the model.
  if (!UIAndVFXCamera || !model) return;
  Camera* source = CameraShowing(*model, UIAndVFXCamera->Depth);
  if (!source) return;

  // Both new cameras are children of the source's node and so move with it. This one has an empty
  // culling mask: it draws no objects and just clears the screen to black.
  Camera& backdrop = source->GetNode().CreateChild("LevelUp Backdrop").Add<Camera>();
  backdrop.CullingMask = LayerMask(0);
  backdrop.ClearFlags = CameraClearFlags::SolidColor;
  backdrop.BackgroundColor = Color::Black();
  backdrop.Depth = UIAndVFXCamera->Depth - BACKDROP_DEPTH_BELOW_POPUP;
  Backdrop = backdrop;

  Camera& stage = source->GetNode().CreateChild("LevelUp CinematicCamera").Add<Camera>();
  // Copies the settings part of the source alone. The clear flags and depth are set afterwards, as
  // the copy would overwrite them.
  static_cast<CameraSettings&>(stage) = *source;
  // Clearing depth alone keeps the black that the backdrop has just drawn.
  stage.ClearFlags = CameraClearFlags::Depth;
  stage.Depth = UIAndVFXCamera->Depth - STAGE_DEPTH_BELOW_POPUP;
  CinematicCamera = stage;
}

void CharacterLevelUpScreen::SetupLevelValues() {
  if (!ConfiguredCharacter) return;
  const int level = ConfiguredCharacter->CharacterLevel;
  const int newLevel = std::max(level, 1);
  // Level 5 compares table entries 4 and 3. Level 1 compares entry 0 with itself, so the gains
  // come out as 0.
  const int previousLevel = level >= 2 ? level - 1 : 1;
  const int unit = GameData::Gameplay().HealthUnit();
  const auto* definition = GameData::CharacterDB().GetCharacter(ConfiguredCharacter->CharacterDatabaseID);
  if (!definition) return;

  // Must be filled before the LineTerm calls below, which ask GetParameterValue for the gains.
  // Each value is divided before the subtraction, so the gain equals the difference of the two
  // numbers as shown: with a unit of 10, 1009 and 1011 become 100 and 101, a gain of 1.
  ConfiguredValues = LevelUpValues{.OldHP = At(definition->HP, previousLevel - 1) / unit,
                                   .NewHP = At(definition->HP, newLevel - 1) / unit,
                                   .OldDMG = At(definition->HeavyAttackDMG, previousLevel - 1) / unit,
                                   .NewDMG = At(definition->HeavyAttackDMG, newLevel - 1) / unit};
  DamageText->SetText(UIManager::TranslateTerm(LineTerm("IDS_TARVO_D01_UI_CHARACTER_LEVELUP_DAMAGE"), this));
  HealthPointsText->SetText(
      UIManager::TranslateTerm(LineTerm("IDS_TARVO_D01_UI_CHARACTER_LEVELUP_HP"), this));
  SetupSkill(SupportSkillName, SupportSkillInfo, definition->GetSupportSkill(), newLevel, previousLevel);
  SetupSkill(SuperSkillName, SuperSkillInfo, definition->GetSuper(), newLevel, previousLevel);
}

void CharacterLevelUpScreen::SetupSkill(Label* nameText, const std::vector<SkillInfoElements>& rows,
                                        const tarvocore::AbilityDatabaseElement* skill, int newLevel,
                                        int previousLevel) {
  // Without a skill the rows are hidden and the name label is left as it is.
  if (!skill) {
    for (const auto& row : rows)
      SkillFrame::SetInfoElementActive(row, false);
    return;
  }
  if (nameText) nameText->SetText(UIManager::TranslateTerm(skill->DisplayName));
  const std::vector<SkillInfo> now = skill->GetSkillInfo(newLevel - 1);
  const std::vector<SkillInfo> before = skill->GetSkillInfo(previousLevel - 1);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const SkillInfoElements& row = rows[i];
    // Rows and skill entries pair up by index; a row with no entry is hidden.
    if (i >= now.size()) {
      if (row.root) row.root->SetActive(false);
      continue;
    }
    CurrentSkillInfo = &now[i];
    OldSkillInfo = i < before.size() ? &before[i] : nullptr;
    if (row.root) row.root->SetActive(true);
    if (row.icon) {
      const auto icon = SkillFrame::TypeIcon(now[i].type);
      row.icon->SetSprite(icon);
      row.icon->SetEnabled(icon != nullptr);
    }
    if (row.amountText)
      row.amountText->SetText(UIManager::TranslateTerm(LineTerm(AmountTerm(now[i].type)), this));
  }
  // These pointers lead into the local vectors above, so they must be cleared before the method
  // returns. From then on GetParameterValue no longer answers skill parameters.
  CurrentSkillInfo = nullptr;
  OldSkillInfo = nullptr;
}

// Reads the one-based number after the prefix: "DELTADATAARRAY2" gives 2 and so index 1, while a
// missing number gives index 0. An index past the entry's values yields 0. The name must contain
// the prefix, which the callers check first.
std::optional<int> CharacterLevelUpScreen::Value(const SkillInfo& entry, const std::string& name,
                                                 std::string_view prefix) const {
  const auto start = name.find(prefix);
  const int n = ParseInt(std::string_view(name).substr(start + prefix.size())).value_or(0);
  if (n < 0) return 0;
  const int index = n > 0 ? n - 1 : 0;
  return index < std::ssize(entry.values) ? entry.GetDisplay(index) : 0;
}

std::string CharacterLevelUpScreen::LineTerm(const std::string& term) {
  const std::optional<std::string> text = Localization::Find(term);
  const std::string unchanged = term + std::string(UNCHANGED_SUFFIX);
  // Without both texts there is nothing to choose between, so the plain term stands.
  if (!text || !Localization::Find(unchanged)) return term;
  bool showsGains = false;
  for (auto match = std::sregex_iterator(text->begin(), text->end(), GAIN_PARAMETER);
       match != std::sregex_iterator(); ++match) {
    showsGains = true;
    // One gain other than "0" keeps the normal line. A parameter with no answer counts as such,
    // since its empty string differs from "0".
    if (GetParameterValue((*match)[1].str()).value_or("") != "0") return term;
  }
  return showsGains ? unchanged : term;
}

std::optional<std::string> CharacterLevelUpScreen::GetParameterValue(const std::string& paramString) {
  if (ConfiguredValues) {
    const auto& values = *ConfiguredValues;
    if (paramString == "DAMAGE") return std::to_string(values.NewDMG);
    if (paramString == "DAMAGEINCREASE") return std::to_string(values.NewDMG - values.OldDMG);
    if (paramString == "HEALTH") return std::to_string(values.NewHP);
    if (paramString == "HEALTHINCREASE") return std::to_string(values.NewHP - values.OldHP);
  }
  if (paramString == "LEVEL" && ConfiguredCharacter)
    return std::to_string(ConfiguredCharacter->CharacterLevel);
  if (!CurrentSkillInfo) return std::nullopt;
  // Tested before the plain form because "DELTADATAARRAY" contains "DATAARRAY". With no old entry
  // the name falls through to that test, and the whole new value is given as the gain.
  if (OldSkillInfo && paramString.find("DELTADATAARRAY") != std::string::npos) {
    return std::to_string(*Value(*CurrentSkillInfo, paramString, "DELTADATAARRAY") -
                          *Value(*OldSkillInfo, paramString, "DELTADATAARRAY"));
  }
  if (paramString.find("DATAARRAY") != std::string::npos)
    return std::to_string(*Value(*CurrentSkillInfo, paramString, "DATAARRAY"));
  return std::nullopt;
}

void CharacterLevelUpScreen::Exposed_OnPointerClick() {
  if (!Initialized) return;
  if (ConfiguredCharacterController) ConfiguredCharacterController->PlayAnimation(CharacterAnimType::Reset);
  Finish();
}

void CharacterLevelUpScreen::Finish() {
  // An unset onCloseCheck counts as consent.
  if (!Initialized || (onCloseCheck && !onCloseCheck())) return;
  if (const auto director = BattleManager::instance()) director->ResetCharacterDirectionalLight();
  Exit();
}

void CharacterLevelUpScreen::Unload() {
  // The camera is removed by its node's name, so this has to precede the destruction of that node.
  if (const auto cameras = CameraManager::instance(); cameras && CinematicCamera)
    cameras->RemoveCamera(CinematicCamera->GetNode().Name());
  // Both hang under the camera of the screen beneath, which outlives this popup.
  for (Camera* own : {Backdrop.Get(), CinematicCamera.Get()}) {
    if (own) own->GetNode().Destroy();
  }
  if (ConfiguredCharacterController && ConfiguredCharacterController->CinematicCamera)
    ConfiguredCharacterController->CinematicCamera->Depth = OriginalCinematicCameraDepth;
  Initialized = false;
  TarvoScreen::Unload();
}

}  // namespace tarvo
