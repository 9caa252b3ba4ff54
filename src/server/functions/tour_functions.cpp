// The world tour: which tours a player holds, progress through them, and the chests that they earn.

#include <algorithm>

#include "core/data/constants.h"
#include "core/progression/backend_keys.h"
#include "server/functions/chests.h"
#include "server/functions/cloud_functions.h"
#include "server/functions/tour_maker.h"

namespace tarvo::functions {
namespace {

using namespace tarvocore;
using enum BackendErrorCode;

constexpr std::string_view LEDGER_KEY = "TourLedger";
constexpr const char* REFUSED_HEADER = "IDS_TARVO_D01_UI_WORLDTOUR_REFUSED_HEADER";
constexpr const char* REFUSED_FUNDS = "IDS_TARVO_D01_UI_WORLDTOUR_REFUSED_FUNDS";
constexpr const char* REFUSED_GONE = "IDS_TARVO_D01_UI_WORLDTOUR_REFUSED_GONE";
constexpr const char* REFUSED_FULL = "IDS_TARVO_D01_UI_WORLDTOUR_REFUSED_FULL";

struct EarnedChest {
  WorldTourRewardType Type = WorldTourRewardType::Tour;
  std::string Chest;

  void Describe(tarvo::Fields& fields) {
    fields.Optional("Type", Type);
    fields.Optional("Chest", Chest);
  }
};

/// What the game is not told.
struct TourLedger {
  /// The `WorldTourEvent` of the player's event.
  std::string EventData;
  /// When the player's event runs. A player moves only on to an event that starts later, so that a process
  /// whose clock is behind never takes one back to an event that it has left. `MinValue` while unknown, as in
  /// a ledger written before they were kept.
  DateTime EventStart;
  DateTime EventEnd;
  /// The event's milestones whose chests were earned, so that each is paid once; none in a ledger written
  /// before it was kept, where the CP tell.
  std::optional<int> MilestonesPaid;
  /// The tour whose next stage is being fought, and since when.
  std::string StartedTour;
  DateTime StartedAt;
  /// They are granted as they are handed out, since the game adds what it is shown to what it holds.
  std::vector<EarnedChest> Chests;
  /// The stages finished on one day, the last on which one was.
  DateTime FinishDay;
  int FinishesThatDay = 0;

  void Describe(tarvo::Fields& fields) {
    fields.Optional("EventData", EventData);
    fields.Optional("EventStart", EventStart);
    fields.Optional("EventEnd", EventEnd);
    fields.Optional("MilestonesPaid", MilestonesPaid);
    fields.Optional("StartedTour", StartedTour);
    fields.Optional("StartedAt", StartedAt);
    fields.Optional("Chests", Chests);
    fields.Optional("FinishDay", FinishDay);
    fields.Optional("FinishesThatDay", FinishesThatDay);
  }
};

/// The caller's tours within one transaction.
class TourState {
 public:
  explicit TourState(Call& call)
      : TourState(call,
                  call.Caller.Load<WorldTourEventInfo>(DataScope::ReadOnly, WorldTourInfoListPlayFabKey),
                  call.Caller.Load<TourLedger>(DataScope::Internal, LEDGER_KEY)) {}

  TourState(Call& call, WorldTourEventInfo info, TourLedger ledger)
      : Info(std::move(info)),
        Ledger(std::move(ledger)),
        Tours(Info.TourInfoList ? *Info.TourInfoList : Info.TourInfoList.emplace()),
        call(call) {}

  /// A regular or the time-limited tour.
  TourInfo* Find(const std::string& tourId) {
    if (Info.TimeLimitedTour && Info.TimeLimitedTour->Tour->Id == tourId) return &*Info.TimeLimitedTour;
    const int slot = SlotOf(tourId);
    return slot < std::ssize(Tours) ? &Tours[slot] : nullptr;
  }

  /// One past the last slot for a tour that holds none.
  int SlotOf(const std::string& tourId) const {
    const auto found = std::ranges::find(Tours, tourId, [](const TourInfo& info) { return info.Tour->Id; });
    return static_cast<int>(found - Tours.begin());
  }

  /// The opponents that the map shows for the timed tour and every slot but one (-1 for none).
  std::vector<std::string> ShownOpponents(int exceptSlot) const {
    std::vector<std::string> shown;
    if (Info.TimeLimitedTour) shown.push_back(TourMaker::ShownOpponent(*Info.TimeLimitedTour));
    for (int slot = 0; slot < std::ssize(Tours); ++slot) {
      if (slot != exceptSlot) shown.push_back(TourMaker::ShownOpponent(Tours[slot]));
    }
    return shown;
  }

