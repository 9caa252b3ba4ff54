/*
 * Switches the display under one support slot between locked, open and empty, and open and filled.
 * UpdateSlotInfoState takes the slot from the loadout widget and the unlock state from the player
 * data, then shows or hides groups to match. It keeps no result, so it has to be called again
 * after either of them changes. For a locked slot it hands itself to the translation, which can
 * then get the unlock counts from GetParameterValue.
 */
#include "game/characters/loadout/support_slot_info_element.h"

#include <fmt/format.h>

#include "engine/text/label.h"
#include "game/backend/game_data.h"
#include "game/backend/player/play_fab_user_data.h"
#include "game/characters/loadout/loadout_widget.h"
#include "game/shell/controls/advanced_progress_bar.h"
#include "game/shell/screens/ui_manager.h"

namespace tarvo {
namespace {

const RegisterComponent<SupportSlotInfoElement> REGISTRATION("SupportSlotInfoElement");

}  // namespace

void SupportSlotInfoElement::Describe(Fields& fields) {
  fields.Optional("isSupport1", isSupport1);
  fields.Optional("addGroup", addGroup);
  fields.Optional("lockGroup", lockGroup);
  fields.Optional("lockProgressBar", lockProgressBar);
  fields.Optional("lockProgressText", lockProgressText);
  fields.Optional("lockDescriptionText", lockDescriptionText);
}

void SupportSlotInfoElement::UpdateSlotInfoState() {
  const LoadoutWidget* widget = LoadoutWidget::Instance();
  if (!widget) return;
  const auto& player = *PlayFabUserData::instance();
  const LoadoutElementSlot& slot =
      isSupport1 ? *widget->supportCharacter1Slot : *widget->supportCharacter2Slot;
  const bool unlocked = isSupport1 ? player.IsSupportSlot1Unlocked() : player.IsSupportSlot2Unlocked();
  // A slot without an id and a slot with an empty id both count as empty.
  const bool empty = slot.LoadedCharacterId().value_or("").empty();
  if (addGroup) addGroup->SetActive(unlocked && empty);
  if (!lockGroup) return;
  lockGroup->SetActive(!unlocked);
  if (unlocked) return;

  const auto& gameplay = GameData::Gameplay();
  const int needed =
      isSupport1 ? gameplay.MinVictoriesToUnlockSupport1 : gameplay.MinVictoriesToUnlockSupport2;
  const int battles = player.NumberOfPVPBattlesCompleted();
  if (lockDescriptionText) {
    lockDescriptionText->SetText(
        UIManager::TranslateTerm(isSupport1 ? "IDS_TARVO_D01_UI_TUTORIALUNLOCK_SUPPORT1_UNLOCK_PROGRESS"
                                            : "IDS_TARVO_D01_UI_TUTORIALUNLOCK_SUPPORT2_UNLOCK_PROGRESS",
                                 this));
  }
  // With a requirement of 0 or less there is no progress to draw, so the bar and the text are both
  // hidden.
  const bool showsProgress = needed > 0;
  if (lockProgressBar) {
    lockProgressBar->GetNode().SetActive(showsProgress);
    if (showsProgress) {
      lockProgressBar->SetSteps(needed);
      // The bar is held between 0 and needed, while the text below prints the count as it is: 3
      // battles of 5 give step 3 and "3/5".
      lockProgressBar->SetStep(std::min(std::max(battles, 0), needed));
    }
  }
  if (lockProgressText) {
    lockProgressText->GetNode().SetActive(showsProgress);
    if (showsProgress) lockProgressText->SetText(fmt::format("{}/{}", battles, needed));
  }
}

// Answers for both slots, whichever one isSupport1 selects, and gives nullopt for other names.
std::optional<std::string> SupportSlotInfoElement::GetParameterValue(const std::string& parameter) {
  const auto& gameplay = GameData::Gameplay();
  if (parameter == "SUPPORT_1_UNLOCK") return std::to_string(gameplay.MinVictoriesToUnlockSupport1);
  if (parameter == "SUPPORT_2_UNLOCK") return std::to_string(gameplay.MinVictoriesToUnlockSupport2);
  return std::nullopt;
}

}  // namespace tarvo
