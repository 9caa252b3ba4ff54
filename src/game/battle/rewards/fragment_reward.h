#pragma once

#include "engine/scene/behaviour.h"

namespace tarvo {

class Animator;
class Image;
class Label;

/// A character's fragment, with a number that counts up to how many were won.
class FragmentReward : public Component {
 public:
  void Describe(Fields& fields) override;

  void Configure(const std::string& charId, int fragments);
  void PlayAnimation(std::function<void()> onAnimationEndCallback);

 private:
  Routine Count(std::function<void()> onEnd);

  Handle<Animator> fragmentAnimator;
  Handle<Image> characterSprite;
  Handle<Label> numberText;
  float timeToShowNumbers = 1;
  int numFragments = 0;
};

}  // namespace tarvo
