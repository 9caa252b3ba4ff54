#pragma once

#include <gmock/gmock.h>

#include "engine/scene/behaviour.h"
#include "support/engine_test.h"

namespace tarvo {

/// Reports each of its hooks.
class Probe : public Component {
 public:
  using Listener = std::function<void(const std::string& hook)>;
  explicit Probe(Listener listener = [](const std::string&) {}) : listener(std::move(listener)) {}

 private:
  void OnCreate() override { listener("create"); }
  void OnEnable() override { listener("enable"); }
  void Start() override { listener("start"); }
  void Update() override { listener("update"); }
  void LateUpdate() override { listener("late"); }
  void OnDisable() override { listener("disable"); }
  void OnDestroy() override { listener("destroy"); }
  void OnAppPause(bool paused) override { listener(paused ? "pause" : "resume"); }
  void OnAppQuit() override { listener("quit"); }

  Listener listener;
};

struct Trace {
  std::string Steps;

  void Add(const std::string& step) { Steps += (Steps.empty() ? "" : " ") + step; }
  /// The steps since the last call.
  std::string Take() { return std::exchange(Steps, {}); }
};

/// The trace is the first base, so that it outlives the engine and its last hooks.
class TracedTest : public Trace, public EngineTest {
 protected:
  Probe& AddProbe(Node& node, std::string prefix = "") {
    return node.Add<Probe>([this, prefix](const std::string& hook) { Add(prefix + hook); });
  }
};

}  // namespace tarvo
