// The prize wheel. The server draws each wheel whole, boats and order of winning, and keeps it in the
// player's internal data, so nothing that the game says can choose a boat. A spin needs a won ranked match,
// which the battle server counts; each tutorial wheel pays once.
#include <algorithm>
#include <numeric>

#include "core/data/constants.h"
#include "server/battle/ranked_result.h"
#include "server/functions/chests.h"
#include "server/functions/cloud_functions.h"
#include "server/functions/roster.h"

namespace tarvo::functions {
namespace {

using namespace tarvocore;

constexpr std::string_view WHEEL_KEY = "FortuneWheel";
/// The tutorial wheel that "fortuneWheelGet" served last, or empty for the player's own wheel. The spin
/// that follows has no argument, so it goes by this.
constexpr std::string_view SERVED_TUTORIAL_KEY = "FortuneWheelServedTutorial";
constexpr std::size_t LONGEST_TUTORIAL_ID = 64;

/// What the server keeps of a player's wheel.
struct StoredWheel {
  // A box keeps its place here for the life of the wheel, since SpinDice refers to it by index.
  std::vector<FortuneWheelBox> Boxes;
  // The order of winning: entry n is the index of the box that spin n wins, counted from 0.
  std::vector<int> SpinDice;
  // Spins already used on this wheel, and so also the position in SpinDice of the next one.
  int SpinConsumed = 0;
  DateTime FutureRefresh;

