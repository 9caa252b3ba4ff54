#pragma once

#include <string>

#include "engine/scene/behaviour.h"
#include "game/shell/controls/bubble_orientation.h"

namespace tarvo {

class Label;
class RectTransform;

/// A speech bubble whose arrow points at a frame on the screen. Whoever listens to `OnHide` takes it away.
/// While a close-up covers the stage, the bubble gives way: it is hidden, and its time stands still.
class TooltipComponent : public Component {
 public:
  void Describe(Fields& fields) override;

  /// The frame's centre and size are in canvas units. A positive duration hides the bubble after that time.
  void ShowTooltip(std::string tooltipId, Vec2 anchorPoint, Vec2 sizeDelta, BubbleOrientation side,
                   std::string localizationKey, float duration);
  void Hide();
  void SetLocalizationKey(std::string localizationKey);
  void CalculateBubbleRotation();

  Event<std::string> OnHide;

  /// Whether a close-up covers the stage now. The battle fills it in; where it is empty, nothing does.
  static inline bool (*IsStageInCloseUp)() = nullptr;

 protected:
  void Update() override;

 private:
  static bool GivesWay() { return IsStageInCloseUp && IsStageInCloseUp(); }
  void FollowTheStage();
  Routine HideAfter(float seconds);

  /// Slides the bubble sideways under its arrow when the frame is near an edge.
  void KeepBubbleOnScreen();

  Handle<RectTransform> targetFrame;
  Handle<RectTransform> container;
  Handle<RectTransform> arrow;
  Handle<RectTransform> textBubble;
  BubbleOrientation orientation = BubbleOrientation::Bottom;
  float separation = 0;
  Handle<Label> textLabel;
  RoutineHandle pendingHide;
  std::string id;
};

}  // namespace tarvo
