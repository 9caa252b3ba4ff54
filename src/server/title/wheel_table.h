#pragma once

#include <map>

#include "core/progression/fortune_wheel_records.h"

namespace tarvo {

class TitleData;

/// A wheel that the tutorial hands out once, the same for everyone.
struct TutorialWheel {
  std::vector<tarvocore::FortuneWheelBox> Boxes;
  /// The first entry is the boat that its one spin wins.
  std::vector<int> SpinDice;

  void Describe(Fields& fields);
};

/// "server/FortuneWheel": how the prize wheel is drawn and what a refresh costs.
struct WheelTable {
  /// One rarity for each boat, in boat order.
  std::vector<std::string> Boats;
  /// By rarity, the chest of "server/Chests" that fills a boat.
  std::map<std::string, std::string> Chests;
  std::string RefreshCurrency;
  int RefreshCost = 0;
  /// How long a wheel lasts before it is drawn anew for nothing.
  int RefreshHours = 1;
  std::map<std::string, TutorialWheel> TutorialWheels;

  /// Throws `std::invalid_argument` naming what is wrong.
  void Check(const TitleData& title) const;
  void Describe(Fields& fields);
};

}  // namespace tarvo
