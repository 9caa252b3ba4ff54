#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/maths.h"

namespace tarvo {

// clang-format off
enum class Key {
  None,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Left, Right, Up, Down, Space, Enter, Escape, Tab, Backspace, Delete, Home, End, PageUp, PageDown,
  LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
  Comma, Period, Slash, Minus, Equals, Backquote,
};
// clang-format on

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// A finger on the screen. The left mouse button is finger 0.
struct Touch {
  int FingerId = 0;
  TouchPhase Phase = TouchPhase::Began;
  Vec2 Position{0};  ///< Pixels from the bottom left corner.
  Vec2 Delta{0};     ///< Since the previous frame.
};

/// A named axis or button, and the keys that push it.
struct InputBinding {
  std::vector<Key> Positive;
  std::vector<Key> Negative = {};
};

/// Keys, touches and typed text as they stand in this frame. A press and its release never fall into the
/// same frame, however quick they were. Main thread only.
class Input {
 public:
  static bool IsHeld(Key key);
  static bool WasPressed(Key key);
  static bool WasReleased(Key key);
  /// Pressed, or repeated by the keyboard while held: for editing text.
  static bool WasTyped(Key key);
  static bool AnyKeyPressed();

  /// Adds or replaces a named axis or button. "Submit", "Cancel", "Next", "Horizontal" and "Vertical" are
  /// built in.
  static void Bind(std::string name, InputBinding binding);
  /// -1, 0 or 1. An unknown name reads as 0 and is logged once.
  static float Axis(std::string_view name);
  static bool IsButtonHeld(std::string_view name);
  static bool WasButtonPressed(std::string_view name);
  static bool WasButtonReleased(std::string_view name);

  /// In the order they began; a touch is listed for the last time in the frame in which it ends.
  static std::span<const Touch> Touches();
  /// Where the mouse or the last finger was seen.
  static Vec2 PointerPosition();
  /// Notches turned in this frame; positive Y is away from the player.
  static Vec2 Wheel();

  /// The UTF-8 text typed in this frame.
  static const std::string& TypedText();
  /// A text field sets this while it has the keyboard, so that shortcuts can stand back.
  static void SetTextEntry(bool active);
  static bool IsTextEntryActive();

  // What the window, or a test, reports. It takes effect from the next frame on, in order.

  static void QueueKey(Key key, bool down);
  static void QueueTouch(int fingerId, TouchPhase phase, Vec2 position);
  static void QueueHover(Vec2 position);
  static void QueueWheel(Vec2 notches);
  static void QueueText(std::string text);
  /// Lets go of every key and cancels every touch.
  static void QueueReleaseAll();
  static bool HasQueued();

 private:
  friend class Engine;
  static void BeginFrame();
};

}  // namespace tarvo
