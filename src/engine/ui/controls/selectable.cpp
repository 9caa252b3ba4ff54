/*
 * Counts the pointers that hold a control down and turns that into a sunk and dimmed look while
 * drawing. The press methods keep the count and the time of the last release, Depth derives one
 * number from them, and Modify applies it to the draw state. Disabling the control clears both and
 * gives up the keyboard.
 */
#include "engine/ui/controls/selectable.h"

#include "engine/scene/behaviour.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"

namespace tarvo {
namespace {

constexpr float RISE_SECONDS = 0.12f;
constexpr float SUNK_DROP = 6;
constexpr float SUNK_INSET = 8;  // Off the longer side, so that large and small controls give alike.
constexpr Color SUNK_TINT{0.86f, 0.84f, 0.9f, 1};
constexpr Color DISABLED_TINT{0.55f, 0.53f, 0.68f, 1};

}  // namespace

void Selectable::Describe(Fields& fields) {
  fields.Optional("interactable", interactable);
  fields.Optional("sinks", sinksWhenPressed);
}

bool Selectable::CanInteract() const {
  return interactable && CanvasGroup::AllowsInteraction(GetNode());
}

void Selectable::Select() {
  EventSystem::Current().SetSelected(&GetNode());
}

void Selectable::OnPointerDown(PointerEvent&) {
  if (CanInteract()) ++pressCount;
}

void Selectable::OnPointerUp(PointerEvent&) {
  // The count may be 0 here, if the press came while interaction was off or OnDisable has cleared
  // it since.
  if (pressCount > 0 && --pressCount == 0) releasedAt = Time::UnscaledElapsed();
}

void Selectable::OnCreate() {
  RectOf(*this);
}

void Selectable::OnDisable() {
  pressCount = 0;
  releasedAt.reset();
  if (EventSystem::Current().Selected() == &GetNode()) EventSystem::Current().SetSelected(nullptr);
}

float Selectable::Depth() const {
  if (IsPressed()) return 1;
  // It sinks at once but rises gradually: 0.03 s after the release the depth is 0.75.
  return releasedAt ? 1 - Clamp01(static_cast<float>(Time::UnscaledElapsed() - *releasedAt) / RISE_SECONDS)
                    : 0;
}

void Selectable::Modify(DrawState& state, const DrawList&) const {
  if (!interactable && dimsWhenDisabled) state.Tint = state.Tint * DISABLED_TINT;
  const float depth = sinksWhenPressed ? Depth() : 0;
  if (depth <= 0) return;
  const Rect rect = RectOf(*this).LocalRect();
  // A control of 400 by 100 shrinks by 8 / 400, to 0.98 of its size. The inset within the maximum
  // keeps the scale from falling below 0 on tiny controls.
  const float shrink = SUNK_INSET / std::max({rect.width, rect.height, SUNK_INSET});
  state.Tint = state.Tint * Lerp(Color::White(), SUNK_TINT, depth);
  state.Distort(GetNode(), rect.Center(), 1 - shrink * depth, {0, -SUNK_DROP * depth});
}

}  // namespace tarvo
