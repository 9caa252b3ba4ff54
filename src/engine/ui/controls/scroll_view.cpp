/*
 * Places the content by its anchored position, which drags, the wheel, the setters and the glide
 * all write. TravelAlong gives the range of that position, and the other methods clamp, stretch or
 * normalize against it. While a grip exists LateUpdate measures the content's speed, and once it
 * is gone Coast spends that speed. The range depends on laid-out sizes, so the setters and
 * LateUpdate rebuild the layout before reading it.
 */
#include "engine/ui/controls/scroll_view.h"

#include "engine/render/camera.h"
#include "engine/scene/behaviour.h"
#include "engine/ui/layout/layout.h"
#include "engine/ui/rect_transform.h"

namespace tarvo {
namespace {

const RegisterComponent<ScrollView> REGISTRATION("ScrollView");

constexpr float SPRING_RATE = 14;      // An overstretch shrinks by e this many times a second.
constexpr float SPEED_SMOOTHING = 15;  // Likewise for the gap between the kept speed and the finger's.
constexpr float RUBBER_STIFFNESS = 0.55f;
constexpr float REST_SPEED = 1;
constexpr float REST_DISTANCE = 0.05f;
constexpr float WHEEL_STEP = 160;
constexpr float SHORTEST_THUMB = 0.08f;

/// How far the content follows a finger that has gone `excess` past the end: never as far as `viewLength`.
float Rubber(float excess, float viewLength) {
  if (viewLength <= 0) return 0;
  // The slope is 0.55 at the end itself and falls from there: in a view of 100, an excess of 100
  // gives 100 * (1 - 1 / 1.55), about 35.5.
  return std::copysign(viewLength * (1 - 1 / (std::abs(excess) * RUBBER_STIFFNESS / viewLength + 1)), excess);
}

}  // namespace

void ScrollView::Describe(Fields& fields) {
  fields.Required("content", content);
  fields.Optional("thumb", thumb);
  fields.Optional("horizontal", Horizontal);
  fields.Optional("vertical", Vertical);
  fields.Optional("inertia", Inertia);
  fields.Optional("elastic", Elastic);
  fields.Optional("decelerationRate", DecelerationRate);
  fields.Optional("onValueChanged", onValueChanged);
}

RectTransform& ScrollView::Viewport() const {
  return RectOf(*content->GetNode().Parent());
}

bool ScrollView::Scrolls(int axis) const {
  return axis == HORIZONTAL ? Horizontal : Vertical;
}

// Content shorter than the view counts as equally long, grown about its pivot, so both ends
// coincide and it can't travel. With a view from 0 to 100, content 300 long, pivot 0 and equal
// local and anchored positions, the range is -200 to 0.
ScrollView::Travel ScrollView::TravelAlong(int axis) const {
  const Rect view = Viewport().LocalRect();
  const Node& node = content->GetNode();
  const float pivot = content->Pivot()[axis];
  const float length = std::max(content->Size()[axis] * node.LocalScale()[axis], view.Size()[axis]);
  const float start = node.LocalPosition()[axis] - length * pivot;
  const float most = content->AnchoredPosition()[axis] + view.Min()[axis] - start;
  return {most - (length - view.Size()[axis]), most};
}

Vec2 ScrollView::NormalizedPosition() const {
  Vec2 position;
  for (const int axis : {HORIZONTAL, VERTICAL}) {
    const auto [least, most] = TravelAlong(axis);
    const bool canMove = most - least > REST_DISTANCE;
    // In a range of -200 to 0, a position of -50 gives 0.25. An axis without room gives 0 instead
    // of dividing by nothing.
    position[axis] = canMove ? (most - content->AnchoredPosition()[axis]) / (most - least) : 0;
  }
  return position;
}

void ScrollView::SetHorizontalPosition(float value) {
  SetPosition(HORIZONTAL, value);
}

void ScrollView::SetVerticalPosition(float value) {
  SetPosition(VERTICAL, value);
}

void ScrollView::SetPosition(int axis, float value) {
  Layout::Rebuild(GetNode());
  const auto [least, most] = TravelAlong(axis);
  Vec2 position = content->AnchoredPosition();
  position[axis] = std::isfinite(value) ? LerpUnclamped(most, least, value) : most;
  content->SetAnchoredPosition(position);
  Velocity[axis] = 0;
}

void ScrollView::OnPointerDown(PointerEvent&) {
  StopMovement();
}

bool ScrollView::WantsDrag(const PointerEvent& pointer) const {
  const Vec2 moved = glm::abs(pointer.Position - pointer.PressPosition);
  const int axis = moved.x > moved.y ? HORIZONTAL : VERTICAL;
  const Node* parent = GetNode().Parent();
  const auto* outer = parent ? parent->GetInParent<ScrollView>() : nullptr;
  return Scrolls(axis) || !outer || !outer->Scrolls(axis);
}

void ScrollView::OnBeginDrag(PointerEvent& pointer) {
  const auto point = Viewport().ScreenToLocal(pointer.Position, pointer.PressCamera);
  if (!point || !IsActiveAndEnabled()) return;
  // Taken where the drag begins, not where the press did, so the content doesn't jump by the drag
  // threshold. A later pointer takes the grip over, and OnDrag then ignores the earlier one.
  grip = {pointer.PointerId, *point, content->AnchoredPosition()};
  StopMovement();
}

void ScrollView::OnDrag(PointerEvent& pointer) {
  const auto point = Viewport().ScreenToLocal(pointer.Position, pointer.PressCamera);
  if (!point || !grip || grip->PointerId != pointer.PointerId) return;
  Vec2 position = content->AnchoredPosition();
  for (const int axis : {HORIZONTAL, VERTICAL}) {
    if (!Scrolls(axis)) continue;
    // Worked out from the grip and not from the last position, so that rubber already applied
    // isn't counted again.
    const float wanted = (grip->ContentStart + *point - grip->PointerStart)[axis];
    const auto [least, most] = TravelAlong(axis);
    position[axis] = std::clamp(wanted, least, most);
    if (Elastic) position[axis] += Rubber(wanted - position[axis], Viewport().Size()[axis]);
  }
  content->SetAnchoredPosition(position);
}

void ScrollView::OnEndDrag(PointerEvent& pointer) {
  if (grip && grip->PointerId == pointer.PointerId) grip.reset();
}

// False offers the notch to the nodes further up. At an end of the range the notch is still taken.
bool ScrollView::OnWheel(Vec2 notches) {
  if (!Vertical || notches.y == 0) return false;
  const auto [least, most] = TravelAlong(VERTICAL);
  const Vec2 position = content->AnchoredPosition();
  content->SetAnchoredPosition({position.x, std::clamp(position.y - notches.y * WHEEL_STEP, least, most)});
  StopMovement();
  return true;
}

float ScrollView::Coast(int axis, float position, float seconds) {
  const auto [least, most] = TravelAlong(axis);
  float& speed = Velocity[axis];
  const float end = std::clamp(position, least, most);
  const float excess = position - end;
  if (Elastic && std::abs(excess) > REST_DISTANCE) {
    // A critically damped spring, which also takes up the speed of a fling.
    const float decay = std::exp(-SPRING_RATE * seconds);
    // This is the exact solution for the time step, so long frames stay stable. From rest, an
    // excess of 10 after 1/14 s has a push of 10, and (10 + 10) / e leaves about 7.4. The push
    // needs the old speed, so it comes first.
    const float push = (speed + SPRING_RATE * excess) * seconds;
    speed = (speed - SPRING_RATE * push) * decay;
    return end + (excess + push) * decay;
  }
  speed *= std::pow(DecelerationRate, seconds);
  const bool hasSprungBack = excess != 0;
  if (!Inertia || hasSprungBack || std::abs(speed) < REST_SPEED) speed = 0;
  // Elastic content may run past the end here, and the spring catches it in the next frame.
  return Elastic ? end + speed * seconds : std::clamp(end + speed * seconds, least, most);
}

void ScrollView::LateUpdate() {
  const float seconds = Time::UnscaledDeltaTime();
  if (seconds <= 0) return;
  // Items added in this frame count already, or a position that was set to suit them would spring back.
  Layout::Rebuild(content->GetNode());
  Vec2 position = content->AnchoredPosition();
  if (grip) {
    const Vec2 fingerSpeed = Inertia ? (position - previousPosition) / seconds : Vec2(0);
    // Blending evens out jumpy samples: at 60 frames a second about 22% of the gap closes in a
    // frame. The speed left at release becomes the fling.
    Velocity = Lerp(Velocity, fingerSpeed, 1 - std::exp(-SPEED_SMOOTHING * seconds));
  } else {
    for (const int axis : {HORIZONTAL, VERTICAL}) {
      if (Scrolls(axis)) position[axis] = Coast(axis, position[axis], seconds);
    }
    content->SetAnchoredPosition(position);
  }
  if (thumb) ShowThumb(VerticalPosition());
  // Comparing frames catches a move from any source and raises at most once a frame. The position
  // is stored first, so a move made by a handler is noticed in the next frame.
  if (std::exchange(previousPosition, position) != position) onValueChanged.Raise(NormalizedPosition());
}

// With a view 100 high and content 400 high the thumb is 0.25 long, and position 0.5 anchors it
// from 0.375 to 0.625.
void ScrollView::ShowThumb(float position) {
  const float shown = Viewport().Height() / std::max(1.0f, content->Height());
  const float length = std::max(SHORTEST_THUMB, shown);
  const float bottom = Clamp01(position) * (1 - length);
  thumb->GetNode().SetActive(shown < 1);
  thumb->SetAnchors({thumb->AnchorMin().x, bottom}, {thumb->AnchorMax().x, bottom + length});
}

void ScrollView::OnDisable() {
  // A grip left behind would keep LateUpdate in its dragging branch once the view is enabled
  // again.
  grip.reset();
  StopMovement();
}

}  // namespace tarvo
