/*
 * Drives one slot of the map, which shows either a tour or a lock with a countdown. Create places
 * the marker, hands it its screen and first data and subscribes it to the screen's tick. From then
 * on UpdateTourData swaps the tour in place, and the tick renews the timers. The tour pointer
 * decides the state: set gives On, null gives Locked.
 */
#include "game/home/tour/world_tour_marker.h"

#include "engine/anim/animator.h"
#include "engine/text/label.h"
#include "engine/ui/image.h"
#include "game/backend/player/play_fab_user_data.h"
#include "game/home/tour/tour_display.h"
#include "game/home/tour/world_tour_screen.h"
#include "game/shell/controls/advanced_progress_bar.h"
#include "game/shell/network/time_manager.h"
#include "game/shell/utils/countdown.h"

namespace tarvo {

const RegisterComponent<WorldTourMarker> MARKER("WorldTourMarker");
const RegisterComponent<WorldTourMarkerShadow> SHADOW("WorldTourMarkerShadow");

WorldTourMarker& WorldTourMarker::Create(TourPtr tour, WorldTourScreen& screen, const WorldTourMarker& prefab,
                                         Node& parent) {
  const DateTime now = TimeManager::instance()->ServerUtcNow();
  WorldTourMarker& marker = Instantiate(prefab, &parent);
  // The screen has to be set before UpdateTourData, because ShowTour asks it for the reward icon.
  marker.screen = screen;
  marker.refreshTime = tour ? now : PlayFabUserData::instance()->PlayerWorldTourEventInfo.NextRefreshDateTime;
  marker.UpdateTourData(std::move(tour));
  screen.OnTimeTick.Subscribe(&marker, &WorldTourMarker::OnTimeTick);
  // Fills the timers at once, so that the prefab's own texts do not stand until the screen's next
  // tick.
  marker.OnTimeTick(now);
  return marker;
}

void WorldTourMarker::Describe(Fields& fields) {
  fields.Required("onStateAnimator", onStateAnimator);
  fields.Required("lockedStateAnimator", lockedStateAnimator);
  fields.Required("progressBar", progressBar);
  fields.Required("cpText", cpText);
  fields.Required("rewardImage", rewardImage);
  fields.Required("opponentImage", opponentImage);
  fields.Required("arenaImage", arenaImage);
  fields.Optional("difficultyColoredGraphics", difficultyColoredGraphics);
  fields.Required("countdownText", countdownText);
  fields.Required("opponentLevelText", opponentLevelText);
  fields.Required("challengeText", challengeText);
  fields.Optional("timeLimitedObjects", timeLimitedObjects);
  fields.Required("timeLimitedCountdownText", timeLimitedCountdownText);
  fields.Handler("Select", &WorldTourMarker::Select);
  fields.Handler("UnlockTour", &WorldTourMarker::UnlockTour);
}

void WorldTourMarker::UpdateTourData(TourPtr tour) {
  // Stored before ShowTour, which translates with this marker as the parameter provider: STAGES is
  // answered from tourData, not from the argument.
  tourData = std::move(tour);
  if (tourData) ShowTour(*tourData);
  ChangeState(tourData ? State::On : State::Locked, /*showQuickly=*/false, /*hideQuickly=*/false);
  OnDataUpdated(tourData);
}

void WorldTourMarker::ShowTour(const tarvocore::Tour& tour) {
  progressBar->SetSteps(StageCount(tour));
  progressBar->SetStep(tour.CompletedStages);
  rewardImage->SetSprite(screen->GetRewardIconFromTier(tour.RewardTier));
  cpText->SetText(fmt::format("+{}", tour.CP));
  opponentLevelText->SetText(WorldTourScreen::GetTourDifficultyText(tour.Color));
  Tint(difficultyColoredGraphics, WorldTourScreen::GetTourDifficultyColor(tour.Color));
  challengeText->SetText(Localization::Translate(ChallengeTerm(tour), this));
  for (const auto& node : timeLimitedObjects) {
    node->SetActive(tour.TimeLimited());
  }
  // A load for the previous tour could still finish late and put its pictures over the new ones,
  // so it is stopped first.
  pictureLoad.Stop();
  pictureLoad = StartRoutine(LoadStagePictures(tour, IconType::Selection, opponentImage, arenaImage));
}

void WorldTourMarker::ChangeState(State newState, bool showQuickly, bool hideQuickly) {
  // The exchange stores the new state and hands back the old one, so a repeated state returns
  // before the animators are touched.
  if (std::exchange(state, newState) == newState) return;
  const auto showCard = [&](Animator& card, bool isShown) {
    // Each card takes the speed for its own direction. From Locked to On, the tour card follows
    // showQuickly and the lock card hideQuickly.
    card.SetBool("Quick", isShown ? showQuickly : hideQuickly);
    card.SetBool("Enabled", isShown);
  };
  showCard(*onStateAnimator, state == State::On);
  showCard(*lockedStateAnimator, state == State::Locked);
}

void WorldTourMarker::UnlockTour() {
  screen->RefreshTour(tarvocore::WorldTourRefreshType::Unlock);
}

void WorldTourMarker::Clear() {
  // The marker leaves the tick before its node goes, so that the screen does not call a marker
  // that is being destroyed.
  if (screen) screen->OnTimeTick.Unsubscribe(this);
  GetNode().Destroy();
}

std::optional<std::string> WorldTourMarker::GetParameterValue(const std::string& parameter) {
  if (parameter == "STAGES") return StagesParameter(tourData.get());
  return std::nullopt;
}

void WorldTourMarker::OnTimeTick(DateTime now) {
  // The two timers are independent: a time-limited tour counts down to its own end, and the lock
  // to the refresh time. A marker that is On with an ordinary tour changes nothing here.
  if (tourData && tourData->TimeLimited()) {
    timeLimitedCountdownText->SetText(Countdown::WithDays(tourData->EndTime - now));
  }
  if (state == State::Locked) countdownText->SetText(Countdown::WithoutDays(refreshTime - now));
}

}  // namespace tarvo
