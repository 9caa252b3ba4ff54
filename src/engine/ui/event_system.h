#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/ui/pointer_event.h"

namespace tarvo {

class Button;
struct Touch;

/// Turns each frame's touches, wheel turns and keys into calls on the listeners of the canvases. There is one
/// for each engine, run by `UiSystem`.
class EventSystem {
 public:
  struct Hit {
    Node* Target = nullptr;
    Camera* Viewer = nullptr;
  };

  static EventSystem& Current();

  /// The frontmost node that catches a pointer at that screen point.
  static Hit Raycast(Vec2 screenPoint);

  /// The node that has the keyboard: an input field takes what is typed, a button is pressed by "Submit".
  /// Pressing anything else clears it.
  Node* Selected() const { return selected; }
  void SetSelected(Node* node);

  /// Lets a button's key press it for as long as the button lives.
  void WatchKeyOf(Button& button);

  /// Gives the keys back to the shortcuts at the start of the next frame, so that the key which ended the
  /// typing does not also close the screen.
  void EndTextEntry() { isTextEntryEnding = true; }

  void ProcessInput();

 private:
  struct Press {
    std::shared_ptr<PointerEvent> Pointer;
    Handle<Node> Clickable;
    Handle<Node> Origin;
    bool IsInside = true;
  };

  void ProcessTouch(const Touch& touch);
  void ProcessWheel();
  void ProcessKeys();
  void PressWithKey(int pointerId, const Button& button);
  void Begin(int pointerId, Vec2 position);
  void Move(Press& press, Vec2 position);
  void BeginDrag(Press& press);
  void End(int pointerId, bool isCancelled);
  void LetGo(Press& press);

  std::map<int, Press> presses;  // Keys press with negative ids.
  std::vector<Handle<Button>> keyButtons;
  Handle<Node> selected;
  bool isTextEntryEnding = false;
};

}  // namespace tarvo
