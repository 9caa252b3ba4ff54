#pragma once

#include <functional>

#include "engine/scene/node.h"
#include "engine/time/routine.h"

namespace tarvo::TarvoUtils {

/// A sine of `cycles` half waves as `t` goes from 0 to 1, which a positive damper fades out.
float VibrationValue(float t, float amplitude, int cycles, float damper);

/// Jolts a node in X and Y every frame, and then puts it back.
Routine ShakeRoutine(Handle<Node> target, float duration, float magnitude, bool useWorldPosition);

/// Without a delay the callback runs inside the call that starts the routine.
Routine SimulateDelayAction(float milliseconds, std::function<void()> callback);

}  // namespace tarvo::TarvoUtils
