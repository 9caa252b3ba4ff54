#pragma once

#include <functional>

#include "engine/scene/behaviour.h"

namespace tarvo {

class Image;

/// One of the dots that show which page is up.
class SimpleSwipePagerDot : public Component {
 public:
  void Describe(Fields& fields) override;
  void Toggle(bool isOn);

 protected:
  Handle<Image> dotImage;
  float OpacityOn = 1;
  float OpacityOff = 0.72f;
};

/// A page of a `SimpleSwipeContainer`. It has either one dot in a row that the pages share, or a whole row.
class SimpleSwipeComponent : public Component {
 public:
  void Describe(Fields& fields) override;

  /// Notes the page's place at rest, and hides it.
  virtual void Setup();
  void Activate(bool isActive);
  /// Shows the page that far to the right of its place, in its parent's units.
  void ScrubSliding(float xOffset);
  void ActivateTransition(bool changePromo, const std::function<void()>& callback);
  void UpdateDots(int pageTotal);

  Handle<Node> DotsContainer;

 protected:
  Handle<SimpleSwipePagerDot> DotSample;
  bool useUniqueDot = false;

 private:
  Handle<SimpleSwipePagerDot> uniqueDot;
  float initialPositionX = 0;
};

}  // namespace tarvo
