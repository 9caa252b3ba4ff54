#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/scene/behaviour.h"
#include "game/battle/events/animation_state_event_group.h"

namespace tarvo {

class BattleCharacterController;

/// Holds a model's events for the `AnimationStateEventBehaviour`s of the animator beside it, and the effects
/// that they play. These are made when it starts, so all groups must have been added by then.
class AnimationStateEventController : public Component {
 public:
  using EventObjectOnInstantiate = std::function<void(Node&)>;

  void Describe(Fields& fields) override;

  /// Ignores null.
  void AddGroup(std::shared_ptr<AnimationStateEventGroup> group);
  void RemoveGroup(const std::shared_ptr<AnimationStateEventGroup>& group);
  /// It fires after the groups' events, and gets no effect made beforehand.
  void AddEvent(CharacterAnimType animType, std::shared_ptr<AnimationStateEvent> stateEvent);
  /// The events of the states with that tag, group by group, each once.
  AnimationStateEvents GetStateEvents(int tagHash) const;

  /// The character that this model belongs to; null for a bare model.
  BattleCharacterController* Character() const;

  /// The copy of `effectTemplate` for that event: the one made beforehand (or null) while caching, and else a
  /// new one. A pending `DisableInstance` of it is called off.
  Node* GetEventObjectInstance(const Node& effectTemplate, const AnimationStateEvent& animEvent,
                               const EventObjectOnInstantiate& onInstantiate = {});
  /// Puts an event's object away after `delay` seconds, or as soon as the model leaves the stage.
  void DisableInstance(Node& instance, float delay);

  bool IsCachingInstances = false;

 private:
  using InstanceKey = std::pair<const Node*, const AnimationStateEvent*>;

  void Start() override;
  void OnDestroy() override;

  void CacheInstances();
  void CacheInstance(const Node& effectTemplate, const AnimationStateEvent& animEvent);
  static Routine DisableAfter(Handle<AnimationStateEventController> controller, Handle<Node> instance,
                              float delay);

  std::vector<std::shared_ptr<AnimationStateEventGroup>> animationStateEventGroups;
  std::map<CharacterAnimType, AnimationStateEvents> customEvents;
  std::map<InstanceKey, Handle<Node>> cachedInstances;
  std::map<const Node*, RoutineHandle> disableRoutines;
};

}  // namespace tarvo
