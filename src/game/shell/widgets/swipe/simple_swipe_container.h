#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/ui/pointer_event.h"
#include "game/shell/widgets/swipe/simple_swipe_component.h"

namespace tarvo {

class TarvoScreen;

/// Shows one of its child pages at a time. A finger slides the page, turns it or taps it; a timer may turn it
/// too. It does nothing while its screen takes no input.
class SimpleSwipeContainer : public Component, public PressListener {
 public:
  static constexpr int DEFAULT_CHILD_INDEX = 0;
  /// Pixels.
  static constexpr float SWIPE_RELEASE_THRESHOLD = 50;

  void Describe(Fields& fields) override;

  virtual void Setup(TarvoScreen& parent);
  /// Back to the template's own pages; the others are destroyed.
  void ResetConfiguredPagesList();
  void AddDisplay(SimpleSwipeComponent& display);
  SimpleSwipeComponent& AddDisplayFromTemplate(const SimpleSwipeComponent& original);
  int DisplayCount() const { return static_cast<int>(ConfiguredDisplays.size()); }

  void ActivateFirst() { ActivatePageByIndex(DEFAULT_CHILD_INDEX); }
  void ActivatePageByIndex(int index);
  /// Wraps round at both ends.
  void ShowNextDisplay(bool isForward);
  void CancelSwipe();

  void OnPointerDown(PointerEvent& pointer) override;
  void OnPointerUp(PointerEvent& pointer) override;

  bool AutoSwap = false;
  float AutoSwapTime = 1;

 protected:
  virtual void OnElementClicked(SimpleSwipeComponent& /*page*/) {}
  virtual void OnElementSwiped(SimpleSwipeComponent& /*page*/) {}
  void Update() override;

  std::vector<Handle<SimpleSwipeComponent>> DefaultPages;
  std::vector<Handle<SimpleSwipeComponent>> ConfiguredDisplays;
  Handle<SimpleSwipeComponent> CurrentDisplay;
  Handle<TarvoScreen> ParentScreen;

 private:
  struct PointerHandler {
    std::shared_ptr<PointerEvent> EvtData;
    Vec2 StartPos{0};
    bool isTap = true;
  };

  bool TakesInput() const;
  float LocalX(const PointerEvent& pointer, Vec2 screenPoint) const;

  std::optional<PointerHandler> PHandle;
  float AutoSwapTimer = 0;
};

}  // namespace tarvo
