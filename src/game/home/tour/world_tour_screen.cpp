/*
 * Runs the tour map from loading to leaving. Init builds the scene and awaits the first load; a
 * load that succeeds rebuilds the markers from PlayFabUserData, shows the event's progress and
 * collects rewards. OnUpdate calls Tick about once a second, which renews the countdowns, starts
 * another load when the data is out of date and passes the server's time to the markers. The flags
 * for loading, refreshing and starting a stage keep such a reload away from requests under way.
 * Popups over the map share one snapshot as background, taken by OpenOverMap and given up by
 * CloseOverMap.
 */
#include "game/home/tour/world_tour_screen.h"

#include "core/data/constants.h"
#include "engine/assets/resources.h"
#include "engine/render/sprite.h"
#include "engine/text/label.h"
#include "engine/ui/image.h"
#include "game/backend/game_data.h"
#include "game/backend/player/play_fab_user_data.h"
#include "game/backend/session/play_fab_manager.h"
#include "game/battle/definitions/puzzle_definition.h"
#include "game/content/audio/audio_manager.h"
#include "game/content/resource_constants.h"
#include "game/home/notifications/notification_manager.h"
#include "game/home/tour/tour_display.h"
#include "game/home/tour/world_tour_marker.h"
#include "game/shell/network/time_manager.h"
#include "game/shell/screens/scene_loader.h"
#include "game/shell/screens/ui_manager.h"
#include "game/shell/utils/countdown.h"

