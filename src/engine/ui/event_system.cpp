/*
 * Turns a frame's touches, wheel and keys into calls on the listeners of nodes. A raycast finds
 * the node under a point, and the search then climbs to the nearest ancestor with the right
 * listener. A press lives in `presses` from Begin to End, with Move in between for touches; keys
 * join in under negative ids and press the center of their control. The selected node is kept
 * apart from the presses and changes through SetSelected, which tells both sides.
 */
#include "engine/ui/event_system.h"

#include <ranges>

#include "base/log.h"
#include "engine/input/input.h"
#include "engine/os/display.h"
#include "engine/render/camera.h"
#include "engine/scene/engine.h"
#include "engine/time/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/controls/input_field.h"
#include "engine/ui/graphic.h"

namespace tarvo {
namespace {

/// How far a pointer moves before a press becomes a drag, as a fraction of the screen's width.
constexpr float DRAG_THRESHOLD = 0.015f;
constexpr double DOUBLE_TAP_SECONDS = 0.3;
constexpr Key SUBMIT_KEY = Key::Enter;

// Negative ids keep keys apart from fingers, and ProcessKeys negates them to get the key back.
// This needs key values above 0 and finger ids that aren't negative.
int PointerIdOf(Key key) {
  return -static_cast<int>(key);
}

template <class Listener>
bool Has(const Node& node) {
  bool found = false;
  ForEachEnabled<Listener>(node, [&](Listener&) { found = true; });
  return found;
}

template <class Listener>
Node* NearestWith(Node* node) {
  while (node && !Has<Listener>(*node)) {
    node = node->Parent();
  }
  return node;
}

/// Calls every listener of a node, any of which may destroy the node or throw.
template <class Listener, class Call>
void Notify(Node* node, Call call, Search search = Search::ActiveOnly) {
  if (!node) return;
  // Gathered before the first call, since a listener may add or destroy components and upset a
  // walk over the live list.
  std::vector<Handle<Component>> listeners;
  ForEachEnabled<Listener>(
      *node, [&](Listener& listener) { listeners.push_back(dynamic_cast<Component*>(&listener)); });
  for (const auto& listener : listeners) {
    // An earlier listener may have destroyed or deactivated this one. The check also comes before
    // the node is touched again, as the node may have gone with its components.
    if (!listener || (search == Search::ActiveOnly && !listener->IsActiveAndEnabled())) continue;
    // Copied now, because the node may no longer exist when the error is logged.
    const std::string name = node->Name();
    try {
      call(*listener.template As<Listener>());
    } catch (const std::exception& error) {
      Log::Error("{} failed to handle a pointer: {}", name, error.what());
    }
  }
}

template <class Listener>
void Send(Node* node, void (Listener::*handler)(PointerEvent&), PointerEvent& pointer) {
  Notify<Listener>(node, [&](Listener& listener) { (listener.*handler)(pointer); });
}

// Decides for a whole branch: when it refuses, HitIn doesn't look at the children either.
bool LetsPointersIn(const Node& node, Vec2 point, const Camera* camera) {
  const auto* canvas = node.Get<Canvas>();
  bool accepts = node.IsActiveSelf() && (!canvas || canvas->IsEnabled());
  ForEachEnabled<CanvasGroup>(node, [&](CanvasGroup& group) { accepts = accepts && group.BlocksRaycasts; });
  ForEachEnabled<HitFilter>(
      node, [&](HitFilter& filter) { accepts = accepts && filter.AcceptsHit(point, camera); });
  return accepts;
}

// Children come before their parent and later siblings before earlier ones, so the later of two
// that overlap takes the hit. A child is tested even where the point lies outside its parent's
// rectangle. A graphic that is a raycast target stops the search without having a listener, and
// the callers climb from there.
Node* HitIn(Node& node, Vec2 point, const Camera* camera) {
  if (!LetsPointersIn(node, point, camera)) return nullptr;
  for (int i = node.ChildCount() - 1; i >= 0; --i) {
    if (Node* hit = HitIn(node.Child(i), point, camera)) return hit;
  }
  bool catches = Has<PointerListener>(node);
  ForEachEnabled<Graphic>(node, [&](Graphic& graphic) { catches = catches || graphic.IsRaycastTarget(); });
  return catches && RectOf(node).ContainsScreenPoint(point, camera) ? &node : nullptr;
}

}  // namespace

EventSystem& EventSystem::Current() {
  return Engine::Service<EventSystem>();
}

EventSystem::Hit EventSystem::Raycast(Vec2 screenPoint) {
  const std::vector<Canvas*> canvases = Canvas::Roots();
  for (const Canvas* canvas : canvases | std::views::reverse) {
    Camera* viewer = canvas->EventCamera();
    if (Node* hit = HitIn(canvas->GetNode(), screenPoint, viewer)) return {hit, viewer};
  }
  return {};
}

void EventSystem::SetSelected(Node* node) {
  if (selected == node) return;
  Node* previous = std::exchange(selected, node);
  Notify<Selectable>(previous, [](Selectable& control) { control.OnDeselect(); });
  // The handler of OnDeselect may have selected something else. If leaving A for B makes A select
  // C, the inner call has told C already and B must not be told that it is selected.
  if (selected == node) Notify<Selectable>(node, [](Selectable& control) { control.OnSelect(); });
}

void EventSystem::WatchKey(Key key, Component& control) {
  // A control watches one key at a time, so its earlier entry goes, along with those of controls
  // that no longer exist.
  std::erase_if(keyControls, [&](const auto& other) { return !other.second || other.second == &control; });
  keyControls.emplace_back(key, &control);
}

void EventSystem::ProcessInput() {
  if (std::exchange(isTextEntryEnding, false)) Input::SetTextEntry(selected && selected->Get<InputField>());
  for (auto& [id, press] : presses) {
    // Keys never reach Move, and a finger may have no touch in this frame; without this their last
    // movement would linger.
    press.Pointer->Delta = Vec2(0);
  }
  for (const Touch& touch : Input::Touches()) {
    ProcessTouch(touch);
  }
  ProcessWheel();
  ProcessKeys();
}

void EventSystem::ProcessTouch(const Touch& touch) {
  if (touch.Phase == TouchPhase::Began) return Begin(touch.FingerId, touch.Position);
  const auto press = presses.find(touch.FingerId);
  if (press == presses.end()) return;
  // Runs for the final touch too, so that End judges the click and the drop by where the finger
  // was lifted.
  Move(press->second, touch.Position);
  if (touch.Phase == TouchPhase::Ended || touch.Phase == TouchPhase::Canceled) {
    End(touch.FingerId, touch.Phase == TouchPhase::Canceled);
  }
}

void EventSystem::ProcessWheel() {
  if (Input::Wheel() == Vec2(0)) return;
  bool isTaken = false;
  for (Node* node = Raycast(Input::PointerPosition()).Target; node && !isTaken; node = node->Parent()) {
    // The listeners of one node all hear the wheel, even after one has taken it; the climb stops
    // after that node.
    Notify<WheelListener>(node,
                          [&](WheelListener& listener) { isTaken |= listener.OnWheel(Input::Wheel()); });
  }
}

void EventSystem::ProcessKeys() {
  // Searches from the start after each End, which removes an entry and calls listeners that may
  // change the presses. Releases are handled before the text entry check, so a key press can't get
  // stuck when a field takes the keyboard.
  while (true) {
    const auto released = std::ranges::find_if(presses, [](const auto& entry) {
      return entry.first < 0 && !Input::IsHeld(static_cast<Key>(-entry.first));
    });
    if (released == presses.end()) break;
    // A key press gets no Move, so its target is looked up anew; something that now covers the
    // control prevents the click.
    released->second.Pointer->Hovered = Raycast(released->second.Pointer->Position).Target;
    End(released->first, false);
  }
  if (!Input::AnyKeyPressed() || Input::IsTextEntryActive()) return;

  const Button* focused = selected ? selected->Get<Button>() : nullptr;
  if (focused && Input::WasPressed(SUBMIT_KEY)) PressWithKey(PointerIdOf(SUBMIT_KEY), *focused);
  // Walks a copy, because a handler may call WatchKey and change the list.
  for (const auto& [key, control] : std::vector(keyControls)) {
    if (control && Input::WasPressed(key)) PressWithKey(PointerIdOf(key), *control);
  }
}

void EventSystem::PressWithKey(int pointerId, const Component& control) {
  const auto* button = dynamic_cast<const Button*>(&control);
  // While a key is held for one control, a second control on the same key is refused, as they
  // would share an id.
  if (presses.contains(pointerId) || !control.IsActiveAndEnabled() || (button && !button->CanInteract()))
    return;
  // Whatever would stop a finger, such as a popup or a tutorial's blocker, stops the key too.
  const Vec2 center = RectOf(control).ScreenRect().Center();
  if (NearestWith<PointerListener>(Raycast(center).Target) == &control.GetNode()) Begin(pointerId, center);
}

void EventSystem::Begin(int pointerId, Vec2 position) {
  // A press left over under this id is canceled first: it gets its release but no click.
  End(pointerId, true);
  const Hit hit = Raycast(position);
  Press& press = presses[pointerId];
  press = {std::make_shared<PointerEvent>(), NearestWith<ClickListener>(hit.Target), hit.Target};
  PointerEvent& pointer = *press.Pointer;
  pointer.PointerId = pointerId;
  pointer.Position = pointer.PressPosition = position;
  pointer.PressCamera = hit.Viewer;
  pointer.Hovered = hit.Target;
  pointer.Pressed = NearestWith<PressListener>(hit.Target);
  if (!pointer.Pressed) pointer.Pressed = press.Clickable;
  // Measured from the previous press, not the first: presses on one node at 0, 0.2 and 0.4 s count
  // 1, 2 and 3.
  const bool isRepeat =
      pointer.Pressed == lastPress.Pressed && Time::UnscaledElapsed() - lastPress.Time < DOUBLE_TAP_SECONDS;
  pointer.ClickCount = isRepeat ? lastPress.ClickCount + 1 : 1;
  lastPress = {pointer.Pressed, Time::UnscaledElapsed(), pointer.ClickCount};

  // Comes before OnPointerDown, so that a control which selects itself there keeps the selection.
  if (pointer.Pressed != selected) SetSelected(nullptr);
  Send(pointer.Pressed, &PressListener::OnPointerDown, pointer);
}

void EventSystem::Move(Press& press, Vec2 position) {
  PointerEvent& pointer = *press.Pointer;
  pointer.Delta = position - pointer.Position;
  pointer.Position = position;
  pointer.Hovered = Raycast(position).Target;

  const bool isInside = pointer.Hovered && pointer.Pressed && pointer.Hovered->IsChildOf(*pointer.Pressed);
  // Sent on the step from inside to outside, not in every frame spent outside.
  if (std::exchange(press.IsInside, isInside) && !isInside) {
    Send(pointer.Pressed, &PressListener::OnPointerExit, pointer);
  }
  if (!pointer.IsMoving()) return;
  // Measured from the press, so slow movement adds up: on a display 1000 wide the drag starts at
  // 15.
  const bool isFar = glm::distance(position, pointer.PressPosition) >= DRAG_THRESHOLD * Display::Width();
  if (!pointer.IsDragging && isFar) BeginDrag(press);
  if (pointer.IsDragging) Send(pointer.Dragged, &DragListener::OnDrag, pointer);
}

void EventSystem::BeginDrag(Press& press) {
  PointerEvent& pointer = *press.Pointer;
  // The climb starts at the node that was hit, and the nearest one with a willing listener gets
  // the drag. If none is willing, the next movement asks again.
  for (Node* node = press.Origin; node && !pointer.IsDragging; node = node->Parent()) {
    ForEachEnabled<DragListener>(*node, [&](DragListener& listener) {
      if (!listener.WantsDrag(pointer)) return;
      pointer.Dragged = node;
      pointer.IsDragging = true;
    });
  }
  if (!pointer.IsDragging) return;
  Send(pointer.Dragged, &DragListener::OnBeginDrag, pointer);
  // When a list takes the drag from a button inside it, the button is released at once and can't
  // be clicked. A control that takes its own drag, such as a slider, stays pressed.
  if (pointer.Pressed != pointer.Dragged) {
    pointer.CanClick = false;
    LetGo(press);
  }
}

void EventSystem::LetGo(Press& press) {
  PointerEvent& pointer = *press.Pointer;
  Send(pointer.Pressed, &PressListener::OnPointerUp, pointer);
  if (press.IsInside) Send(pointer.Pressed, &PressListener::OnPointerExit, pointer);
  // Makes a second call do nothing, so End can call this even after BeginDrag has let go.
  pointer.Pressed = nullptr;
}

void EventSystem::End(int pointerId, bool isCancelled) {
  // Taken out of the map before any listener runs, so a nested call can't end the same press
  // twice, while `entry` keeps it alive to the end.
  auto entry = presses.extract(pointerId);
  if (!entry) return;
  Press& press = entry.mapped();
  PointerEvent& pointer = *press.Pointer;
  LetGo(press);
  if (!isCancelled) {
    // The release must lead to the same clickable node as the press did, though the pointer may
    // have left it in between.
    if (pointer.CanClick && NearestWith<ClickListener>(pointer.Hovered) == press.Clickable) {
      Send(press.Clickable, &ClickListener::OnPointerClick, pointer);
    }
    if (pointer.IsDragging) Send(NearestWith<DropListener>(pointer.Hovered), &DropListener::OnDrop, pointer);
  }
  if (pointer.IsDragging) {
    // Even a node that the drop has hidden must learn that its drag is over.
    Notify<DragListener>(
        pointer.Dragged, [&](DragListener& listener) { listener.OnEndDrag(pointer); },
        Search::IncludeInactive);
  }
  // Cleared last, so the drop and end handlers still see a drag in progress.
  pointer.IsDragging = false;
}

}  // namespace tarvo
