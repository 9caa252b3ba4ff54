// The records that the tutorial's script writes into the values of its steps.
#pragma once

#include <string>
#include <vector>

#include "core/combat/player_loadout.h"

namespace tarvo {
class Fields;
}

namespace tarvocore {

/// Pairs for the local player's board, each "colour,crash,colour,crash". The referee has one tutorial queue,
/// which it deals to the local player; `PlayerIndex` names the board that must exist.
struct GemQueueData {
  std::vector<std::string> Gems;
  int PlayerIndex = 0;

  void Describe(tarvo::Fields& fields);
};

/// One gem of a scripted board: column, row from the bottom, colour, kind (1 a crash gem), unused, counter.
using TutorialBoardEntry = std::vector<int>;

/// The scripted match. Without `GemQueue` the pairs are dealt as in any match.
struct StartBattleData {
  PlayerLoadout EnemyLoadout;
  GemQueueData GemQueue;
  std::vector<TutorialBoardEntry> BoardState;
  /// Empty keeps the default arena.
  std::string Arena;
  /// The chest that opens before the first match.
  bool PlayFirstTimeAnimation = false;
  bool PlayIntroAnimation = false;
  /// A computer profile for the opponent in place of its character's own.
  std::string TutorialAIOverride;
  bool ShowMinimap = true;

  void Describe(tarvo::Fields& fields);
};

/// A pair text that the referee can deal.
bool IsTutorialGemPair(std::string_view text);
/// A board entry that names a cell of the board.
bool IsTutorialBoardEntry(const TutorialBoardEntry& entry);

/// One loadout slot: whether a card may be dropped in, and whether a tap describes its character. A flag that
/// the step leaves out is off.
struct ActivateLoadoutSlotsData {
  bool EnableSlot = false;
  bool IsLoadoutClickable = false;

  void Describe(tarvo::Fields& fields);
};

/// A picture dialog and the text key of the button that closes it; empty for the usual one.
struct VisualDialogData {
  int VisualDialogId = 0;
  std::string ButtonLocalizationString;
  bool ShowFadeIn = false;

  void Describe(tarvo::Fields& fields);
};

}  // namespace tarvocore
