#pragma once

namespace tarvocore {

/// One line of a status message: how many effects of one kind a side has, and the turns of the longest.
struct BattleStatusInfo {
  int StackCount = 0;
  int LongestTurn = 0;
  int CurrentTurn = 0;
  int MaxTurn = 0;
};

}  // namespace tarvocore
