/*
 * Fills an overlay with both sides' support levels, affinity icons and drop patterns, and with two
 * skills of side 0. Init does the filling from two sources: the battle parameters in the first
 * option give the supports, and the player controllers of the puzzle client give the rest. The
 * battle manager therefore needs its client before the overlay first opens. A side without a
 * controller or a chosen character keeps the affinity icon and drop pattern that the scene has.
 */
#include "game/battle/screens/battle_info_overlay.h"

#include "engine/text/label.h"
#include "engine/ui/image.h"
#include "engine/ui/layout/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "game/battle/board/player_controller.h"
#include "game/battle/client/puzzle_client.h"
#include "game/battle/definitions/affinity_definition.h"
#include "game/battle/director/battle_manager.h"
#include "game/battle/widgets/drop_gem_display.h"

namespace tarvo {
namespace {

const RegisterComponent<BattleInfoOverlay> REGISTRATION("BattleInfoOverlay");

}  // namespace

void BattleInfoOverlay::LevelInfo::Describe(Fields& fields) {
  fields.Required("levelInfoContainer", levelInfoContainer);
  fields.Required("levelText", levelText);
}

void BattleInfoOverlay::SkillInfoContainer::Describe(Fields& fields) {
  fields.Required("ContainerObject", containerObject);
  fields.Required("PowerGemCellTemplate", powerGemCellTemplate);
  fields.Required("PowerGemPreviewLayout", powerGemPreviewLayout);
  fields.Required("SkillName", skillName);
}

void BattleInfoOverlay::Describe(Fields& fields) {
  TarvoScreen::Describe(fields);
  fields.Required("LvlInfoSupportP1_1", sides[0].supportLevels[0]);
  fields.Required("LvlInfoSupportP1_2", sides[0].supportLevels[1]);
  fields.Required("LvlInfoSupportP2_1", sides[1].supportLevels[0]);
  fields.Required("LvlInfoSupportP2_2", sides[1].supportLevels[1]);
  fields.Required("DropPatternContainerP1", sides[0].dropPattern);
  fields.Required("DropPatternContainerP2", sides[1].dropPattern);
  fields.Required("AffinityImageP1", sides[0].affinityImage);
  fields.Required("AffinityImageP2", sides[1].affinityImage);
  fields.Required("SkillContainerP1A", skillContainerP1A);
  fields.Required("SkillContainerP1B", skillContainerP1B);
}

Routine BattleInfoOverlay::Init(ScreenOptions options) {
  // Filled on the first opening only; later ones do not read the options. A second run would add
  // another set of gem cells to the previews, since SetupAbility creates cells without removing
  // old ones.
  if (!std::exchange(isLoaded, true)) {
    const auto& battle = *options.Get<std::shared_ptr<const BattleParameters>>(0);
    const PuzzleClient& client = *BattleManager::instance()->GetPuzzleClient();
    for (const int side : {0, 1}) {
      SetSupportLevelInfo(battle.CharactersOf(side), sides[side]);
      SetAffinityInfo(client.GetPlayerController(side), sides[side]);
      SetDropGems(client.GetPlayerController(side), sides[side]);
    }
    SetAbilityInfo(client.GetPlayerController(0));
  }
  co_await NextFrame();
}

void BattleInfoOverlay::SetSupportLevelInfo(const BattleParameters::Characters& characters,
                                            const Side& side) {
  for (int slot = 0; slot < std::ssize(side.supportLevels); ++slot) {
    const LevelInfo& info = side.supportLevels[slot];
    // Entry 0 is skipped: support slots 0 and 1 show characters 1 and 2. An empty entry hides its
    // level container.
    const auto& support = characters[slot + 1];
    info.levelInfoContainer->SetActive(support.has_value());
    if (support) info.levelText->SetText(std::to_string(support->Level));
  }
}

void BattleInfoOverlay::SetAffinityInfo(const PlayerController* controller, const Side& side) {
  const auto* character = controller ? controller->ChosenCharacter() : nullptr;
  if (!character) return;
  side.affinityImage->SetSprite(
      AffinityDefinition::Instance()->GetAffinityIcon(character->GetPrimaryAffinity()));
}

void BattleInfoOverlay::SetDropGems(const PlayerController* controller, const Side& side) {
  const auto* character = controller ? controller->ChosenCharacter() : nullptr;
  if (character) side.dropPattern->SetDropGemDisplay(character->DropPattern);
}

void BattleInfoOverlay::SetAbilityInfo(const PlayerController* controller) const {
  if (!controller) return;
  SetupAbility(controller->GetSkill(tarvocore::SkillID::SkillA), skillContainerP1A);
  SetupAbility(controller->GetSkill(tarvocore::SkillID::SkillB), skillContainerP1B);
}

void BattleInfoOverlay::SetupAbility(const tarvocore::AbilityDatabaseElement* skill,
                                     const SkillInfoContainer& container) {
  if (!skill) return;
  container.containerObject->SetActive(true);
  container.skillName->SetTerm(skill->DisplayName);
  // The preview needs exactly two numbers, rows and then columns. With any other count the skill
  // shows its name without a new preview.
  if (skill->ChargeData.size() != 2) return;

  const int rows = skill->ChargeData[0];
  Grid& preview = *container.powerGemPreviewLayout;
  preview.Columns = skill->ChargeData[1];
  // The template is coloured before the loop, so that the copies come out in the skill's colour.
  container.powerGemCellTemplate->Get<Image>()->SetColor(
      AffinityDefinition::Instance()->AffinityColors().GetByColorCode(skill->Color));
  // Charge data of 2 and 3 makes 6 cells in 3 columns. Each copy is switched on explicitly, so the
  // template itself may stay inactive.
  for (int i = 0; i < rows * preview.Columns; ++i)
    Instantiate(*container.powerGemCellTemplate, &preview.GetNode()).SetActive(true);
  // Measured last, once the column count is set and the cells are in the layout.
  RectOf(preview).SetSize({preview.PreferredLength(HORIZONTAL), preview.PreferredLength(VERTICAL)});
}

}  // namespace tarvo
