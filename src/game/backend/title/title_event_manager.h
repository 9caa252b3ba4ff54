#pragma once

#include <map>
#include <vector>

#include "core/progression/title_records.h"
#include "core/progression/world_tour.h"

namespace tarvo {

/// The timed events of the title data, refilled after each load of it. Of two records with one id, the first
/// counts. One index for each engine, on the main thread.
class TitleEventManager {
 public:
  template <class T>
  using ById = std::map<std::string, std::shared_ptr<T>, std::less<>>;
  using GameEventPtr = std::shared_ptr<const tarvocore::GameEvent>;

  static void PopulateEvents();

  /// In the order of the title data.
  static const std::vector<GameEventPtr>& Events();
  static const ById<tarvocore::WorldTourEvent>& WorldTourEvents();
  static const ById<tarvocore::PromoEvent>& PromoEvents();

  /// With `compareTimes`, only what runs now by the server's clock.
  static std::vector<GameEventPtr> GetEvents(tarvocore::GameEventType eventType, bool compareTimes);
  static GameEventPtr GetEvent(tarvocore::GameEventType eventType, std::string_view eventId,
                               bool compareTimes);
};

}  // namespace tarvo
