#include "core/data/tutorial_step_data.h"

#include "base/fields.h"
#include "base/strings.h"
#include "core/data/constants.h"

namespace tarvocore {
namespace {

constexpr int PAIR_FIELD_COUNT = 4;
constexpr int BOARD_ENTRY_FIELD_COUNT = 6;

bool IsColour(int colour) {
  return colour >= 0 && colour <= Constants::DIAMONDINDEX;
}

}  // namespace

void GemQueueData::Describe(tarvo::Fields& fields) {
  fields.Optional("Gems", Gems);
  fields.Optional("PlayerIndex", PlayerIndex);
}

void StartBattleData::Describe(tarvo::Fields& fields) {
  fields.Optional("EnemyLoadout", EnemyLoadout);
  fields.Optional("GemQueue", GemQueue);
  fields.Optional("BoardState", BoardState);
  fields.Optional("Arena", Arena);
  fields.Optional("PlayFirstTimeAnimation", PlayFirstTimeAnimation);
  fields.Optional("PlayIntroAnimation", PlayIntroAnimation);
  fields.Optional("TutorialAIOverride", TutorialAIOverride);
  fields.Optional("ShowMinimap", ShowMinimap);
}

bool IsTutorialGemPair(std::string_view text) {
  const std::vector<std::string> parts = tarvo::Split(text, ',');
  if (parts.size() < PAIR_FIELD_COUNT) return false;
  for (int i = 0; i < PAIR_FIELD_COUNT; ++i) {
    const std::optional<int> value = tarvo::ParseInt(parts[i]);
    if (!value || (i % 2 == 0 && !IsColour(*value))) return false;
  }
  return true;
}

bool IsTutorialBoardEntry(const TutorialBoardEntry& entry) {
  if (entry.size() < BOARD_ENTRY_FIELD_COUNT) return false;
  const int column = entry[0];
  const int row = entry[1];
  return column >= 0 && column < Constants::BX && row >= 0 && row < Constants::BY && IsColour(entry[2]) &&
         entry[5] >= 0;
}

void ActivateLoadoutSlotsData::Describe(tarvo::Fields& fields) {
  fields.Optional("EnableSlot", EnableSlot);
  fields.Optional("IsLoadoutClickable", IsLoadoutClickable);
}

void VisualDialogData::Describe(tarvo::Fields& fields) {
  fields.Required("VisualDialogId", VisualDialogId);
  fields.Optional("ButtonLocalizationString", ButtonLocalizationString);
  fields.Optional("ShowFadeIn", ShowFadeIn);
}

}  // namespace tarvocore