  /// Moves on to the running event, unless the player is in a later one, and replaces the tours that are
  /// finished or due.
  void Refresh() {
    const auto event = call.Title.Dates.TourEventAt(call.Now);
    const GameEvent running = event.value_or(GameEvent{.EndTime = DateTime::MaxValue()});
    if (Info.EventId != running.Id && StartsLater(running)) Enter(running);
    // The player's event bounds the tours' day, unless by this clock it has already ended.
    const DateTime eventEnd = Info.EventId == running.Id ? running.EndTime : Ledger.EventEnd;
    const DateTime dayEnd = eventEnd > call.Now ? std::min(NextRefreshHour(), eventEnd) : NextRefreshHour();

    const TourMaker maker(call);
    const bool isDue = call.Now >= Info.NextRefreshDateTime;
    if (isDue) {
      Info.NextRefreshDateTime = dayEnd;
      Info.TimeLimitedTour = maker.MakeTimed(Info.NextRefreshDateTime, ShownOpponents(-1));
    } else if (Info.TimeLimitedTour && Info.TimeLimitedTour->Completed) {
      Info.TimeLimitedTour.reset();
    }
    RefreshSlots(maker, isDue);
  }

  void CompleteStage(TourInfo& info) {
    info.Tour->CompletedStages = ++info.CompletedStages;
    info.Completed = info.CompletedStages >= std::ssize(info.Tour->Stages);
    if (!info.Completed) return;
    for (const Reward& chest : info.Tour->Rewards.value().Rewards) {
      Ledger.Chests.push_back({WorldTourRewardType::Tour, chest.RewardId});
    }
    AddChallengePoints(info.Tour->CP);
  }

  /// Stores the state, and answers with it and with the next earned chest, opened.
  Json SaveAndHandOutChest() {
    std::optional<WorldTourReward> reward;
    while (!reward && !Ledger.Chests.empty()) {
      const EarnedChest earned = Ledger.Chests.front();
      Ledger.Chests.erase(Ledger.Chests.begin());
      const auto chest = call.Title.Chests.find(earned.Chest);  // The title data may have dropped it since.
      if (chest != call.Title.Chests.end()) reward = {earned.Type, OpenChest(call, chest->second)};
    }
    Save();
    Info.UnclaimedRewards = reward;
    return ToJson(Info);
  }

  void Save() {
    SaveTours();
    call.Caller.Save(DataScope::Internal, LEDGER_KEY, Ledger);
  }

  /// For a change that leaves the ledger as it is.
  void SaveTours() { call.Caller.SetText(DataScope::ReadOnly, WorldTourInfoListPlayFabKey, ToursText()); }

  std::string ToursText() {
    Info.MoreRewards = !Ledger.Chests.empty();
    return call.Caller.TextOf(DataScope::ReadOnly, WorldTourInfoListPlayFabKey, Info);
  }

  WorldTourEventInfo Info;
  TourLedger Ledger;
  std::vector<TourInfo>& Tours;

 private:
  /// Whether `running` starts after the player's event. The event of a ledger that does not say when its
  /// event runs is looked up in the calendar, and where it is no longer there, any other comes after it.
  bool StartsLater(const GameEvent& running) {
    if (Info.EventId.empty()) return true;
    if (Ledger.EventStart == DateTime::MinValue()) {
      const std::vector<GameEvent> events = call.Title.Dates.EventsAt(call.Now);
      const auto found = std::ranges::find(events, Info.EventId, &GameEvent::Id);
      if (found == events.end()) return true;
      Ledger.EventStart = found->StartTime;
      Ledger.EventEnd = found->EndTime;
    }
    return running.StartTime > Ledger.EventStart;
  }

  void Enter(const GameEvent& event) {
    Info.EventId = event.Id;
    Info.CP = 0;
    Info.FreeSkipUsed = false;
    Ledger.EventData = event.Data;
    Ledger.EventStart = event.StartTime;
    Ledger.EventEnd = event.EndTime;
    Ledger.MilestonesPaid = 0;
  }

  DateTime NextRefreshHour() const {
    const DateTime today = call.Now.Date() + std::chrono::hours(call.Title.TourSettings.RefreshHour);
    return today > call.Now ? today : today + std::chrono::days(1);
  }