  void Describe(Fields& fields) {
    fields.Optional("Boxes", Boxes);
    fields.Optional("SpinDice", SpinDice);
    fields.Optional("SpinConsumed", SpinConsumed);
    fields.Optional("FutureRefresh", FutureRefresh);
  }
};

// Draws one box for each boat in the title's table. Nothing is granted here; the rewards lie in
// the boxes until a spin wins them.
StoredWheel DrawWheel(Call& call) {
  const WheelTable& table = call.Title.Wheel;
  StoredWheel wheel;
  for (const std::string& rarity : table.Boats) {
    const GachaDefinition& chest = call.Title.Chests.at(table.Chests.at(rarity));
    // Wildcards are settled now, against what the player owns at this moment, so the game can show
    // the very rewards that a later spin will grant.
    wheel.Boxes.push_back({.Slots = DrawChest(call, chest), .Rarity = rarity});
  }
  wheel.SpinDice.resize(wheel.Boxes.size());
  // Shuffling the indexes 0 to n-1 gives each box exactly one turn. With three boats the order may
  // be 2, 0, 1: the first spin wins box 2 and the last wins box 1.
  std::iota(wheel.SpinDice.begin(), wheel.SpinDice.end(), 0);
  call.Random.Shuffle(wheel.SpinDice);
  wheel.FutureRefresh = call.Now + std::chrono::hours(table.RefreshHours);
  return wheel;
}

void Store(Call& call, const StoredWheel& wheel) {
  call.Caller.Save(DataScope::Internal, WHEEL_KEY, wheel);
}

/// The player's own wheel, drawn anew once its time is up.
StoredWheel CurrentWheel(Call& call) {
  StoredWheel wheel = call.Caller.Load<StoredWheel>(DataScope::Internal, WHEEL_KEY);
  // No boxes means that no wheel has been stored yet. A wheel that has run out is replaced
  // together with its count of used spins, while the spins earned in battle have a key of their
  // own and carry over.
  if (wheel.Boxes.empty() || call.Now >= wheel.FutureRefresh) {
    wheel = DrawWheel(call);
    // Stored before anyone sees it, so the wheel that is shown and the one that is spun are the
    // same. Every caller must therefore be allowed to write.
    Store(call, wheel);
  }
  return wheel;
}

std::vector<std::string> ClaimedTutorialWheels(const Call& call) {
  return call.Caller.Load<std::vector<std::string>>(DataScope::ReadOnly,
                                                    Constants::CLAIMED_TUTORIAL_REWARDS_PLAYFAB_KEY);
}

// Builds the game's view of a wheel, for the player's own and the tutorial ones alike. The boxes
// and their order vary, while the spin count, the refresh price and the chests come from the
// title's table.
FortuneWheelContext Context(const Call& call, std::vector<FortuneWheelBox> boxes, std::vector<int> order,
                            int consumed, DateTime futureRefresh) {
  const WheelTable& table = call.Title.Wheel;
  FortuneWheelContext context{.Boxes = std::move(boxes),
                              .SpinDice = std::move(order),
                              .SpinCount = static_cast<int>(table.Boats.size()),
                              .SpinConsumed = consumed,
                              .RefreshCurrency = table.RefreshCurrency,
                              .RefreshCost = table.RefreshCost,
                              .FutureRefresh = futureRefresh};
  for (const auto& [rarity, chest] : table.Chests) {
    context.GachaDefinitions.emplace(rarity, call.Title.Chests.at(chest));
  }
  return context;
}

// Loads a roster of its own, so a caller must not hold another one with unsaved changes.
void Grant(Call& call, const std::vector<Reward>& rewards) {
  Roster roster(call.Caller, call.Title);
  for (const Reward& reward : rewards) {
    roster.Grant(reward, call.Now);
  }
  roster.Save();
}

/// The one spin of a tutorial wheel: its rewards are granted the first time only.
Json ConsumeTutorialSpin(Call& call, const std::string& id) {
  // Looked up again because only the id was stored when the wheel was served, and the title may
  // have dropped that wheel since.
  const auto found = call.Title.Wheel.TutorialWheels.find(id);
  RefuseUnless(found != call.Title.Wheel.TutorialWheels.end(), BackendErrorCode::InvalidParams,
               "That tutorial wheel no longer exists");
  const TutorialWheel& wheel = found->second;
  // Only the first entry of the order matters, as the wheel has a single spin. The order must not
  // be empty.
  const std::vector<Reward>& rewards = wheel.Boxes.at(wheel.SpinDice.front()).Slots;
  std::vector<std::string> claimed = ClaimedTutorialWheels(call);
  // A repeated spin still answers with the same rewards, but grants nothing.
  if (std::ranges::count(claimed, id) == 0) {
    Grant(call, rewards);
    claimed.push_back(id);
    call.Caller.Save(DataScope::ReadOnly, Constants::CLAIMED_TUTORIAL_REWARDS_PLAYFAB_KEY, claimed);
  }
  // Hands the next spin back to the player's own wheel. Without this, it would come here again.
  call.Caller.SetText(DataScope::Internal, SERVED_TUTORIAL_KEY, "");
  return ToJson(rewards);
}

}  // namespace

Json FortuneWheelIsOpen(Call& call) {
  const StoredWheel wheel = CurrentWheel(call);
  const WheelTable& table = call.Title.Wheel;
  // The total is the number of boxes on the stored wheel, which may differ from the title's table
  // if that has changed since the draw. A count of won spins below zero is reported as 0.
  return ToJson(FortuneWheelStatus{
      .SpinConsumed = wheel.SpinConsumed,
      .SpinTotal = static_cast<int>(wheel.Boxes.size()),
      .RefreshCurrency = table.RefreshCurrency,
      .RefreshCost = table.RefreshCost,
      .FutureRefresh = wheel.FutureRefresh,
      .SpinsWon = std::max(0, call.Caller.Load<int>(DataScope::Internal, EARNED_WHEEL_SPINS_KEY))});
}

Json FortuneWheelGet(Call& call) {
  const std::string tutorialId = call.Args.Get<std::string>("TutorialId", "");
  // Checked before the lookup and before the id could be stored.
  RefuseUnless(tutorialId.size() <= LONGEST_TUTORIAL_ID, BackendErrorCode::InvalidParams,
               "TutorialId is too long");
  if (!tutorialId.empty()) {
    const auto found = call.Title.Wheel.TutorialWheels.find(tutorialId);
    RefuseUnless(found != call.Title.Wheel.TutorialWheels.end(), BackendErrorCode::InvalidParams,
                 "There is no such tutorial wheel");
    // The game's next spin names no wheel, so this note is what sends it to ConsumeTutorialSpin.
    call.Caller.SetText(DataScope::Internal, SERVED_TUTORIAL_KEY, tutorialId);
    const TutorialWheel& wheel = found->second;
    // A tutorial wheel is shown as unspun each time, even when its reward has been claimed.
    return ToJson(Context(call, wheel.Boxes, wheel.SpinDice, 0, call.Now));
  }
  // Forgets a tutorial wheel that was served but not spun; otherwise the next spin would go to it
  // and not to the wheel returned here.
  call.Caller.SetText(DataScope::Internal, SERVED_TUTORIAL_KEY, "");
  StoredWheel wheel = CurrentWheel(call);
  return ToJson(Context(call, std::move(wheel.Boxes), std::move(wheel.SpinDice), wheel.SpinConsumed,
                        wheel.FutureRefresh));
}

// A spin on the player's own wheel has two limits: the wheel must have a box left, and the player
// must have a won spin to pay with. Both are checked before anything is granted.
Json FortuneWheelConsumeSpin(Call& call) {
  const std::string tutorialId = call.Caller.Text(DataScope::Internal, SERVED_TUTORIAL_KEY).value_or("");
  if (!tutorialId.empty()) return ConsumeTutorialSpin(call, tutorialId);

  StoredWheel wheel = CurrentWheel(call);
  // This also keeps SpinConsumed a valid position in SpinDice for the lookup below.
  RefuseUnless(wheel.SpinConsumed < std::ssize(wheel.Boxes), BackendErrorCode::InvalidParams,
               "The wheel has no spin left");
  const int earned = call.Caller.Load<int>(DataScope::Internal, EARNED_WHEEL_SPINS_KEY);
  RefuseUnless(earned > 0, BackendErrorCode::InvalidParams, "No spin of the wheel has been won");

  // Goes through the order to the box: with SpinDice 2, 0, 1 and one spin used, entry 1 names box
  // 0.
  const std::vector<Reward> rewards = wheel.Boxes.at(wheel.SpinDice.at(wheel.SpinConsumed)).Slots;
  Grant(call, rewards);
  ++wheel.SpinConsumed;
  // The wheel and the earned count must both be saved with the grant. Without the first the same
  // box would be won again, and without the second one victory would pay for several spins.
  Store(call, wheel);
  call.Caller.Save(DataScope::Internal, EARNED_WHEEL_SPINS_KEY, earned - 1);
  return ToJson(rewards);
}

Json FortuneWheelPurchaseRefresh(Call& call) {
  const WheelTable& table = call.Title.Wheel;
  FortuneWheelPurchaseReturn answer{.Currency = table.RefreshCurrency, .Cost = table.RefreshCost};
  // Too little currency is an ordinary answer with a message, not a refusal. The wheel is replaced
  // only after the price has been taken.
  if (!call.Caller.TrySpend(table.RefreshCurrency, table.RefreshCost)) {
    answer.Message = FortuneWheelPurchaseReturn::INSUFFICIENT_CURRENCY;
    return ToJson(answer);
  }
  // The new wheel starts with no spins used and a full time to run, whatever was left of the old
  // one. The number of won spins does not change.
  Store(call, DrawWheel(call));
  call.Caller.SetText(DataScope::Internal, SERVED_TUTORIAL_KEY, "");
  answer.Success = true;
  return ToJson(answer);
}

}  // namespace tarvo::functions
