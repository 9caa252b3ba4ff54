#pragma once

#include <deque>
#include <string>
#include <vector>

#include "engine/scene/behaviour.h"

namespace tarvo {

class Label;

/// An animated banner. New texts replace those on show; any that its fields have no room for follow each time
/// its animation ends. It stays active from the first `Play` until `Stop`.
class BattleMessage : public Component {
 public:
  void Describe(Fields& fields) override;

  void Play(const std::vector<std::string>& texts = {});
  /// The state is kept for later plays.
  void PlayState(std::string stateName, const std::vector<std::string>& texts);
  /// Does nothing to a hidden banner.
  void Stop(bool clearQueue);

 private:
  void OnCreate() override;
  void ActivateAnimation();
  void EndAnimation(int state, int tag);

  std::vector<Handle<Label>> textFields;
  std::string msgStateName;
  std::deque<std::string> msgQueue;
};

}  // namespace tarvo