namespace tarvo {
namespace {

const RegisterComponent<WorldTourScreen> REGISTRATION("WorldTourScreen");

constexpr int HARDEST_DIFFICULTY = 3;

template <class T>
T NearestOf(const std::vector<T>& list, int index) {
  // With four entries, index 7 picks entry 3 and index -2 picks entry 0. An empty list must be
  // caught first, since the upper bound would be -1 and std::clamp needs bounds in order; it gives
  // a default value, which for a sprite is null.
  return list.empty() ? T() : list[std::clamp(index, 0, static_cast<int>(list.size()) - 1)];
}

}  // namespace

void WorldTourScreen::Describe(Fields& fields) {
  TarvoScreen::Describe(fields);
  fields.Required("backButton", backButton);
  fields.Required("sceneObjectsPrefab", sceneObjectsPrefab);
  fields.Required("sceneObjectsRoot", sceneObjectsRoot);
  fields.Required("markerPrefab", markerPrefab);
  fields.Required("tourSlots", tourSlots);
  fields.Required("timedTourSlot", timedTourSlot);
  fields.Required("rankImage", rankImage);
  fields.Required("rewardTierSprites", rewardTierSprites);
  fields.Handler("Exposed_Back", &WorldTourScreen::Exposed_Back);
  DescribeEvent(fields);
  DescribePanel(fields);
  DescribeRewards(fields);
}

Routine WorldTourScreen::Init(ScreenOptions) {
  // The map covers all of the arena, so it is not drawn.
  co_await SceneLoader::instance()->TryLoadArena("", /*asMenu=*/true, /*active=*/false);
  sceneObjects = &Instantiate(*sceneObjectsPrefab, sceneObjectsRoot);
  ShowTourInfo(nullptr);
  ShowRank();
  // Read before the tours load, because RefreshWorldTours takes the number of slots from it.
  // Missing title data leaves the defaults of the struct.
  worldTourGlobalData = PlayFabManager::instance()
                            ->GetTitleData<tarvocore::WorldTourGlobalData>(
                                tarvocore::Constants::WORLD_TOUR_GLOBAL_DATA_TITLE_DATA_NAME)
                            .value_or(tarvocore::WorldTourGlobalData());

  co_await LoadTours();
  if (PlayFabError) co_return;
  co_await AudioManager::instance()->LoadMusic(ResourceConstants::MAIN_MENU_MUSIC,
                                               ResourceConstants::MENU_MUSIC_ASSET_BUNDLE);
}

void WorldTourScreen::ShowRank() {
  if (const auto* rank = PlayFabUserData::instance()->CurrentRankData()) {
    rankImage->SetSprite(Resources::Load<Sprite>(ResourceConstants::RANK_ICONS_ROOT + rank->Icon));
  }
}

Routine WorldTourScreen::LoadTours() {
  loadingEventData = true;
  // The callbacks capture copies that share one result, so whichever runs first resumes the
  // co_await below. Only the third callback touches the screen, and it is wrapped in WhileAlive
  // for that reason.
  const Answer<bool> load;
  PlayFabUserData::instance()->LoadWorldTour(
      [load](const auto&) { load(true); }, [load] { load(false); },
      WhileAlive(this, [this](int playerCP, int totalCP, int milestones) {
        // Only stored here. OnUpdate shows the summary once the screen takes input and no rewards
        // are being presented.
        queuedCompletedEvent = {playerCP, totalCP, milestones};
      }));
  PlayFabError = !co_await load;
  loadingEventData = false;

  if (PlayFabError) {
    // Started apart and not awaited: the popup waits for the Update state, while Init may itself
    // still be waiting for this load to return.
    StartRoutine(OnPlayFabError());
  } else {
    ShowEventProgress();
    RefreshWorldTours();
    CollectRewards();
  }
}

Routine WorldTourScreen::OnPlayFabError() {
  co_await Until([this] { return CurrentState() == ScreenState::Update; });
  const PopupRequest message{.Title = "IDS_TARVO_D01_UI_SYSTEM_POPUP_HEADER_PLAYFABERROR",
                             .Message = "IDS_TARVO_D01_UI_SYSTEM_POPUP_DESC_PLAYFABERROR",
                             .Accept = ButtonAction{"IDS_TARVO_D01_UI_SYSTEMS_BTN_OK"}};
  co_await UIManager::RunGenericPopup(message);
  Exit();
}

void WorldTourScreen::RefreshWorldTours() {
  // The list is emptied before the old markers are cleared, so that AddMarker below fills it with
  // new ones alone.
  for (const auto& marker : std::exchange(markers, {})) {
    marker->Clear();
  }
  const PlayFabUserData& player = *PlayFabUserData::instance();
  const auto& tours = player.WorldTourTours();
  // The smaller number wins: 5 active tours on a map with 4 slots give 4 markers. If just 3 tours
  // are loaded, the fourth marker gets a null tour and shows as locked.
  const int slotCount = std::min(worldTourGlobalData.NumActiveTours, static_cast<int>(tourSlots.size()));
  for (int slot = 0; slot < slotCount; ++slot) {
    AddMarker(slot < std::ssize(tours) ? tours[slot] : nullptr, *tourSlots[slot]);
  }
  if (player.TimeLimitedTour) AddMarker(player.TimeLimitedTour->Tour, *timedTourSlot);

  // A load replaces every tour, so an open panel moves on to the new record, or closes when there is none.
  if (selectedTour) {
    const auto same = std::ranges::find_if(markers, [this](const auto& marker) {
      // Compared by Id, since the records of a new load are other objects. Locked markers have no
      // tour and are passed over.
      return marker->TourData() && marker->TourData()->Id == selectedTour->Id;
    });
    ShowTourInfo(same == markers.end() ? nullptr : (*same)->TourData());
  }
}

void WorldTourScreen::AddMarker(TourPtr tour, Node& slot) {
  WorldTourMarker& marker = WorldTourMarker::Create(std::move(tour), *this, *markerPrefab, slot);
  marker.OnMarkerSelected.Subscribe(this, &WorldTourScreen::OnMarkerSelected);
  markers.emplace_back(marker);
}

void WorldTourScreen::OnStart() {
  StartRoutine(CheckRating());
  BadgeManager::instance()->MarkeBadgeAsViewed(BadgeTypes::ScreenSeen, 1, {}, {"WorldTour"});
  PlayFabUserData::instance()->SaveScreenSeenBadges();
  Tick();
  TarvoScreen::OnStart();
}

Routine WorldTourScreen::CheckRating() {
  // Triggers are checked only when no rewards are being shown, so that a notification does not
  // come up in the middle of a chest.
  co_await While([this] { return showingRewards; });
  NotificationManager::instance()->CheckTriggers();
}

void WorldTourScreen::OnUpdate() {
  if (queuedCompletedEvent && !showingRewards && IsInteractable()) {
    // The exchange empties the queue before the summary opens, so a later frame does not open it
    // again.
    ShowCompletedEvent(*std::exchange(queuedCompletedEvent, std::nullopt));
  }
  DeltaTime += Time::DeltaTime();
  // Tick sets the sum back to 0 and drops the rest. Frames of 0.3 seconds add up to 0.3, 0.6, 0.9
  // and 1.2, and the tick comes at 1.2.
  if (DeltaTime > 1) Tick();
}

void WorldTourScreen::Tick() {
  DeltaTime = 0;
  PlayFabUserData& player = *PlayFabUserData::instance();
  const DateTime now = TimeManager::instance()->ServerUtcNow();
  const auto event = player.WorldTourEvent();
  TimeSpan timeLeft = event ? event->EndTime - now : TimeSpan(-1);
  eventCountdownText->SetText(Countdown::WithUnits(timeLeft));
  if (selectedTour && selectedTour->TimeLimited()) {
    timeLeft = selectedTour->EndTime - now;
    selectedTourCountdownText->SetText(Countdown::WithDays(timeLeft));
  }

  const bool isStale =
      timeLeft < TimeSpan::zero() || now > player.PlayerWorldTourEventInfo.NextRefreshDateTime;
  // A load empties the list of tours, which a request under way still needs.
  const bool isBusy = loadingEventData || ProcessingRefresh || isStartingStage;
  // After a failed load no further one is started, because the popup of OnPlayFabError ends in
  // leaving the screen.
  if (isStale && !isBusy && !PlayFabError) StartRoutine(LoadTours());
  OnTimeTick(now);
}

void WorldTourScreen::Exposed_Back() {
  // One press closes one layer, in this order: the summary, the reward popup, the tour panel, and
  // then the screen itself. With nothing open while rewards are shown, the press does nothing.
  if (newSeasonPopup->IsActiveSelf()) {
    Exposed_HideCompletedEventPopup();
  } else if (eventRewardPopup->IsActiveSelf()) {
    CloseOverMap(*eventRewardPopup);
  } else if (selectedTour) {
    ShowTourInfo(nullptr);
  } else if (!showingRewards) {
    Exit();
  }
}

void WorldTourScreen::OpenOverMap(Node& popup) {
  // ShowTourInfo also comes here to refill a panel that is already open. A second snapshot would
  // then be taken with the panel on the screen, so the first one is kept.
  if (popup.IsActiveSelf()) return;
  Exposed_HideMilestonePopup();
  // The map's tips point at what the popup now covers.
  UIManager::instance()->HideTooltip("");
  // Requested before the popup is activated, so that the background is meant to show the map
  // alone. Input is off from OnBeforeSnapshot until OnAfterSnapshot restores it.
  SnapshotToBackgroundImage();
  popup.SetActive(true);
}

void WorldTourScreen::CloseOverMap(Node& popup) {
  popup.SetActive(false);
  DisableSnapshot();
  ResetSnapshotScreenOwner();
}

void WorldTourScreen::OnAfterSnapshot() {
  // The popup may have been closed between the request and the finished picture. Nothing covers
  // the map then, and the snapshot is dropped again.
  const bool isCovered = selectedTour || eventRewardPopup->IsActiveSelf() || newSeasonPopup->IsActiveSelf();
  if (!isCovered) DisableSnapshot();
  RestoreInput();
}

void WorldTourScreen::RestoreInput() {
  const bool isOnTop = UIManager::instance()->CurrentInteractableScreenName() == ScreenName;
  SetInteractable(isOnTop && !isStartingStage);
}

void WorldTourScreen::Unload() {
  if (sceneObjects) sceneObjects->Destroy();
  TarvoScreen::Unload();
}

std::shared_ptr<Sprite> WorldTourScreen::GetRewardIconFromTier(int tier) const {
  return NearestOf(rewardTierSprites, tier);
}

std::string WorldTourScreen::GetTourDifficultyText(int index) {
  // The key ends in the clamped index: 2 asks for the text ending in 2, and 5 for the one ending
  // in 3.
  return Localization::Translate(
      fmt::format("IDS_TARVO_D01_UI_WORLDTOUR_DIFFICULTY_{}", std::clamp(index, 0, HARDEST_DIFFICULTY)));
}

Color WorldTourScreen::GetTourDifficultyColor(int index) {
  return NearestOf(PuzzleDefinition::Instance()->RarityColors, index);
}

std::optional<std::string> WorldTourScreen::GetParameterValue(const std::string& parameter) {
  using std::to_string;
  // Empty until the first summary is shown. The two LAST parameters give question marks until
  // then, so a text that uses them can still be translated.
  const auto& last = currentCompletedEvent;
  if (parameter == "CPVALUE") return to_string(currentCPLocParamValue);
  if (parameter == "CPTERM") return Localization::Translate(LOC_KEY_CP);
  if (parameter == "STAGES") return StagesParameter(selectedTour.get());
  if (parameter == "LASTCPVALUE") return last ? to_string(last->PlayerCP) : "??";
  if (parameter == "LASTCPTOTAL") return last ? to_string(last->TotalCP) : "??";
  if (parameter == "TOURSKIPCOST") return to_string(worldTourGlobalData.TourSkipCost);
  if (parameter == "TOURUNLOCKCOST") return to_string(worldTourGlobalData.TourUnlockCost);
  if (parameter == "MPCURRENT") return to_string(PlayFabUserData::instance()->PlayerWorldTourEventInfo.CP);
  if (parameter == "MPREQUIRED") {
    const auto event = PlayFabUserData::instance()->WorldTourEvent();
    return to_string(event ? event->RewardCP() : 0);
  }
  return std::nullopt;
}

}  // namespace tarvo
