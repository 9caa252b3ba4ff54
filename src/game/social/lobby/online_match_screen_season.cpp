// The lobby's season: the countdown, the refresh of the season record when the lobby opens and when a term
// ends, and the collection of the chests of ended terms.

#include <fmt/core.h>

#include "core/progression/backend_keys.h"
#include "engine/text/label.h"
#include "game/backend/analytics/tarvo_event.h"
#include "game/backend/player/play_fab_user_data.h"
#include "game/backend/session/play_fab_manager.h"
#include "game/shell/guidance/tutorial_state.h"
#include "game/shell/network/time_manager.h"
#include "game/shell/screens/ui_manager.h"
#include "game/social/lobby/online_match_screen.h"

namespace tarvo {
namespace {

constexpr auto RETRY_AFTER = std::chrono::hours(1);

DateTime ServerNow() {
  return TimeManager::instance()->ServerUtcNow();
}

}  // namespace

std::optional<DateTime> OnlineMatchScreen::TermEnd(const tarvocore::CurrentSeasonTitleData& season) {
  return season.GetTermEndTime(season.CurrentTerm);
}

void OnlineMatchScreen::OnTitleDataChanged() {
  currentSeasonTitleData = PlayFabUserData::CurrentSeasonData();
  seasonPlayerData = PlayFabUserData::instance()->SeasonPlayerData;
  if (currentSeasonTitleData) {
    SeasonEndTime = currentSeasonTitleData->GetSeasonEndTime(ServerNow());
    // A record that has not moved on yet keeps the next refresh where it was.
    if (const auto end = TermEnd(*currentSeasonTitleData); end && *end > ServerNow()) NextUpdateTime = *end;
  }
  if (ServerNow() < NextUpdateTime) SetInteractable(true);
  CheckEvents(/*askAgain=*/false);
}

std::string OnlineMatchScreen::SeasonCountdown(DateTime now) const {
  if (!SeasonEndTime) return NO_COUNTDOWN;
  const auto left = std::max(*SeasonEndTime - now, TimeSpan::zero());
  const auto days = std::chrono::floor<std::chrono::days>(left);
  const auto hours = std::chrono::floor<std::chrono::hours>(left - days);
  const auto minutes = std::chrono::floor<std::chrono::minutes>(left - days - hours);
  const auto seconds = std::chrono::floor<std::chrono::seconds>(left - days - hours - minutes);
  return fmt::format(fmt::runtime(COUNTDOWN_FORMAT), days.count(),
                     UIManager::TranslateTerm("IDS_TARVO_D01_GENERIC_DAYS_ABBR"), hours.count(),
                     UIManager::TranslateTerm("IDS_TARVO_D01_GENERIC_HOURS_ABBR"), minutes.count(),
                     UIManager::TranslateTerm("IDS_TARVO_D01_GENERIC_MINUTES_ABBR"), seconds.count(),
                     UIManager::TranslateTerm("IDS_TARVO_D01_GENERIC_SECONDS_ABBR"));
}

void OnlineMatchScreen::UpdateSeasonCountdown() {
  if (seasonCountdownText) seasonCountdownText->SetText(SeasonCountdown(ServerNow()));
  if (!currentSeasonTitleData || refreshingSeasonData || ServerNow() < NextUpdateTime) return;
  NextUpdateTime = ServerNow() + RETRY_AFTER;
  RefreshSeasonData();
}

void OnlineMatchScreen::RefreshSeasonData() {
  SetInteractable(false);
  StartRoutine(ReadSeasonAnew());
}

Routine OnlineMatchScreen::ReadSeasonAnew() {
  refreshingSeasonData = true;
  seasonReadsOutstanding = 2;
  const auto onAnswer = WhileAlive(this, [this] { --seasonReadsOutstanding; });
  PlayFabManager::instance()->UpdateTitleData({tarvocore::CurrentSeasonDataPlayFabKey}, onAnswer, onAnswer);
  // This session's ranked matches have entered the running term among those to collect.
  PlayFabUserData::instance()->UpdateSeasonPlayerData(onAnswer);
  co_await Until([this] { return seasonReadsOutstanding <= 0; });
  refreshingSeasonData = false;
  OnTitleDataChanged();
}

void OnlineMatchScreen::CheckEvents(bool askAgain) {
  // One claim at a time, and none while a chest is on show: its closing asks again.
  if (CheckingForRewards || showingSeasonEnd) return;
  CheckingForRewards = true;
  if (!askAgain &&
      !seasonPlayerData.HasRewards(currentSeasonTitleData.value_or(tarvocore::CurrentSeasonTitleData()))) {
    CheckingForRewards = false;
    return;
  }
  SetInteractable(false);
  const auto onResult = [this](int rankIndex, int points, bool seasonComplete, const auto& rewards) {
    OnSeasonEndResult(rankIndex, points, seasonComplete, rewards);
  };
  PlayFabUserData::instance()->GetEndOfSeasonResult(WhileAlive(this, onResult),
                                                    WhileAlive(this, [this] { OnSeasonEndClaimFailed(); }));
}

void OnlineMatchScreen::OnSeasonEndResult(int rankIndex, int points, bool seasonComplete,
                                          const std::optional<std::vector<tarvocore::Reward>>& rewards) {
  TarvoEvent::instance()->LogSeasonEndEvent(points);
  SetInteractable(true);
  CheckingForRewards = false;
  if (!rewards) {
    StartOnDemandTutorial();
    return;
  }
  // The next check asks the backend again, until an answer brings nothing more.
  showingSeasonEnd = true;
  UIManager::instance()->ShowScreen(ScreenNames::SeasonEnd, {points, seasonComplete, *rewards, rankIndex},
                                    WhileAlive(this, [this](TarvoScreen& seasonEnd) {
                                      seasonEnd.OnClosedAction = WhileAlive(this, [this] {
                                        showingSeasonEnd = false;
                                        CheckEvents(true);
                                      });
                                    }));
}

void OnlineMatchScreen::OnSeasonEndClaimFailed() {
  // The chest stays the player's: the claim is made again on retry, at the next refresh of the season or
  // when the lobby opens next. The on-demand tutorial waits for an answer without one.
  SetInteractable(true);
  CheckingForRewards = false;
  // In its turn, should another popup be open, and also while the lobby is still loading.
  PopupRequest notice = {.Message = SEASON_CLAIM_FAILED,
                         .Accept = ButtonAction{"IDS_TARVO_D01_UI_SYSTEMS_BTN_RETRY",
                                                WhileAlive(this, [this] { CheckEvents(true); })},
                         .Cancel = ButtonAction{"IDS_TARVO_D01_UI_SYSTEMS_BTN_CLOSE"}};
  UIManager::instance()->StartRoutine(UIManager::RunGenericPopup(std::move(notice)));
}

void OnlineMatchScreen::StartOnDemandTutorial() {
  if (const auto tutorial = TutorialState::instance())
    tutorial->StartOnDemandTutorial(ScreenNames::Multiplayer);
}

}  // namespace tarvo
