/*
 * Describes the prize wheel's table and checks that a wheel can be drawn, refreshed and paid out
 * from it. WheelTable::Check goes from the boats to the chests, then the refresh and the tutorial
 * wheels, and throws at the first fault. It needs title data whose chests and characters are
 * already loaded.
 */
#include "server/title/wheel_table.h"

#include <algorithm>
#include <numeric>

#include "core/progression/backend_keys.h"
#include "server/title/title_data.h"

namespace tarvo {
namespace {

using namespace tarvocore;

// The error messages in Check spell this number out, so they have to change with it.
constexpr std::size_t MOST_BOATS = 12;

// Sorts its own copy and compares it with 0 to count - 1. For a count of 3, {2, 0, 1} passes,
// while {0, 0, 2} and {0, 1} fail.
bool IsPermutation(std::vector<int> order, std::size_t count) {
  std::vector<int> expected(count);
  std::iota(expected.begin(), expected.end(), 0);
  std::ranges::sort(order);
  return order == expected;
}

bool IsRarity(std::string_view name) {
  return std::ranges::count(Reward::RewardRarity, name) > 0;
}

}  // namespace

void TutorialWheel::Describe(Fields& fields) {
  fields.Required("Boxes", Boxes);
  fields.Required("SpinDice", SpinDice);
}

void WheelTable::Describe(Fields& fields) {
  fields.Required("Boats", Boats);
  fields.Required("Chests", Chests);
  fields.Required("RefreshCurrency", RefreshCurrency);
  fields.Required("RefreshCost", RefreshCost);
  fields.Required("RefreshHours", RefreshHours);
  fields.Optional("TutorialWheels", TutorialWheels);
}

void WheelTable::Check(const TitleData& title) const {
  Require(!Boats.empty() && Boats.size() <= MOST_BOATS, "Boats", "needs from 1 to 12 boats");
  for (const std::string& rarity : Boats) {
    Require(IsRarity(rarity), rarity, "is no rarity");
    Require(Chests.contains(rarity), rarity, "has no chest in Chests");
  }
  // This also covers entries for rarities that no boat uses.
  for (const auto& [rarity, chest] : Chests) {
    Require(IsRarity(rarity), rarity, "is no rarity");
    Require(title.Chests.contains(chest), chest, "is not in server/Chests");
  }
  Require(std::ranges::count(CURRENCY_CODES, RefreshCurrency) > 0, RefreshCurrency, "is no currency");
  Require(RefreshCost > 0, "RefreshCost", "must be above 0");
  Require(RefreshHours > 0, "RefreshHours", "must be above 0");
  for (const auto& [id, wheel] : TutorialWheels) {
    Require(!wheel.Boxes.empty() && wheel.Boxes.size() <= MOST_BOATS, id, "needs from 1 to 12 boats");
    // SpinDice holds positions in Boxes, so each of them must appear exactly once.
    Require(IsPermutation(wheel.SpinDice, wheel.Boxes.size()), id, "SpinDice must order every boat once");
    for (const FortuneWheelBox& box : wheel.Boxes) {
      for (const Reward& reward : box.Slots) {
        Require(title.IsGrantable(reward), id, reward.RewardId + " cannot be granted");
      }
    }
  }
}

}  // namespace tarvo
