#pragma once

#include "engine/ui/pointer_event.h"
#include "game/shell/screens/tarvo_screen.h"

namespace tarvo {

class Animator;
class Label;
class RewardFrame;

/// The popup for a new level and its rewards, each credited as its reveal ends. A tap then closes it.
///
/// Options: the level (an `int` or a text) and the rewards (`std::vector<Reward>`).
class LevelUpScreen : public TarvoScreen, public ClickListener {
 public:
  void Describe(Fields& fields) override;
  void Unload() override;
  void OnPointerClick(PointerEvent& /*pointer*/) override { CloseIfReady(); }

  bool Ready() const { return ready; }

 protected:
  Routine Init(ScreenOptions options) override;
  void OnStart() override;

 private:
  Routine Celebrate();
  Routine PlayAndWaitForAnimation(Handle<Animator> animator, std::string trigger);
  void OnAnimationEnded(int /*stateHash*/, int /*tagHash*/) { isAnimating = false; }
  void CloseIfReady();

  Handle<RewardFrame> rewardTemplate;
  std::vector<Handle<Node>> rewardHooks;
  Handle<Label> levelNumberText;
  Handle<Animator> initializeAnimator;
  Handle<Animator> introAnimator;

  std::vector<Handle<RewardFrame>> loadedFrames;
  bool isAnimating = false;
  bool effectFinished = false;
  bool ready = false;
};

}  // namespace tarvo
