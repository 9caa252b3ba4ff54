/*
 * Shows tooltips as bubbles keyed by id and recycles the hidden ones. `ShowTooltip` takes a bubble
 * from the pool, or from the template when the pool is empty, and a bubble's `OnHide` leads to
 * `ReturnBubble`, which moves it from the map to the pool. The screen exits once the map is empty.
 * The two calculations at the end turn a place on the screen into the anchor point that
 * `ShowTooltip` takes.
 */
#include "game/shell/guidance/tutorial_tooltip_screen.h"

#include "engine/os/display.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/shell/controls/tooltip_component.h"
#include "game/shell/utils/console_log.h"

namespace tarvo {
namespace {

const RegisterComponent<TutorialTooltipScreen> REGISTRATION("TutorialTooltipScreen");

}  // namespace

void TutorialTooltipScreen::Describe(Fields& fields) {
  TarvoScreen::Describe(fields);
  fields.Required("Container", container);
  fields.Required("TooltipTemplate", tooltipTemplate);
}

Routine TutorialTooltipScreen::Init(ScreenOptions) {
  co_await NextFrame();
}

void TutorialTooltipScreen::ShowTooltip(std::string id, Vec2 anchorPoint, Vec2 sizeDelta,
                                        BubbleOrientation orientation, std::string localizationKey,
                                        float duration) {
  // With two tooltips up, an empty id becomes "default_2".
  if (id.empty()) id = fmt::format("default_{}", Tooltips.size());
  // For a new id this adds an empty handle, which is filled below; a known id keeps its bubble,
  // which is shown again with the new values.
  Handle<TooltipComponent>& bubble = Tooltips[id];
  if (bubble) {
    ConsoleLog::PrintLine(id + " is already in the dictionary", Utils::LogLevel::Warning,
                          "TutorialTooltipScreen");
  } else {
    bubble = TakeBubble();
  }
  bubble->ShowTooltip(id, anchorPoint, sizeDelta, orientation, std::move(localizationKey), duration);
}

TooltipComponent& TutorialTooltipScreen::TakeBubble() {
  if (TooltipPoolManager.empty()) {
    TooltipComponent& bubble = Instantiate(tooltipTemplate, container);
    // Subscribed once, when the bubble is made. A bubble from the pool still has its subscription.
    bubble.OnHide.Subscribe(this, &TutorialTooltipScreen::ReturnBubble);
    return bubble;
  }
  TooltipComponent& bubble = *TooltipPoolManager.back();
  TooltipPoolManager.pop_back();
  bubble.GetNode().SetActive(true);
  return bubble;
}

void TutorialTooltipScreen::ReturnBubble(const std::string& id) {
  // An id that is not in the map moves nothing, so no bubble enters the pool twice.
  if (const auto entry = Tooltips.extract(id)) {
    entry.mapped()->GetNode().SetActive(false);
    TooltipPoolManager.push_back(entry.mapped());
  }
  ExitIfEmpty();
}

void TutorialTooltipScreen::ExitIfEmpty() {
  if (Tooltips.empty()) Exit();
}

void TutorialTooltipScreen::HideTooltip(const std::string& id) {
  if (const auto found = Tooltips.find(id); found != Tooltips.end()) found->second->Hide();
}

void TutorialTooltipScreen::HideAllTooltips() {
  // Goes through a copy, since hiding a bubble can lead to `ReturnBubble`, which takes the entry
  // out of the map during the loop.
  for (const auto& [id, bubble] : std::map(Tooltips)) {
    bubble->Hide();
  }
}

Vec2 TutorialTooltipScreen::CalculateAnchorPointFromPercentages(Vec2 fractions) const {
  // A fraction of 0.5 is the middle. On a screen of 1000 by 600 units, (0.75, 0.5) gives (250, 0).
  return (fractions - 0.5f) * RectOf(*this).Size();
}

Vec2 TutorialTooltipScreen::CalculateAnchorPointFromTargetTransform(const RectTransform& target) const {
  if (!Canvas::RootOf(target.GetNode())) return Vec2(0);
  const Vec2 fractions = target.ScreenRect().Center() / Vec2(Display::Size());
  // The clamp puts a target beyond the screen's edge at that edge.
  return CalculateAnchorPointFromPercentages(glm::clamp(fractions, 0.0f, 1.0f));
}

}  // namespace tarvo
