/*
 * Fills the battle HUD's character panels from the battle parameters, then shows, hides and
 * animates them. ApplyBattleParamsToCharacterUI runs each side through SetCharacters, which gives
 * entry 0 of the list to the main group and the entries after it to the support groups. Names,
 * levels and colours are set directly, while icons and poses come in through CharacterLoader
 * callbacks. SetCharacterComponentsActive takes its lists from battleParams, so that has to be set
 * before it is called.
 */
#include "engine/anim/animator.h"
#include "engine/text/label.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/battle/character/battle_character_controller.h"
#include "game/battle/character/character_definition.h"
#include "game/battle/character/character_loader.h"
#include "game/battle/director/battle_manager.h"
#include "game/battle/effects/soft_mask.h"
#include "game/battle/hud/battle_hud.h"
#include "game/battle/widgets/battle_health_bar.h"
#include "game/battle/widgets/charged_button.h"
#include "game/battle/widgets/super_meter.h"
#include "game/content/audio/audio_manager.h"

namespace tarvo {
namespace {

using tarvocore::SkillID;

// Either widget may be absent from a group, so each is checked on its own.
void ShowNameAndPortrait(const CharacterGroup& group, bool show) {
  if (group.nameText) group.nameText->GetNode().SetActive(show);
  if (group.portrait) group.portrait->GetNode().SetActive(show);
}

/// In the costume and colour that the character fights in. A support's picture stays as it is when the
/// character has no such icon; a main portrait is left empty.
void LoadIconInto(Handle<Image> image, const BattleCharacterParameters& record, IconType type) {
  // One of the two ids is enough for a lookup; with neither, the image keeps what it shows.
  if (!image || (record.CharacterId.empty() && record.SkinId.empty())) return;
  const bool keepsTemplate = type != IconType::CharacterPortrait;
  CharacterLoader::LoadPortraitOfLook(record.CharacterId, record.SkinId, record.ColorIndex, type,
                                      [image, keepsTemplate](std::shared_ptr<Sprite> icon) {
                                        // The image may be gone by the time the icon arrives, so
                                        // the captured handle is tested again here.
                                        if (image && (icon || !keepsTemplate))
                                          image->SetSprite(std::move(icon));
                                      });
}

/// Poses a picture as the character's definition asks. A mask on it is moved so that it stays in its frame.
void LoadPoseInto(Handle<RectTransform> rect, Handle<SoftMask> mask, const BattleCharacterParameters& record,
                  CharacterDefinition::Offset CharacterDefinition::*pose) {
  if (!rect || record.CharacterId.empty()) return;
  // `pose` selects which offset of the definition applies, so main portraits and support icons
  // share this code.
  const auto apply = [rect, mask, pose](std::shared_ptr<CharacterDefinition> definition) {
    if (!rect || !definition) return;
    const CharacterDefinition::Offset& offset = (*definition).*pose;
    rect->SetAnchoredPosition(offset.Pos);
    rect->GetNode().SetLocalEuler(offset.Rot);
    if (!mask) return;
    // The shift becomes a fraction of the rect's height: a Pos.y of 20 on a rect 400 high adds
    // 0.05. The call after it hands the new offset to the materials.
    mask->MaskOffset.y += offset.Pos.y / rect->Height();
    mask->SetMaskOnMaterials();
  };
  CharacterLoader::LoadDefinition(record.CharacterId, DefinitionType::BattleDef, apply);
}

/// The left side's skill backgrounds are tinted again as they come back.
void ShowSupports(const std::vector<CharacterSupportGroup>& groups,
                  const BattleParameters::Characters& characters, bool show, bool tints) {
  for (std::size_t i = 0; i < groups.size(); ++i) {
    // Entry 0 is the main character, so group 0 belongs to entry 1. A short list or an empty entry
    // gives null, which keeps the group hidden even when `show` is true.
    const auto* character = i + 1 < characters.size() && characters[i + 1] ? &*characters[i + 1] : nullptr;
    groups[i].baseObject->SetActive(show && character);
    if (show && tints && character && character->SupportSkill)
      groups[i].supportSkillIconBg->SetColor(character->SupportSkill->Color);
  }
}

}  // namespace

void BattleHud::ApplyBattleParamsToCharacterUI(const BattleParameters& parameters) {
  SetCharacters(parameters.Player1Characters, true);
  SetCharacters(parameters.Player2Characters, false);
}

// The list must not be empty, because its front entry is read unchecked. That entry may itself
// hold no character.
void BattleHud::SetCharacters(const BattleParameters::Characters& characters, bool isPlayer1) {
  const CharacterGroup& group = GroupOf(isPlayer1 ? 0 : 1);
  const auto& main = characters.front();
  SetCharacter(main, group);
  // Without a character or a positive maximum the bar starts full, and nothing is divided by zero.
  // The cast keeps the fraction: 750 of 1000 gives 0.75 and not 0.
  const bool hasHealth = main && main->MaxHealth > 0;
  group.battleHealthBar->Initialize(hasHealth ? static_cast<float>(main->StartingHealth) / main->MaxHealth
                                              : 1);

  const auto& supports = isPlayer1 ? player1SupportGroups : player2SupportGroups;
  // Stops at the shorter of the two lists. With three entries and two groups, groups 0 and 1 take
  // entries 1 and 2.
  for (std::size_t i = 0; i < supports.size() && i + 1 < characters.size(); ++i)
    SetSupportCharacter(characters[i + 1], supports[i]);
}

void BattleHud::SetCharacter(const std::optional<BattleCharacterParameters>& record,
                             const CharacterGroup& group) {
  if (!record) return ShowNameAndPortrait(group, false);
  if (group.nameText) group.nameText->SetText(record->Name);
  if (group.characterLevelText) group.characterLevelText->SetText(std::to_string(record->Level));
  LoadIconInto(group.portrait, *record, IconType::CharacterPortrait);
  LoadPoseInto(group.portraitOffset, group.characterPortraitMask, *record,
               &CharacterDefinition::battleHudPortraitOffset);
  // Emptied before the skill lookup, so that the meter also starts at zero for a character without
  // a super.
  if (group.superMeter) group.superMeter->SetFillAmount(0);

  const auto found = record->Skills.find(SkillID::SkillSuper);
  if (found == record->Skills.end()) return;
  const BattleSkillParameters& super = found->second;
  if (group.superMeter) group.superMeter->SetColor(super.ColorCode);
  // The button follows the record's own IsPlayer1, not the group that was passed in.
  if (const auto& button = record->IsPlayer1 ? player1SuperButton : player2SuperButton)
    button->Init(super.MaxCharge, super.Color, super.ColorCode, record->CharacterId, SkillID::SkillSuper);
}

void BattleHud::SetSupportCharacter(const std::optional<BattleCharacterParameters>& record,
                                    const CharacterSupportGroup& group) {
  if (!record) return ShowNameAndPortrait(group, false);
  group.baseObject->SetActive(true);
  if (group.nameText) group.nameText->SetText(record->Name);
  LoadIconInto(group.portrait, *record, IconType::HealthbarSupport);
  LoadIconInto(group.supportSkillIcon, *record, IconType::SupportButton);
  LoadPoseInto(group.supportIconOffset, nullptr, *record, &CharacterDefinition::battleHudSupportOffset);
  if (record->SupportSkill) group.supportSkillIconBg->SetColor(record->SupportSkill->Color);
  if (group.finalEffect) group.finalEffect->SetEnabled(false);
}

void BattleHud::SetCharacterComponentsActive(bool active) {
  ShowSupports(player1SupportGroups, battleParams->Player1Characters, active, true);
  ShowSupports(player2SupportGroups, battleParams->Player2Characters, active, false);
  for (const int side : {0, 1}) {
    const CharacterGroup& group = GroupOf(side);
    ShowNameAndPortrait(group, active);
    if (group.characterLevel) group.characterLevel->SetActive(active);
    // The fighters are switched together with their panels. Both controllers have to exist by now.
    BattleManager::instance()->GetBattleController(side)->SetVisibility(active);
  }
}

// The super's sound plays for both sides, while support animations run for player 1 only. The
// trigger name is built from the slot, so slot 1 fires "SupportActive1" and the animator needs a
// trigger of that form for each slot.
void BattleHud::OnSkillUsed(bool isPlayer1, SkillID skillId) {
  if (skillId == SkillID::SkillSuper) {
    AudioManager::instance()->PlayOneShot("event:/UI/UI_Gameplay_SuperMeterUse");
  } else if (isPlayer1 && tarvocore::IsSupportSkill(skillId)) {
    const int slot = BattleManager::GetSupportIndexFromSkillID(skillId);
    supportIconAnimation->Get<Animator>()->SetTrigger(fmt::format("SupportActive{}", slot));
  }
}

}  // namespace tarvo
