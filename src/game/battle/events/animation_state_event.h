#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/references.h"

namespace tarvo {

class AnimationStateEvent;
class AnimationStateEventController;

enum class eAnimationStateEventType {
  PlayVFX,
  HitReaction,
  CameraShake,
  PlayAudio,
  TriggerEffect,
  UpdateSuperBackground,
  ComboCancel,
  ToggleObject,
  Unassigned,
};

/// What an event does. A payload is shared by every model of its character, and never changes in play.
class IAnimationStateEventType : public Described {
 public:
  /// `stateNameHash` is of the state's name, whereas its events were found by its tag.
  virtual void Invoke(AnimationStateEventController& controller, int stateNameHash,
                      const AnimationStateEvent& animEvent) const = 0;
  virtual std::unique_ptr<IAnimationStateEventType> Clone() const = 0;
  /// The templates of which a battle makes a copy beforehand. Entries may be null.
  virtual std::vector<const Node*> PreInstantiatedObjects() const { return {}; }
};

/// The base of a payload class `T`, which clones by copying.
template <class T>
class AnimationStateEventPayload : public IAnimationStateEventType {
 public:
  std::unique_ptr<IAnimationStateEventType> Clone() const override {
    return std::make_unique<T>(static_cast<const T&>(*this));
  }
};

/// Something that happens at one moment of an animation state. Events are told apart by identity. One is
/// stored with the one payload that gives it its type:
///
///     {"time": 0.4, "hitReactionEventType": {"pauseFrames": 2}}
class AnimationStateEvent {
 public:
  eAnimationStateEventType EventType() const { return eventType; }
  /// Null when the event is unassigned or cleared.
  IAnimationStateEventType* GetAnimationStateEventType() const { return payload.get(); }
  /// A new type brings a new payload, with its default values.
  void UpdateEventType(eAnimationStateEventType newType);
  void Clear() { payload = nullptr; }

  void Invoke(AnimationStateEventController& controller, int stateNameHash) const {
    if (!disabled && payload) payload->Invoke(controller, stateNameHash, *this);
  }

  /// For the author only.
  std::string label;
  /// In plays of the state's clip.
  float time = 0;
  bool disabled = false;

 private:
  eAnimationStateEventType eventType = eAnimationStateEventType::Unassigned;
  std::unique_ptr<IAnimationStateEventType> payload;
};

using AnimationStateEvents = std::vector<std::shared_ptr<AnimationStateEvent>>;

template <>
struct FieldTraits<std::shared_ptr<AnimationStateEvent>> {
  static void Read(std::shared_ptr<AnimationStateEvent>& event, const Json& json, ReadContext& context);
};

}  // namespace tarvo
