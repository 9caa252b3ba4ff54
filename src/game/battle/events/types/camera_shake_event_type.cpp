#include "game/battle/events/types/camera_shake_event_type.h"

#include "game/battle/director/battle_manager.h"
#include "game/battle/events/animation_state_event_controller.h"
#include "game/shell/utils/coroutine_runner.h"

namespace tarvo {
namespace {

/// It outlives the model, so that one that leaves in the middle of a shake does not leave the camera askew.
Routine Shake(CameraShakeEventType shake, Handle<Component> model) {
  for (float t = 0; t < 1 && model && model->GetNode().IsActiveInHierarchy();) {
    BattleManager::instance()->ShakeGame(
        {shake.xCurve.Evaluate(t), shake.yCurve.Evaluate(t), shake.zCurve.Evaluate(t)}, 0);
    t += Time::UnscaledDeltaTime() / shake.duration;
    co_await NextFrame();
  }
  BattleManager::instance()->ShakeGame(Vec3(0), 0);
}

}  // namespace

void CameraShakeEventType::Describe(Fields& fields) {
  fields.Optional("duration", duration);
  fields.Optional("xCurve", xCurve);
  fields.Optional("yCurve", yCurve);
  fields.Optional("zCurve", zCurve);
}

void CameraShakeEventType::Invoke(AnimationStateEventController& controller, int,
                                  const AnimationStateEvent&) const {
  CoroutineRunner::RunCoroutine(Shake(*this, &controller));
}

}  // namespace tarvo
