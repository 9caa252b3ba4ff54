/*
 * Turns the stored JSON of an event group into a map from state to event list, and throws when
 * keys and values cannot be paired one to one.
 */
#include "game/battle/events/animation_state_event_group.h"

namespace tarvo {
namespace {

struct StoredGroup {
  void Describe(Fields& fields) {
    fields.Optional("keys", keys);
    fields.Optional("values", values);
  }

  std::vector<CharacterAnimType> keys;
  std::vector<AnimationStateEventList> values;
};

}  // namespace

void AnimationStateEventList::Sort() {
  // Sorts in place: times 0.5, 0.2, 0.5 become 0.2 and then the two at 0.5 as they stood.
  std::ranges::stable_sort(eventList, {}, &AnimationStateEvent::time);
}

std::shared_ptr<AnimationStateEventGroup> AnimationStateEventGroup::Decode(const AssetData& data) {
  return Read(Json::Parse(data.Bytes));
}

std::shared_ptr<AnimationStateEventGroup> AnimationStateEventGroup::Read(const Json& json) {
  auto [keys, values] = FromJson<StoredGroup>(json, true);
  if (keys.size() != values.size()) {
    throw JsonError(
        fmt::format("there are {} keys and {} values after deserialization. Make sure that both key and "
                    "value types are serializable.",
                    keys.size(), values.size()));
  }
  auto group = std::make_shared<AnimationStateEventGroup>();
  // The index alone ties a key to its list.
  for (std::size_t i = 0; i < keys.size(); ++i) {
    // `emplace` keeps the first entry and returns false for a repeated key, whose list would
    // otherwise be lost silently.
    if (!group->animationStateEvents.emplace(keys[i], std::move(values[i])).second) {
      throw JsonError(fmt::format("the key {} is stored twice", EnumName(keys[i])));
    }
  }
  return group;
}

}  // namespace tarvo
