#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/ui/pointer_event.h"

namespace tarvo {

class Component;
enum class Key;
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

  /// Lets a key press and hold a button, or any other listener, for as long as that lives.
  void WatchKey(Key key, Component& control);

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

  struct LastPress {
    Handle<Node> Pressed;
    double Time = 0;
    int ClickCount = 0;
  };

  void ProcessTouch(const Touch& touch);
  void ProcessWheel();
  void ProcessKeys();
  void PressWithKey(int pointerId, const Component& control);
  void Begin(int pointerId, Vec2 position);
  void Move(Press& press, Vec2 position);
  void BeginDrag(Press& press);
  void End(int pointerId, bool isCancelled);
  void LetGo(Press& press);

  std::map<int, Press> presses;  // Keys press with negative ids.
  std::vector<std::pair<Key, Handle<Component>>> keyControls;
  LastPress lastPress;
  Handle<Node> selected;
  bool isTextEntryEnding = false;
};

}  // namespace tarvo
