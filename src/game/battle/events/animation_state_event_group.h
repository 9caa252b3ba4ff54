#pragma once

#include <map>

#include "engine/assets/asset.h"
#include "game/battle/character/character_anim_type.h"
#include "game/battle/events/animation_state_event.h"

namespace tarvo {

/// The events of one state. Those that fall in one frame fire in the order of this list.
struct AnimationStateEventList {
  void Describe(Fields& fields) { fields.Optional("eventList", eventList); }
  /// By time; events of the same time keep their order.
  void Sort();

  AnimationStateEvents eventList;
};

/// Some of one character's events, by state. It is stored as the parallel lists "keys" and "values".
class AnimationStateEventGroup : public Asset {
 public:
  static constexpr std::string_view KIND = "event_group";

  static std::shared_ptr<AnimationStateEventGroup> Decode(const AssetData& data);
  /// Throws `JsonError`, also for lists of unequal length and for a key that is stored twice.
  static std::shared_ptr<AnimationStateEventGroup> Read(const Json& json);

  std::map<CharacterAnimType, AnimationStateEventList> animationStateEvents;
};

}  // namespace tarvo
