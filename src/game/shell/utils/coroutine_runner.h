#pragma once

#include "game/shell/singleton.h"

namespace tarvo {

/// Owns the routines of code that is no component. They outlive every screen and scene.
class CoroutineRunner : public LazySingleton<CoroutineRunner> {
 public:
  /// Starts nothing, and gives an empty handle, when it is first used while the game quits.
  static RoutineHandle RunCoroutine(Routine routine) {
    const auto runner = instance();
    return runner ? runner->StartRoutine(std::move(routine)) : RoutineHandle();
  }
};

}  // namespace tarvo
