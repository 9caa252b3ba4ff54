#pragma once

#include "core/progression/backend_api.h"
#include "engine/scene/event.h"

namespace tarvo {

/// An item of the catalogue that can stand in a loadout.
class LoadoutItem {
 public:
  Event<> onDataChanged;
  std::string Class;
  std::optional<tarvocore::BackendCatalogItem> SourceItem;

  /// Empty without a catalogue item.
  std::string ItemId() const { return SourceItem ? SourceItem->ItemId : std::string(); }
  /// The id of the player's copy.
  const std::string& UniqueId() const { return uniqueId; }
  void SetUniqueId(std::string id) {
    uniqueId = std::move(id);
    OnDataChanged();
  }
  bool IsOwnedByPlayer() const { return !uniqueId.empty(); }

 protected:
  void OnDataChanged() const { onDataChanged(); }

 private:
  std::string uniqueId;
};

}  // namespace tarvo
