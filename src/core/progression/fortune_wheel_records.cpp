/*
 * Names the fields under which the prize wheel's records travel. A context nests its boxes, and
 * each box nests its rewards, so one description leads into the next.
 */
#include "core/progression/fortune_wheel_records.h"

namespace tarvocore {

void FortuneWheelBox::Describe(tarvo::Fields& fields) {
  fields.Optional("Opened", Opened);
  fields.Optional("Slots", Slots);
  fields.Optional("Rarity", Rarity);
}

// SpinDice refers to boxes by their position in Boxes, so the order of both lists carries meaning.
void FortuneWheelContext::Describe(tarvo::Fields& fields) {
  fields.Optional("Boxes", Boxes);
  fields.Optional("SpinDice", SpinDice);
  fields.Optional("SpinCount", SpinCount);
  fields.Optional("SpinConsumed", SpinConsumed);
  fields.Optional("RefreshCurrency", RefreshCurrency);
  fields.Optional("RefreshCost", RefreshCost);
  fields.Optional("FutureRefresh", FutureRefresh);
  fields.Optional("GachaDefinitions", GachaDefinitions);
}

// IsOpen and CanSpin have no field, as they follow from the counts: with 8 of 8 spins consumed the
// wheel is closed, even if SpinsWon is 2.
void FortuneWheelStatus::Describe(tarvo::Fields& fields) {
  fields.Optional("SpinConsumed", SpinConsumed);
  fields.Optional("SpinTotal", SpinTotal);
  fields.Optional("RefreshCurrency", RefreshCurrency);
  fields.Optional("RefreshCost", RefreshCost);
  fields.Optional("FutureRefresh", FutureRefresh);
  fields.Optional("SpinsWon", SpinsWon);
}

void FortuneWheelPurchaseReturn::Describe(tarvo::Fields& fields) {
  fields.Optional("Success", Success);
  fields.Optional("Message", Message);
  fields.Optional("Currency", Currency);
  fields.Optional("Cost", Cost);
}

}  // namespace tarvocore
