#pragma once

#include <map>

#include "base/date_time.h"
#include "core/progression/reward.h"

namespace tarvocore {

/// One boat of the prize wheel and the rewards that it carries.
struct FortuneWheelBox {
  /// Only the game sets it, when the open-all control opens the boat; it is never sent back.
  bool Opened = false;
  std::vector<Reward> Slots;
  std::string Rarity;

  void Describe(tarvo::Fields& fields);
};

/// A wheel as "fortuneWheelGet" serves it. The server has drawn it whole: the boats, and in `SpinDice` the
/// order in which they are won.
struct FortuneWheelContext {
  std::vector<FortuneWheelBox> Boxes;
  /// For each spin in turn, the boat that it wins: a permutation of the boats' positions.
  std::vector<int> SpinDice;
  int SpinCount = 0;
  /// The boats named by the first `SpinConsumed` entries of `SpinDice` are won.
  int SpinConsumed = 0;
  std::string RefreshCurrency;
  int RefreshCost = 0;
  /// When the wheel is drawn anew without payment.
  tarvo::DateTime FutureRefresh;
  /// What a boat of each rarity may hold, by rarity name.
  std::map<std::string, GachaDefinition> GachaDefinitions;

  void Describe(tarvo::Fields& fields);
};

/// The answer of "fortuneWheelIsOpen".
struct FortuneWheelStatus {
  int SpinConsumed = 0;
  int SpinTotal = 0;
  std::string RefreshCurrency;
  int RefreshCost = 0;
  tarvo::DateTime FutureRefresh;
  /// The spins that the player has won in ranked matches and not yet used.
  int SpinsWon = 0;

  /// Computed, never read from an answer.
  bool IsOpen() const { return SpinConsumed < SpinTotal; }
  /// Whether the player may spin now: a spin is won and a boat is left for it.
  bool CanSpin() const { return IsOpen() && SpinsWon > 0; }

  void Describe(tarvo::Fields& fields);
};

/// The answer of "fortuneWheelPurchaseRefresh".
struct FortuneWheelPurchaseReturn {
  static constexpr std::string_view INSUFFICIENT_CURRENCY = "INSUFFICIENT_CURRENCY";

  bool Success = false;
  /// Why it was not bought.
  std::string Message;
  std::string Currency;
  int Cost = 0;

  void Describe(tarvo::Fields& fields);
};

}  // namespace tarvocore
