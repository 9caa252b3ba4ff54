/*
 * Ties each event type to the JSON member and the class of its payload, and builds events from
 * JSON by that table. `Read` makes a new event, looks for a payload member, and lets
 * `UpdateEventType` create the object that the fields are then read into. An event without such a
 * member stays unassigned, and invoking it does nothing.
 */
#include "game/battle/events/animation_state_event.h"

#include "game/battle/events/types/camera_shake_event_type.h"
#include "game/battle/events/types/combo_cancel_event_type.h"
#include "game/battle/events/types/hit_reaction_event_type.h"
#include "game/battle/events/types/play_audio_event_type.h"
#include "game/battle/events/types/play_vfx_event_type.h"
#include "game/battle/events/types/toggle_object_event_type.h"
#include "game/battle/events/types/trigger_effect_event_type.h"
#include "game/battle/events/types/update_super_background_event_type.h"

namespace tarvo {
namespace {

using enum eAnimationStateEventType;

// `make_unique<T>` returns a pointer to `T`; this gives all kinds the one signature that `Create`
// needs.
template <class T>
std::unique_ptr<IAnimationStateEventType> Make() {
  return std::make_unique<T>();
}

struct PayloadKind {
  eAnimationStateEventType Type;
  std::string_view FieldName;
  std::unique_ptr<IAnimationStateEventType> (*Create)();
};

// A type needs a row here to have a payload: `UpdateEventType` sets null for one without, such as
// `Unassigned`.
constexpr PayloadKind PAYLOAD_KINDS[] = {
    {PlayVFX, "playVfxEventType", Make<PlayVfxEventType>},
    {HitReaction, "hitReactionEventType", Make<HitReactionEventType>},
    {CameraShake, "cameraShakeEventType", Make<CameraShakeEventType>},
    {PlayAudio, "playAudioEventType", Make<PlayAudioEventType>},
    {TriggerEffect, "triggerEffectEventType", Make<TriggerEffectEventType>},
    {UpdateSuperBackground, "updateSuperBackgroundEventType", Make<UpdateSuperBackgroundEventType>},
    {ComboCancel, "comboCancelEventType", Make<ComboCancelEventType>},
    {ToggleObject, "toggleObjectEventType", Make<ToggleObjectEventType>},
};

}  // namespace

void AnimationStateEvent::UpdateEventType(eAnimationStateEventType newType) {
  // The same type keeps the present payload and its values.
  if (newType == eventType) return;
  eventType = newType;
  const auto* kind = std::ranges::find(PAYLOAD_KINDS, newType, &PayloadKind::Type);
  payload = kind == std::end(PAYLOAD_KINDS) ? nullptr : kind->Create();
}

void FieldTraits<std::shared_ptr<AnimationStateEvent>>::Read(std::shared_ptr<AnimationStateEvent>& event,
                                                             const Json& json, ReadContext& context) {
  event = std::make_shared<AnimationStateEvent>();
  Fields fields;
  fields.Optional("label", event->label);
  fields.Optional("time", event->time);
  fields.Optional("disabled", event->disabled);
  // The table of an event holds only its own payload, so a second one is an unknown member.
  for (const PayloadKind& kind : PAYLOAD_KINDS) {
    // With `hitReactionEventType` in the JSON, the first row is passed over and the second creates
    // the payload.
    if (json[kind.FieldName].IsNull()) continue;
    event->UpdateEventType(kind.Type);
    fields.Required(kind.FieldName, static_cast<Described&>(*event->GetAnimationStateEventType()));
    break;
  }
  // Runs last, since the payload must exist before its fields can be filled.
  fields.Read(json, context);
}

}  // namespace tarvo
