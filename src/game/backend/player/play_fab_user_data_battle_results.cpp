/*
 * Reports a finished tour stage or tutorial match to the backend and books what comes back. The
 * plain Finish methods start a coroutine, which first runs BeginBattleResult to raise
 * WaitingForBattleResult and wait for a connection. EndBattleResult lowers the flag again and
 * keeps whether the report failed. A tour stage raises onBattleResults before its request goes
 * out, a tutorial match only once the answer or an error is there.
 */
#include "core/combat/player.h"
#include "core/data/constants.h"
#include "game/backend/analytics/tarvo_event.h"
#include "game/backend/player/play_fab_user_data.h"
#include "game/backend/session/play_fab_manager.h"
#include "game/shell/network/connectivity_manager.h"
#include "game/shell/utils/console_log.h"

namespace tarvo {
namespace {

using tarvocore::Player;
using tarvocore::WorldTourEventInfo;

/// The result text of a tutorial match that earned nothing.
constexpr const char* NO_MATCH_REWARDS = "0";

bool IsLocalPlayer(const Player& player) {
  return player.PlayerIndex() == tarvocore::PlayerIndex::One;
}

}  // namespace

/// The battle waits for a result text, so it gets one whatever the reply holds.
void PlayFabUserData::HandOverTutorialRewards(const Json& result) {
  const Json& matchRewards = result["MatchRewards"];
  const Json& levelUpRewards = result["LevelUpRewards"];
  onBattleResults(matchRewards.IsString() ? matchRewards.AsString() : NO_MATCH_REWARDS);
  if (levelUpRewards.IsString()) onBattleReward(levelUpRewards.AsString());
}

Routine PlayFabUserData::BeginBattleResult() {
  // Set before the waiting starts, so the result counts as pending while the device is offline
  // too.
  WaitingForBattleResult = true;
  BattleResultFailed = false;
  const auto connectivity = ConnectivityManager::instance();
  co_await connectivity->IsInternetAvailableCoroutine();
  // Capturing by reference works across the suspension because the local lives in the coroutine's
  // frame.
  co_await Until([&] { return connectivity->IsConnected(); });
}

void PlayFabUserData::EndBattleResult(bool failed) {
  WaitingForBattleResult = false;
  BattleResultFailed = failed;
}

void PlayFabUserData::FinishTourStage(Player& winner, Player& /*opponent*/, bool /*opponentLeft*/) {
  const TourPtr tour = ActiveTour();
  // The numbers are those before this stage is booked: with 2 of 5 stages completed the text is
  // "0:2:5", even after a win.
  onBattleResults(tour ? fmt::format("0:{}:{}", tour->CompletedStages, tour->Stages.size()) : "0:0:0");
  if (!tour) return EndBattleResult(true);
  // The winner is reduced to a bool here, so the coroutine keeps no reference to a Player while it
  // waits.
  StartRoutine(FinishTourStage(tour, IsLocalPlayer(winner)));
}

Routine PlayFabUserData::FinishTourStage(TourPtr activeTour, bool won) {
  co_await BeginBattleResult();
  // A loss isn't sent to the backend; it ends the wait without counting as a failure.
  if (!won) co_return EndBattleResult(false);

  // Holds on to the tour named in the request, so the answer is booked on it even if ActiveTour
  // has changed meanwhile.
  const auto onInfo = [this, activeTour](const WorldTourEventInfo& info) {
    BookTourStage(*activeTour, info);
    EndBattleResult(false);
  };
  const auto onError = [this](const BackendError&) { EndBattleResult(true); };
  BackendClient::Current().CallFunction<WorldTourEventInfo>(
      {"finishTourStage", Json::Object({{"TourID", activeTour->Id}})}, WhileAlive(this, onInfo),
      PlayFabManager::LogErrorAs("FinishTourStage", WhileAlive(this, onError)));
}

// CompletedStages doesn't include the stage just won until the end of this method, hence the + 1
// in the test for a finished tour: 4 of 5 completed is enough. That test has to stay ahead of the
// updates below it.
void PlayFabUserData::BookTourStage(tarvocore::Tour& tour, const WorldTourEventInfo& info) {
  // The exchange stores the new info and returns the old one, so going from 120 to 150 CP logs a
  // gain of 30.
  const int previousCP = std::exchange(PlayerWorldTourEventInfo, info).CP;
  TarvoEvent::instance()->LogWorldTourEventCompleted(info.CP - previousCP, info.CP);
  // A finished tour may already have made room for the next in the answer.
  if (tour.CompletedStages + 1 >= std::ssize(tour.Stages)) finishedTourTiers.push_back(tour.RewardTier);

  if (TimeLimitedTour && TimeLimitedTour->Tour.get() == &tour) {
    if (info.TimeLimitedTour) tour.CompletedStages = info.TimeLimitedTour->CompletedStages;
  } else if (info.TourInfoList) {
    const auto progress =
        std::ranges::find(*info.TourInfoList, tour.Id, [](const auto& entry) { return entry.Tour->Id; });
    // A list without this tour leaves its progress unchanged.
    if (progress != info.TourInfoList->end()) tour.CompletedStages = progress->CompletedStages;
  }
}

// Hands out the tiers in the order the tours were finished, each entry once.
std::optional<int> PlayFabUserData::TakeFinishedTourTier() {
  if (finishedTourTiers.empty()) return std::nullopt;
  const int tier = finishedTourTiers.front();
  finishedTourTiers.pop_front();
  return tier;
}

void PlayFabUserData::FinishTutorialGame(Player& winner, Player& /*opponent*/, bool /*opponentLeft*/) {
  StartRoutine(FinishTutorialGameCoroutine(IsLocalPlayer(winner)));
}

Routine PlayFabUserData::FinishTutorialGameCoroutine(bool isWin) {
  co_await BeginBattleResult();

  // Replies and backend errors both end here, so the battle gets its result text and the wait is
  // over on either path.
  const auto finish = WhileAlive(this, [this](const Json& result) {
    HandOverTutorialRewards(result);
    EndBattleResult(!result.IsObject());
  });
  const auto onReply = [finish](const CloudScriptReply& reply) {
    if (!reply.FunctionResult.IsObject()) {
      ConsoleLog::PrintLine("No Json Result coming from finishTutorialMatch", Utils::LogLevel::Error);
    }
    finish(reply.FunctionResult);
  };
  BackendClient::Current().ExecuteCloudScript(
      {"finishTutorialMatch", Json::Object({{"IsWin", isWin}})}, onReply,
      PlayFabManager::LogErrorAs("FinishTutorialGame", [finish](const BackendError&) { finish(Json()); }));
}

}  // namespace tarvo
