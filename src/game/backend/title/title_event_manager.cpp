/*
 * Indexes the events, world tours and promos of the title data and answers queries by type, id and
 * time. PopulateEvents rebuilds all three collections together, and the queries read what it left,
 * so they find nothing until it has run with title data at hand. Events stay in a vector to keep
 * their order, while the other two are maps by id.
 */
#include "game/backend/title/title_event_manager.h"

#include "core/data/constants.h"
#include "game/backend/session/play_fab_manager.h"
#include "game/shell/network/time_manager.h"

namespace tarvo {
namespace {

using namespace tarvocore::Constants;
using tarvocore::GameEvent;
using tarvocore::GameEventType;

struct EventIndex {
  std::vector<TitleEventManager::GameEventPtr> Events;
  TitleEventManager::ById<tarvocore::WorldTourEvent> WorldTourEvents;
  TitleEventManager::ById<tarvocore::PromoEvent> PromoEvents;
};

EventIndex& Index() {
  return Engine::Service<EventIndex>();
}

// Needs a live PlayFabManager, which PopulateEvents has checked by then. emplace keeps the first
// of two records with one id, and a missing list adds nothing.
template <class T>
void Fill(TitleEventManager::ById<T>& index, std::string_view key) {
  for (const T& record :
       PlayFabManager::instance()->GetTitleData<std::vector<T>>(key).value_or(std::vector<T>())) {
    index.emplace(record.Id, std::make_shared<T>(record));
  }
}

}  // namespace

void TitleEventManager::PopulateEvents() {
  Index() = {};
  const auto session = PlayFabManager::instance();
  if (!session) return;
  const auto events = session->GetTitleData<std::vector<GameEvent>>(EVENT_LIST_TITLE_DATA_NAME);
  // Without an event list, the world tour and promo indexes stay empty too.
  if (!events) return;

  std::set<std::string> ids;
  for (const GameEvent& event : *events) {
    // A vector does not reject duplicates, so the set does: insert reports false for an id already
    // seen, and that record is dropped.
    if (ids.insert(event.Id).second) Index().Events.push_back(std::make_shared<GameEvent>(event));
  }
  Fill(Index().WorldTourEvents, WORLD_TOUR_EVENTS_TITLE_DATA_NAME);
  Fill(Index().PromoEvents, PROMO_EVENT_TITLE_DATA_NAME);
}

const std::vector<TitleEventManager::GameEventPtr>& TitleEventManager::Events() {
  return Index().Events;
}

const TitleEventManager::ById<tarvocore::WorldTourEvent>& TitleEventManager::WorldTourEvents() {
  return Index().WorldTourEvents;
}

const TitleEventManager::ById<tarvocore::PromoEvent>& TitleEventManager::PromoEvents() {
  return Index().PromoEvents;
}

std::vector<TitleEventManager::GameEventPtr> TitleEventManager::GetEvents(GameEventType eventType,
                                                                          bool compareTimes) {
  // Read once, so that all events are judged at the same moment.
  const DateTime now = TimeManager::instance()->ServerUtcNow();
  std::vector<GameEventPtr> matches;
  for (const GameEventPtr& event : Events()) {
    if (event->TypeOfEvent == eventType && (!compareTimes || event->ContainsTime(now)))
      matches.push_back(event);
  }
  return matches;
}

TitleEventManager::GameEventPtr TitleEventManager::GetEvent(GameEventType eventType, std::string_view eventId,
                                                            bool compareTimes) {
  if (eventId.empty()) return nullptr;
  // An id that exists only under another type, or outside its time when compareTimes is set, gives
  // null.
  for (const GameEventPtr& event : GetEvents(eventType, compareTimes)) {
    if (event->Id == eventId) return event;
  }
  return nullptr;
}

}  // namespace tarvo
