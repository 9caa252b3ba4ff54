/*
 * Queues reports from the window and replays them in order at the start of a frame, into the state
 * that all queries read. A report that would hide something this frame has yet to show refuses; it
 * and everything behind it then wait for the next frame. The state is one engine service, and
 * queries do not change it, except that an unknown binding name is added.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <bitset>
#include <deque>
#include <map>

#include "base/log.h"
#include "engine/scene/engine.h"

namespace tarvo {
namespace {

// Key values index the bit set directly, so they have to run from 0 without gaps.
constexpr std::size_t KEY_COUNT = EnumEntries<Key>().size();

class KeySet {
 public:
  bool Has(Key key) const { return bits[static_cast<std::size_t>(key)]; }
  bool HasAny(const std::vector<Key>& keys) const {
    return std::ranges::any_of(keys, [this](Key key) { return Has(key); });
  }
  bool HasAny(const InputBinding& binding) const {
    return HasAny(binding.Positive) || HasAny(binding.Negative);
  }
  bool IsEmpty() const { return bits.none(); }
  void Set(Key key, bool value = true) { bits[static_cast<std::size_t>(key)] = value; }

 private:
  std::bitset<KEY_COUNT> bits;
};

bool HasEnded(const Touch& touch) {
  return touch.Phase == TouchPhase::Ended || touch.Phase == TouchPhase::Canceled;
}

/// The `Apply` operations answer false for a report that has to wait for the next frame.
struct InputState {
  std::deque<std::function<bool(InputState&)>> Reports;
  KeySet Held;
  KeySet Pressed;
  KeySet Released;
  // Unlike Pressed, this also takes the keyboard's repeats of a key that is held.
  KeySet Typed;
  std::vector<Touch> Touches;
  Vec2 Pointer{0};
  Vec2 Wheel{0};
  std::string Text;
  bool IsTextEntryActive = false;
  std::map<std::string, InputBinding, std::less<>> Bindings{
      {"Submit", {{Key::Enter}}},
      {"Cancel", {{Key::Escape}}},
      {"Next", {{Key::Tab}}},
      {"Horizontal", {{Key::Right, Key::D}, {Key::Left, Key::A}}},
      {"Vertical", {{Key::Up, Key::W}, {Key::Down, Key::S}}},
  };

  // Clears what belongs to a single frame. Held keys, the pointer and unfinished touches carry
  // over.
  void ForgetLastFrame() {
    Pressed = Released = Typed = {};
    Wheel = Vec2(0);
    Text.clear();
    // Ended touches have been visible for one frame by now. Removing them also lets the same
    // finger begin anew.
    std::erase_if(Touches, HasEnded);
    for (Touch& touch : Touches) {
      touch.Phase = TouchPhase::Stationary;
      touch.Delta = Vec2(0);
    }
  }

  bool ApplyKey(Key key, bool down) {
    // A quick down, up, down of one key is spread over three frames: pressed, released, pressed.
    // Without the wait a short tap could be missed.
    if (Typed.Has(key) || Released.Has(key)) return false;
    if (down && IsTextEntryActive && !Text.empty())
      return false;  // An edit must see the text typed before it.
    if (down) Typed.Set(key);
    // A repeat does not change Held and so counts as typed only. A release of a key that was not
    // held leaves no mark.
    if (down != Held.Has(key)) (down ? Pressed : Released).Set(key);
    Held.Set(key, down);
    return true;
  }

  // The counterpart of the text check in ApplyKey. In a text field "ab", Backspace, "c" takes
  // three frames, so the Backspace removes the b and not the c.
  bool ApplyText(const std::string& text) {
    for (const Key editing :
         {Key::Backspace, Key::Delete, Key::Left, Key::Right, Key::Home, Key::End, Key::Tab}) {
      if (Typed.Has(editing)) return false;
    }
    Text += text;
    return true;
  }

  bool ApplyTouch(int fingerId, TouchPhase phase, Vec2 position) {
    const auto touch = std::ranges::find(Touches, fingerId, &Touch::FingerId);
    if (touch == Touches.end()) {
      // A move or end of an unknown finger adds no touch, though it still moves the pointer below.
      if (phase == TouchPhase::Began) Touches.push_back({fingerId, phase, position});
    } else {
      // The beginning and the end of a touch each keep a frame to themselves, so later reports for
      // that finger wait.
      if (touch->Phase == TouchPhase::Began || HasEnded(*touch)) return false;
      // A second beginning for a finger that is already down counts as a move.
      touch->Phase = phase == TouchPhase::Began ? TouchPhase::Moved : phase;
      // Adds up all moves of a frame: from 10 to 14 to 20 gives 10. It needs the old position, so
      // it comes before the assignment.
      touch->Delta += position - touch->Position;
      touch->Position = position;
    }
    Pointer = position;
    return true;
  }

  bool ApplyReleaseAll() {
    // Waits while a press or a new touch is fresh, so that the game sees it before it is let go.
    if (!Pressed.IsEmpty() || std::ranges::count(Touches, TouchPhase::Began, &Touch::Phase) > 0) return false;
    for (std::size_t i = 0; i < KEY_COUNT; ++i) {
      if (Held.Has(static_cast<Key>(i))) Released.Set(static_cast<Key>(i));
    }
    Held = {};
    for (Touch& touch : Touches) {
      if (!HasEnded(touch)) touch.Phase = TouchPhase::Canceled;
    }
    return true;
  }
};

InputState& State() {
  return Engine::Service<InputState>();
}

const InputBinding& BindingNamed(std::string_view name) {
  auto& bindings = State().Bindings;
  if (const auto found = bindings.find(name); found != bindings.end()) return found->second;
  Log::Error("The input axis or button '{}' is not bound", name);
  // Stores an empty binding under the name, so the next lookup finds it and logs nothing.
  // References into a map survive later insertions.
  return bindings[std::string(name)];
}

}  // namespace

void Input::BeginFrame() {
  InputState& state = State();
  state.ForgetLastFrame();
  // The report runs while still in the queue and is removed only if it was applied.
  while (!state.Reports.empty() && state.Reports.front()(state)) {
    state.Reports.pop_front();
  }
}

bool Input::IsHeld(Key key) {
  return State().Held.Has(key);
}

bool Input::WasPressed(Key key) {
  return State().Pressed.Has(key);
}

bool Input::WasReleased(Key key) {
  return State().Released.Has(key);
}

bool Input::WasTyped(Key key) {
  return State().Typed.Has(key);
}

bool Input::AnyKeyPressed() {
  return !State().Pressed.IsEmpty();
}

void Input::Bind(std::string name, InputBinding binding) {
  State().Bindings.insert_or_assign(std::move(name), std::move(binding));
}

float Input::Axis(std::string_view name) {
  const InputBinding& binding = BindingNamed(name);
  // Each side counts once however many of its keys are held: Right and D give 1, Right and A give
  // 0.
  return static_cast<float>(State().Held.HasAny(binding.Positive) - State().Held.HasAny(binding.Negative));
}

bool Input::IsButtonHeld(std::string_view name) {
  return State().Held.HasAny(BindingNamed(name));
}

bool Input::WasButtonPressed(std::string_view name) {
  // One newly pressed key is enough, even while another key of the same button is held. Negative
  // keys count as well.
  return State().Pressed.HasAny(BindingNamed(name));
}

bool Input::WasButtonReleased(std::string_view name) {
  return State().Released.HasAny(BindingNamed(name));
}

std::span<const Touch> Input::Touches() {
  // The view points into the live list, so it should not be kept past the frame.
  return State().Touches;
}

Vec2 Input::PointerPosition() {
  return State().Pointer;
}

Vec2 Input::Wheel() {
  return State().Wheel;
}

const std::string& Input::TypedText() {
  return State().Text;
}

void Input::SetTextEntry(bool active) {
  // Takes effect at once and not through the queue, so reports already waiting are applied under
  // the new setting.
  State().IsTextEntryActive = active;
}

bool Input::IsTextEntryActive() {
  return State().IsTextEntryActive;
}

void Input::QueueKey(Key key, bool down) {
  // None would take a bit like any real key and make AnyKeyPressed true.
  if (key != Key::None)
    State().Reports.push_back([=](InputState& state) { return state.ApplyKey(key, down); });
}

void Input::QueueTouch(int fingerId, TouchPhase phase, Vec2 position) {
  State().Reports.push_back([=](InputState& state) { return state.ApplyTouch(fingerId, phase, position); });
}

void Input::QueueHover(Vec2 position) {
  State().Reports.push_back([=](InputState& state) {
    state.Pointer = position;
    return true;
  });
}

void Input::QueueWheel(Vec2 notches) {
  State().Reports.push_back([=](InputState& state) {
    // Several turns within one frame add up.
    state.Wheel += notches;
    return true;
  });
}

void Input::QueueText(std::string text) {
  State().Reports.push_back([text = std::move(text)](InputState& state) { return state.ApplyText(text); });
}

void Input::QueueReleaseAll() {
  State().Reports.push_back([](InputState& state) { return state.ApplyReleaseAll(); });
}

bool Input::HasQueued() {
  // Still true after BeginFrame when a report was held back for a later frame.
  return !State().Reports.empty();
}

}  // namespace tarvo