  /// A tour that is under way stays, and so does one that was paid for, until it is finished.
  void RefreshSlots(const TourMaker& maker, bool isDue) {
    const int slots = std::max<int>(std::ssize(Tours), maker.FreeSlots());
    std::vector<bool> stays(slots);
    std::vector<std::string> shown;
    if (Info.TimeLimitedTour) shown.push_back(TourMaker::ShownOpponent(*Info.TimeLimitedTour));
    for (int slot = 0; slot < slots; ++slot) {
      const bool isFree = slot < maker.FreeSlots();
      stays[slot] = slot < std::ssize(Tours) && !Tours[slot].Completed &&
                    (!isDue || !isFree || Tours[slot].CompletedStages > 0);
      if (stays[slot]) shown.push_back(TourMaker::ShownOpponent(Tours[slot]));
    }
    std::vector<TourInfo> refreshed;
    for (int slot = 0; slot < slots; ++slot) {
      if (stays[slot]) {
        refreshed.push_back(Tours[slot]);
      } else if (slot < maker.FreeSlots()) {
        refreshed.push_back(maker.MakeForSlot(slot, shown));
        shown.push_back(TourMaker::ShownOpponent(refreshed.back()));
      }
    }
    Tours = std::move(refreshed);
  }

  void AddChallengePoints(int points) {
    const int before = std::exchange(Info.CP, Info.CP + points);
    const auto found = call.Title.TourEvents.find(Ledger.EventData);
    if (found == call.Title.TourEvents.end()) return;

    const WorldTourEvent& event = found->second;
    const int count = static_cast<int>(event.Rewards.size());
    const int reached = std::min(Info.CP / event.MilestoneRewardCP, count);
    const int paid = Ledger.MilestonesPaid.value_or(std::min(before / event.MilestoneRewardCP, count));
    for (int index = paid; index < reached; ++index) {
      const auto type = index + 1 == count ? WorldTourRewardType::Event : WorldTourRewardType::Milestone;
      Ledger.Chests.push_back({type, event.Rewards[index]});
    }
    Ledger.MilestonesPaid = std::max(paid, reached);
  }

