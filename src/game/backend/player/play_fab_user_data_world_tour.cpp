/*
 * Keeps the player's world tour state: the event, the active tours, the time-limited tour and the
 * tour chosen on this device. LoadWorldTour goes through GetActiveTours, which stores the server's
 * answer in PlayerWorldTourEventInfo and closes an event that has been replaced; only then does
 * AdoptTours rebuild the tour list. WorldTourEvent looks up the event by that stored id, so it
 * follows the last answer. SaveWorldTour writes the copy that AdoptTours falls back on when an
 * answer carries no tour list.
 */
#include "base/log.h"
#include "engine/os/stored_settings.h"
#include "game/backend/analytics/tarvo_event.h"
#include "game/backend/player/play_fab_user_data.h"
#include "game/backend/player/stored_values.h"
#include "game/backend/session/play_fab_manager.h"
#include "game/backend/title/title_event_manager.h"
#include "game/shell/network/time_manager.h"

namespace tarvo {
namespace {

using tarvocore::GameEventType;
using tarvocore::PurchaseError;
using tarvocore::TourInfo;
using tarvocore::WorldTourEventInfo;

// The event's Data is the key into the definitions. No event and an unknown key both give null, so
// callers need a single check.
std::shared_ptr<tarvocore::WorldTourEvent> DefinitionOf(const TitleEventManager::GameEventPtr& gameEvent) {
  if (!gameEvent) return nullptr;
  const auto& definitions = TitleEventManager::WorldTourEvents();
  const auto found = definitions.find(gameEvent->Data);
  return found == definitions.end() ? nullptr : found->second;
}

}  // namespace

void PlayFabUserData::LoadWorldTour(TourStateCallback onSuccess, Action onError,
                                    TourEventChangeCallback onWorldTourEventChange) {
  // The list is emptied before the request goes out, so a failed request leaves it empty until a
  // later load.
  worldTourTours.clear();
  const auto onInfo = [this, onSuccess](const WorldTourEventInfo& info) {
    AdoptTours(info);
    CallIfSet(onSuccess, info);
  };
  GetActiveTours(onInfo, std::move(onError), std::move(onWorldTourEventChange));
}

void PlayFabUserData::AdoptTours(const WorldTourEventInfo& info) {
  // A missing list differs from an empty one: an empty list clears the tours, while a missing one
  // brings back the copy stored on the device.
  if (info.TourInfoList) {
    worldTourTours.clear();
    for (const TourInfo& progress : *info.TourInfoList) {
      // The list keeps only the Tour, so the end time and the completed stages, which arrive
      // beside it, are copied onto it here. Each tour in the answer gets the same end, the next
      // refresh.
      progress.Tour->EndTime = info.NextRefreshDateTime;
      progress.Tour->CompletedStages = progress.CompletedStages;
      worldTourTours.push_back(progress.Tour);
    }
  } else {
    const auto event =
        ParseStored<tarvocore::WorldTourEvent>(StoredSettings::GetString(WORLD_TOUR_EVENT_CACHE_KEY));
    if (event) worldTourEvent = std::make_shared<tarvocore::WorldTourEvent>(*event);
    const auto tours =
        ParseStored<std::vector<TourPtr>>(StoredSettings::GetString(WORLD_TOUR_TOURS_CACHE_KEY));
    if (tours) worldTourTours = *tours;
    // A stored array may hold nulls, and ActiveTour reads the Id through every pointer in the
    // list.
    std::erase(worldTourTours, nullptr);
  }
  // This is replaced even when the answer has none, so a time-limited tour that is over
  // disappears.
  TimeLimitedTour = info.TimeLimitedTour;
  if (TimeLimitedTour) TimeLimitedTour->Tour->CompletedStages = TimeLimitedTour->CompletedStages;
}

void PlayFabUserData::GetActiveTours(TourStateCallback onSuccess, Action onError,
                                     TourEventChangeCallback onWorldTourEventChange) {
  const auto onInfo = [this, onSuccess, onWorldTourEventChange](const WorldTourEventInfo& info) {
    const WorldTourEventInfo previous = std::exchange(PlayerWorldTourEventInfo, info);
    // An empty earlier id means that no event was known, so a first load ends nothing. If "A" was
    // held and the answer says "B", then "A" is ended with the CP it had in the previous answer.
    if (!previous.EventId.empty() && previous.EventId != info.EventId) {
      EndWorldTourEvent(previous.EventId, previous.CP, onWorldTourEventChange);
    }
    // An answer without unclaimed rewards leaves those noted earlier in place.
    if (info.UnclaimedRewards) WorldTourUnclaimedRewards = info.UnclaimedRewards;
    CallIfSet(onSuccess, info);
  };
  BackendClient::Current().CallFunction<WorldTourEventInfo>(
      {"getActiveTours"}, WhileAlive(this, onInfo),
      PlayFabManager::LogErrorAs("GetActiveTours", IgnoringArguments(onError)));
}

void PlayFabUserData::EndWorldTourEvent(const std::string& eventId, int cp,
                                        const TourEventChangeCallback& onChange) {
  if (const auto current = WorldTourEvent()) current->Claimed = true;
  const auto ended = DefinitionOf(TitleEventManager::GetEvent(GameEventType::WORLDTOUR, eventId, false));
  // The change is reported even when the ended event has no definition; its reward CP and number
  // of rewards are then 0.
  CallIfSet(onChange, cp, ended ? ended->RewardCP() : 0, ended ? static_cast<int>(ended->Rewards.size()) : 0);
  TarvoEvent::instance()->LogWorldTourChanged(eventId, cp);
}

std::shared_ptr<tarvocore::WorldTourEvent> PlayFabUserData::WorldTourEvent() {
  // The event that the server holds the player in, whatever this device's clock says: the server moves a
  // player only forward, so a clock behind it would show the earlier event's milestones beside the later
  // one's points, and an end that has passed for good.
  const auto held =
      TitleEventManager::GetEvent(GameEventType::WORLDTOUR, PlayerWorldTourEventInfo.EventId, false);
  if (const auto definition = DefinitionOf(held)) {
    // The player's event is a copy, so setting its end time leaves the shared definition
    // untouched. It is made anew only when the id or the end time differs, which lets marks such
    // as Claimed outlast repeated calls.
    if (!worldTourEvent || worldTourEvent->Id != definition->Id || worldTourEvent->EndTime != held->EndTime) {
      worldTourEvent = std::make_shared<tarvocore::WorldTourEvent>(*definition);
      worldTourEvent->EndTime = held->EndTime;
    }
    return worldTourEvent;
  }
  // Reached when the held event has no definition. The event already cached stays in use until it
  // counts as completed, and only then is a running one looked for.
  if (!IsWorldTourEventCompleted()) return worldTourEvent;
  const auto running = TitleEventManager::GetEvents(GameEventType::WORLDTOUR, true);
  const auto definition = running.empty() ? nullptr : DefinitionOf(running.front());
  if (!definition) return nullptr;
  definition->EndTime = running.front()->EndTime;
  return worldTourEvent = definition;
}

bool PlayFabUserData::IsWorldTourEventCompleted() const {
  // Having no event counts as completed. Otherwise both conditions must hold: an event past its
  // end stays current until it is claimed, and a claimed one stays until its end.
  return !worldTourEvent ||
         (worldTourEvent->Claimed && TimeManager::instance()->ServerUtcNow() > worldTourEvent->EndTime);
}

std::string PlayFabUserData::ActiveTourId() {
  return StoredSettings::GetString(ACTIVE_TOUR_ID_PREF_KEY);
}

void PlayFabUserData::SetActiveTourId(std::string_view tourId) {
  StoredSettings::SetString(ACTIVE_TOUR_ID_PREF_KEY, tourId);
}

PlayFabUserData::TourPtr PlayFabUserData::ActiveTour() const {
  const std::string id = ActiveTourId();
  // The time-limited tour is not part of worldTourTours, so it needs its own check.
  if (TimeLimitedTour && TimeLimitedTour->Tour->Id == id) return TimeLimitedTour->Tour;
  const auto found = std::ranges::find(worldTourTours, id, &tarvocore::Tour::Id);
  return found == worldTourTours.end() ? nullptr : *found;
}

void PlayFabUserData::SaveWorldTour() const {
  // With nothing to keep, the stored text is still overwritten, so an older event cannot return
  // from the device.
  StoredSettings::SetString(WORLD_TOUR_EVENT_CACHE_KEY, worldTourEvent ? ToJson(*worldTourEvent).Dump() : "");
  StoredSettings::SetString(WORLD_TOUR_TOURS_CACHE_KEY,
                            worldTourTours.empty() ? "" : ToJson(worldTourTours).Dump());
}

void PlayFabUserData::ReplaceTour(TourPtr currentTour, tarvocore::WorldTourRefreshType type,
                                  std::function<void(TourPtr)> onSuccess,
                                  std::function<void(const PurchaseError&)> onFailure) {
  // Shared by a failed call and an unreadable reply, so the caller gets a PurchaseError in both
  // cases.
  const Action fail = [onFailure] {
    CallIfSet(onFailure, PurchaseError{.error = "IDS_TARVO_D01_UI_SYSTEM_POPUP_DESC_PLAYFABERROR",
                                       .errorHeader = "IDS_TARVO_D01_UI_SYSTEM_POPUP_HEADER_PLAYFABERROR"});
  };
  const auto onResult = [this, currentTour, onSuccess, onFailure, fail](const Json& result) {
    // Parsing as a PurchaseError is not proof enough of a refusal; the "error" key must be present
    // too.
    if (const auto refusal = TryFromJson<PurchaseError>(result); refusal && result.Contains("error")) {
      Log::Info("{}", refusal->error);
      return CallIfSet(onFailure, *refusal);
    }
    const auto replacement = TryFromJson<TourInfo>(result);
    if (!replacement) return fail();

    const TourPtr tour = replacement->Tour;
    // The slot is searched for when the reply arrives, since the list may have been rebuilt
    // meanwhile. The match is by pointer, so a reloaded tour with the same id is not found and the
    // replacement is appended.
    if (const auto slot = std::ranges::find(worldTourTours, currentTour); slot != worldTourTours.end()) {
      // The replacement takes over the remaining time of the tour it replaces and does not start a
      // new period.
      tour->EndTime = currentTour->EndTime;
      *slot = tour;
    } else {
      tour->EndTime = PlayerWorldTourEventInfo.NextRefreshDateTime;
      worldTourTours.push_back(tour);
    }
    CallIfSet(onSuccess, tour);
  };
  const Json parameter = Json::Object(
      {{"OldTourID", currentTour ? Json(currentTour->Id) : Json()}, {"RefreshType", ToJson(type)}});
  BackendClient::Current().CallFunction({"replaceActiveTour", parameter}, WhileAlive(this, onResult),
                                        PlayFabManager::LogErrorAs("ReplaceTour", IgnoringArguments(fail)));
}

void PlayFabUserData::StartTourStage(const TourPtr& selectedTour, Action onSuccess,
                                     std::function<void(const std::string&)> onError) {
  const Action fail = [onError] { CallIfSet(onError, "IDS_TARVO_D01_UI_SYSTEM_POPUP_DESC_UNKNOWNERROR"); };
  BackendClient::Current().CallFunction(
      {"startTourStage", Json::Object({{"TourID", selectedTour->Id}})},
      [onSuccess, fail](const Json& refusal) { CallIfSet(refusal.IsNull() ? onSuccess : fail); },
      PlayFabManager::LogErrorAs("StartTourStage", IgnoringArguments(fail)));
}

void PlayFabUserData::CheckNextReward(NextRewardCallback onSuccess, Action onFailure) {
  // A script error or an unreadable reply is answered as "no more rewards", not as a failure. A
  // failed call gets the same answer when the caller gave no onFailure.
  const Action noneLeft = [onSuccess] { CallIfSet(onSuccess, false, std::nullopt); };
  const auto onReply = [onSuccess, noneLeft](const CloudScriptReply& reply) {
    const auto info = TryFromJson<WorldTourEventInfo>(reply.FunctionResult);
    if (reply.Error || !info) return noneLeft();
    CallIfSet(onSuccess, info->MoreRewards, info->UnclaimedRewards);
  };
  BackendClient::Current().ExecuteCloudScript({"getNextRewards"}, onReply,
                                              IgnoringArguments(onFailure ? onFailure : noneLeft));
}

}  // namespace tarvo
