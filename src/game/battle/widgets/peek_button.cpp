/*
 * Opens the peek overlay on a press and closes it after the release, though the overlay itself
 * arrives through a callback. One flag covers the hold, the other the time from release until the
 * overlay is hidden, and a new press is refused while either is set.
 */
#include "game/battle/widgets/peek_button.h"

#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "game/battle/hud/battle_hud.h"
#include "game/battle/screens/battle_info_overlay.h"

namespace tarvo {
namespace {

const RegisterComponent<PeekButton> REGISTRATION("PeekButton");

}  // namespace

void PeekButton::Describe(Fields& fields) {
  fields.Required("battleHud", battleHud);
  fields.Optional("key", key);
}

void PeekButton::OnCreate() {
  if (key != Key::None) EventSystem::Current().WatchKey(key, *this);
}

void PeekButton::OnPointerDown(PointerEvent&) {
  if (isPointerDown || isWaitingForExit || !CanvasGroup::AllowsInteraction(GetNode())) return;
  isPointerDown = true;
  battleHud->ShowPeekScreen(WhileAlive(
      this, [this](TarvoScreen& screen) { infoOverlay = dynamic_cast<BattleInfoOverlay*>(&screen); }));
}

void PeekButton::OnPointerUp(PointerEvent&) {
  // A release counts once per accepted press; one that follows a refused press, or an exit that
  // already ended the hold, does nothing.
  if (!std::exchange(isPointerDown, false)) return;
  isWaitingForExit = true;
  StartRoutine(HidePeek());
}

void PeekButton::OnPointerExit(PointerEvent& pointer) {
  if (pointer.ClickCount >= 2) OnPointerUp(pointer);
}

Routine PeekButton::HidePeek() {
  // A quick tap can be released before the overlay has arrived, so hiding waits for it. Emptying
  // the handle makes the next peek wait for its own overlay.
  co_await Until([this] { return infoOverlay != nullptr; });
  battleHud->HidePeekScreen(*std::exchange(infoOverlay, nullptr));
  isWaitingForExit = false;
}

}  // namespace tarvo
