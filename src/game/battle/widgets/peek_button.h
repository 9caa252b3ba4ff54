#pragma once

#include "engine/input/input.h"
#include "engine/scene/behaviour.h"
#include "engine/ui/pointer_event.h"

namespace tarvo {

class BattleHud;
class BattleInfoOverlay;

/// Shows the opponent's board, and what both teams bring, for as long as it is held.
class PeekButton : public Component, public PressListener {
 public:
  void Describe(Fields& fields) override;

  void OnPointerDown(PointerEvent& pointer) override;
  void OnPointerUp(PointerEvent& pointer) override;
  /// A finger that merely slides off keeps the peek open; the second tap of a double tap does not.
  void OnPointerExit(PointerEvent& pointer) override;

 private:
  void OnCreate() override;
  Routine HidePeek();

  Handle<BattleHud> battleHud;
  Key key = Key::None;
  /// Empty until the overlay has been set up.
  Handle<BattleInfoOverlay> infoOverlay;
  bool isPointerDown = false;
  bool isWaitingForExit = false;
};

}  // namespace tarvo
