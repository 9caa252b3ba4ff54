#pragma once

#include "engine/scene/behaviour.h"

namespace tarvo {

class Animator;
class Image;
class Label;
class Sprite;

/// The balance on a reward card, which counts from what the player had to what they have now.
class CurrencyGroup : public Component {
 public:
  void Describe(Fields& fields) override;

  /// Stops any count. A currency other than gold and gems keeps the picture.
  void Configure(std::string_view currency, int start, int end);
  void PlayAnimation(std::function<void()> onFinish);
  bool Animating() const { return animating; }

 private:
  void Update() override;
  void Show(int value);

  Handle<Label> amountText;
  Handle<Image> currencyImage;
  std::shared_ptr<Sprite> hardCurrencySprite;
  std::shared_ptr<Sprite> softCurrencySprite;
  Handle<Animator> groupAnimator;
  float animationTime = 1;

  bool animating = false;
  int startValue = 0;
  int endValue = 1;
  float animationProgress = 0;
  std::function<void()> onAnimationFinish;
};

}  // namespace tarvo
