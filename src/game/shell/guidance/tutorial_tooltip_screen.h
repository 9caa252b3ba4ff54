#pragma once

#include <map>
#include <string>
#include <vector>

#include "game/shell/controls/bubble_orientation.h"
#include "game/shell/screens/tarvo_screen.h"

namespace tarvo {

class RectTransform;
class TooltipComponent;

/// Holds any number of tooltips, each under an id, and closes with the last. `UIManager` opens it.
/// Anchor points are in canvas units from the middle of the screen.
class TutorialTooltipScreen : public TarvoScreen {
 public:
  void Describe(Fields& fields) override;

  void ShowTooltip(std::string id, Vec2 anchorPoint, Vec2 sizeDelta, BubbleOrientation orientation,
                   std::string localizationKey, float duration);
  void HideTooltip(const std::string& id);
  void HideAllTooltips();
  void ExitIfEmpty();

  Vec2 CalculateAnchorPointFromPercentages(Vec2 fractions) const;
  Vec2 CalculateAnchorPointFromTargetTransform(const RectTransform& target) const;

 protected:
  Routine Init(ScreenOptions options) override;

 private:
  TooltipComponent& TakeBubble();
  void ReturnBubble(const std::string& id);

  Handle<Node> container;
  Handle<TooltipComponent> tooltipTemplate;
  std::map<std::string, Handle<TooltipComponent>> Tooltips;
  /// Hidden bubbles, kept for the next tooltips.
  std::vector<Handle<TooltipComponent>> TooltipPoolManager;
};

}  // namespace tarvo