  Call& call;
};

/// The match is played inside the game, where the server cannot see it. What a claimed win can earn is
/// bounded instead: by the time that a real match takes, and by a number of stages a day.
void CountFinish(const Call& call, TourLedger& ledger) {
  const PlayerLimits& limits = call.Server.Settings.Limits;
  RefuseUnless(call.Now - ledger.StartedAt >= FromSeconds(limits.ShortestTourStageSeconds), NotAllowed,
               "The stage was finished sooner than a match can last");
  // Only a later day starts a new count: a clock that is behind, or stepped back, gives no second one.
  if (call.Now.Date() > ledger.FinishDay) {
    ledger.FinishDay = call.Now.Date();
    ledger.FinishesThatDay = 0;
  }
  RefuseUnless(limits.TourStagesPerDay <= 0 || ledger.FinishesThatDay < limits.TourStagesPerDay,
               TooManyAttempts, "Enough stages for today: the tour goes on tomorrow");
  ++ledger.FinishesThatDay;
}

Json Refused(const char* reason) {
  return ToJson(PurchaseError{.error = reason, .errorHeader = REFUSED_HEADER});
}

/// What a replacement reads. While none of them has changed, it may be drawn before the writer's turn.
constexpr DataKey REPLACEMENT_SOURCES[] = {{DataScope::ReadOnly, WorldTourInfoListPlayFabKey},
                                           {DataScope::Internal, LEDGER_KEY},
                                           {DataScope::ReadOnly, CurrentRankPlayFabKey},
                                           {DataScope::ReadOnly, Constants::LOADOUT_PLAYFAB_KEY}};

/// A drawn replacement, before it is paid for.
struct Replacement {
  /// The answer when it is refused whatever the balance.
  std::optional<Json> Refusal;
  int Price = 0;
  /// The new tour's `TourInfo`.
  Json Answer;
};

/// Puts a new tour into the slot in `state`.
Replacement DrawReplacement(const Call& call, TourState& state, const TourMaker& maker) {
  const auto type = ParseEnum<WorldTourRefreshType>(call.Args.Text("RefreshType"));
  RefuseUnless(type.has_value(), InvalidParams, "RefreshType is Replace or Unlock");
  const bool unlocks = type == WorldTourRefreshType::Unlock;

  const int held = static_cast<int>(state.Tours.size());
  const int slot = unlocks ? held : state.SlotOf(call.Args.Text("OldTourID"));
  if (!unlocks && slot == held) return {.Refusal = Refused(REFUSED_GONE)};
  if (unlocks && held >= call.Title.TourSettings.NumActiveTours) return {.Refusal = Refused(REFUSED_FULL)};
  const int price = call.Title.TourSettings.CostOf(*type, state.Info.FreeSkipUsed);

  state.Tours.resize(std::max(held, slot + 1));
  state.Tours[slot] = maker.MakeForSlot(slot, state.ShownOpponents(slot));
  state.Info.FreeSkipUsed |= !unlocks;
  return {.Price = price, .Answer = ToJson(state.Tours[slot])};
}

}  // namespace

Json GetActiveTours(Call& call) {
  TourState state(call);
  state.Refresh();
  return state.SaveAndHandOutChest();
}

Json GetNextRewards(Call& call) {
  return TourState(call).SaveAndHandOutChest();
}

Json ReplaceActiveTour(Call& call) {
  TourState state(call);
  const Replacement replacement = DrawReplacement(call, state, TourMaker(call));
  if (replacement.Refusal) return *replacement.Refusal;
  if (!call.Caller.TrySpend(HardCurrencyPlayFabKey, replacement.Price)) return Refused(REFUSED_FUNDS);
  state.SaveTours();
  return replacement.Answer;
}

Request::Drafted DraftReplaceActiveTour(Call& call) {
  enum { TOURS, LEDGER, RANK, LOADOUT };
  std::vector<std::optional<std::string>> sources = call.Caller.Texts(REPLACEMENT_SOURCES);
  TourState state(
      call,
      call.Caller.Load<WorldTourEventInfo>(DataScope::ReadOnly, WorldTourInfoListPlayFabKey, sources[TOURS]),
      call.Caller.Load<TourLedger>(DataScope::Internal, LEDGER_KEY, sources[LEDGER]));
  const TourMaker maker(
      call, sources[RANK],
      call.Caller.Load<PlayerLoadout>(DataScope::ReadOnly, Constants::LOADOUT_PLAYFAB_KEY, sources[LOADOUT]));
  Replacement drawn = DrawReplacement(call, state, maker);

  struct Drafted {
    std::vector<std::optional<std::string>> Sources;
    int Price = 0;
    /// Empty when it is refused.
    std::string ToursText;
    DraftedAnswer Answer;
  };
  const bool isRefused = drawn.Refusal.has_value();
  auto drafted = std::make_shared<const Drafted>(
      std::move(sources), drawn.Price, isRefused ? "" : state.ToursText(),
      DraftedAnswer(isRefused ? std::move(*drawn.Refusal) : std::move(drawn.Answer)));
  return [drafted, isRefused](Call& call) -> const DraftedAnswer* {
    static const DraftedAnswer unaffordable(Refused(REFUSED_FUNDS));
    if (call.Caller.Texts(REPLACEMENT_SOURCES) != drafted->Sources) return nullptr;
    if (isRefused) return &drafted->Answer;
    if (!call.Caller.TrySpend(HardCurrencyPlayFabKey, drafted->Price)) return &unaffordable;
    call.Caller.SetText(DataScope::ReadOnly, WorldTourInfoListPlayFabKey, drafted->ToursText);
    return &drafted->Answer;
  };
}

Json StartTourStage(Call& call) {
  TourState state(call);
  const TourInfo* info = state.Find(call.Args.Text("TourID"));
  if (!info || info->Completed || (info->Tour->TimeLimited() && call.Now >= info->Tour->EndTime)) {
    return Refused(REFUSED_GONE);
  }
  state.Ledger.StartedTour = info->Tour->Id;
  state.Ledger.StartedAt = call.Now;
  state.Save();
  return {};
}

Json FinishTourStage(Call& call) {
  // No refresh here: a stage that was started in time counts, for the event that it was started in.
  TourState state(call);
  TourInfo* info = state.Find(call.Args.Text("TourID"));
  RefuseUnless(info && info->Tour->Id == state.Ledger.StartedTour, NotAllowed,
               "No stage of that tour was started");
  CountFinish(call, state.Ledger);
  state.Ledger.StartedTour.clear();
  state.CompleteStage(*info);
  state.Save();
  return ToJson(state.Info);
}

}  // namespace tarvo::functions
