#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tarvo {
class Fields;
}

namespace tarvocore {

/// One entry of the title data "AIList": the personality of a computer opponent.
struct AIParametersDatabaseElement {
  std::string ID;
  std::string Name;
  std::vector<float> TurnTimeRange;  ///< Shortest and longest turn at the lowest difficulty, in seconds.
  std::vector<std::string>
      ActiveColumns;                  ///< From the left: a constant below, or a preferred colour's letter.
  int MaxChainLength = 0;             ///< Largest group that it builds without crashing it; 0 for any.
  int AdjacentLinkPref = 0;           ///< Most neighbours of one colour that it still values.
  int MaxColumnSize = 0;              ///< Height that it tries to stay under; 0 for none.
  std::vector<int> ColorWeights;      ///< By GemColorCode.
  int CrashChainLengthThreshold = 0;  ///< Smallest group that it likes to crash.
  bool PowerGemPref = false;          ///< Whether it seeks or shuns power gems.

  void Describe(tarvo::Fields& fields);

  static constexpr std::string_view AVOIDED_COLUMN = "-1";
  static constexpr std::string_view NEUTRAL_COLUMN = "0";
  static constexpr std::string_view ACTIVE_COLUMN = "1";

  /// A column that the profile does not list is active.
  std::string_view GetActiveColumn(int column) const;
};

}  // namespace tarvocore
