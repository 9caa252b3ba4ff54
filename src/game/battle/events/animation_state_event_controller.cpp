/*
 * Gathers the events of an animation state and manages the effect objects they show. With caching,
 * `Start` makes switched-off copies of the templates, `GetEventObjectInstance` hands them out, and
 * `DisableInstance` puts them back under this node after a delay. Without it, the same two calls
 * create an object and destroy it. The choice is made once, in `Start`, and both calls depend on
 * it.
 */
#include "game/battle/events/animation_state_event_controller.h"

#include "game/battle/character/battle_character_controller.h"
#include "game/battle/director/battle_manager.h"
#include "game/battle/rendering/mirror_animation.h"
#include "game/shell/utils/coroutine_runner.h"

namespace tarvo {

const RegisterComponent<AnimationStateEventController> REGISTRATION("AnimationStateEventController");

void AnimationStateEventController::Describe(Fields& fields) {
  fields.Optional("animationStateEventGroups", animationStateEventGroups);
}

void AnimationStateEventController::Start() {
  // `CacheInstances` follows the groups without a null test, so empty entries must go first.
  std::erase(animationStateEventGroups, nullptr);
  IsCachingInstances = !animationStateEventGroups.empty() &&
                       BattleManager::instance()->BattleMode != BattleMode::AnimationTest;
  if (IsCachingInstances) CacheInstances();
}

void AnimationStateEventController::OnDestroy() {
  // Those that are playing hang on another character, or on nothing.
  for (const auto& [key, instance] : cachedInstances) {
    if (instance) instance->Destroy();
  }
}

void AnimationStateEventController::AddGroup(std::shared_ptr<AnimationStateEventGroup> group) {
  if (group) animationStateEventGroups.push_back(std::move(group));
}

void AnimationStateEventController::RemoveGroup(const std::shared_ptr<AnimationStateEventGroup>& group) {
  std::erase(animationStateEventGroups, group);
}

void AnimationStateEventController::AddEvent(CharacterAnimType animType,
                                             std::shared_ptr<AnimationStateEvent> stateEvent) {
  customEvents[animType].push_back(std::move(stateEvent));
}

AnimationStateEvents AnimationStateEventController::GetStateEvents(int tagHash) const {
  const CharacterAnimType animType = CharacterAnimTypeExtension::FromHash(tagHash);
  AnimationStateEvents events;
  // A hash that belongs to no known type does not survive the way there and back, so its state
  // gets no events.
  if (CharacterAnimTypeExtension::Hash(animType) != tagHash) return events;

  const auto append = [&events](const AnimationStateEvents& more) {
    for (const auto& event : more) {
      // Compared by pointer: an event shared by two groups is listed once.
      if (event && std::ranges::count(events, event) == 0) events.push_back(event);
    }
  };
  for (const auto& group : animationStateEventGroups) {
    if (group && group->animationStateEvents.contains(animType)) {
      append(group->animationStateEvents.at(animType).eventList);
    }
  }
  if (customEvents.contains(animType)) append(customEvents.at(animType));
  return events;
}

BattleCharacterController* AnimationStateEventController::Character() const {
  return GetInParent<BattleCharacterController>();
}

void AnimationStateEventController::CacheInstances() {
  for (const auto& group : animationStateEventGroups) {
    for (const auto& [animType, list] : group->animationStateEvents) {
      for (const auto& event : list.eventList) {
        const IAnimationStateEventType* payload = event->GetAnimationStateEventType();
        if (!payload) continue;
        for (const Node* effectTemplate : payload->PreInstantiatedObjects()) {
          if (effectTemplate) CacheInstance(*effectTemplate, *event);
        }
      }
    }
  }
}

void AnimationStateEventController::CacheInstance(const Node& effectTemplate,
                                                  const AnimationStateEvent& animEvent) {
  // The event is part of the key, so two events with the same template have a copy each and can
  // show at the same time. One event that lists a template twice still gets one copy.
  Handle<Node>& instance = cachedInstances[{&effectTemplate, &animEvent}];
  if (instance) return;
  instance = Templates::Clone(effectTemplate, &GetNode(), [](Node& copy) { copy.SetActive(false); });
  MirrorAnimation::MarkAsVfx(*instance);
}

Node* AnimationStateEventController::GetEventObjectInstance(const Node& effectTemplate,
                                                            const AnimationStateEvent& animEvent,
                                                            const EventObjectOnInstantiate& onInstantiate) {
  if (!IsCachingInstances) {
    Node& instance = Instantiate(effectTemplate);
    // Runs for uncached objects alone; a cached copy is returned without it.
    if (onInstantiate) onInstantiate(instance);
    return &instance;
  }
  const auto cached = cachedInstances.find({&effectTemplate, &animEvent});
  // A pair that `CacheInstances` did not meet, such as one of an event known only through
  // `AddEvent`, gives null, which the caller must expect.
  if (cached == cachedInstances.end()) return nullptr;
  // It goes with the character that it hung on, who may be replaced while this one stays.
  if (!cached->second) CacheInstance(effectTemplate, animEvent);
  // A copy due to vanish at 2 s and taken again at 1.5 s would otherwise be switched off 0.5 s
  // into its new use.
  if (auto pending = disableRoutines.extract(cached->second)) pending.mapped().Stop();
  return cached->second;
}

void AnimationStateEventController::DisableInstance(Node& instance, float delay) {
  // Routines do not take themselves out of the map when they finish, so they are swept out here.
  std::erase_if(disableRoutines, [](const auto& entry) { return !entry.second.IsRunning(); });
  disableRoutines[&instance] = CoroutineRunner::RunCoroutine(DisableAfter(this, instance, delay));
}

// The coroutine holds handles of its own, since controller and instance may both be gone before
// the delay is over.
Routine AnimationStateEventController::DisableAfter(Handle<AnimationStateEventController> controller,
                                                    Handle<Node> instance, float delay) {
  const double endTime = Time::Elapsed() + delay;
  // The wait ends early when the controller is destroyed or its node inactive, so an effect that
  // hangs elsewhere does not outlast its model.
  co_await While(
      [&] { return Time::Elapsed() < endTime && controller && controller->GetNode().IsActiveInHierarchy(); });
  if (!instance) co_return;
  // Without a controller there is no node to return to, so even a cached copy is destroyed.
  if (controller && controller->IsCachingInstances) {
    instance->SetActive(false);
    instance->SetParent(&controller->GetNode(), Keep::Local);
  } else {
    instance->Destroy();
  }
}

}  // namespace tarvo
