#pragma once

#include "engine/scene/behaviour.h"

namespace tarvo {

/// Gives its node a key by which the steps of the tutorial can find it.
class TutorialIdentifier : public Component {
 public:
  void Describe(Fields& fields) override;

  const std::string& Key() const { return key; }
  /// Does nothing once the player has completed every tutorial.
  void RegisterIdentifier();
  void UnregisterIdentifier();
  void RegisterAs(std::string newKey);

 protected:
  void OnCreate() override { RegisterIdentifier(); }
  void OnDestroy() override { UnregisterIdentifier(); }

 private:
  std::string key;
  bool isRegistered = false;
};

}  // namespace tarvo
