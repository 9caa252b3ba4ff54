#pragma once

#include <functional>

#include "engine/scene/engine.h"

namespace tarvo {

/// The start-up work of the managers above the content, which each hands in when it is made, so that
/// `ContentDownloadScreen` runs it in its place in the queue without knowing them. One for each engine; main
/// thread only.
struct StartupTasks {
  /// Tells whether the work failed, which has the screen try it again.
  using Done = std::function<void(bool failed)>;
  using Work = std::function<void(Done)>;

  Work InitializeStore;
  Work InitializeSocial;
  Work InitializeNewsFeed;

  static StartupTasks& Current() { return Engine::Service<StartupTasks>(); }
};

}  // namespace tarvo
