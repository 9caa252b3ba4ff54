#pragma once

#include <string>

#include "engine/scene/maths.h"

struct SDL_Window;
union SDL_Event;

namespace tarvo {

/// The one window with its OpenGL ES 3.0 context, current on the main thread. The `Engine` owns it.
class Window {
 public:
  /// Throws `std::runtime_error` with one plain line when there is no display or no GL.
  Window(const std::string& title, IVec2 size, bool offscreen);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  /// Hands what the player did to `Input`.
  void PollEvents();
  /// Returns when an event is waiting, or after a moment.
  void WaitForEvent();
  bool WantsToClose() const { return wantsToClose; }
  bool IsMinimized() const { return isMinimized; }

  /// The part of the window, in pixels from its bottom left corner, that shows the picture.
  Rect PictureArea() const;
  void Swap();
  void Minimize();
  void SetKeepAwake(bool keepAwake);

 private:
  void Close();
  void Handle(const SDL_Event& event);
  Vec2 PixelSize() const;
  /// From fractions of the window, measured from its top left corner.
  Vec2 ToPicture(float x, float y) const;
  Vec2 MouseToPicture(int x, int y) const;

  SDL_Window* window = nullptr;
  void* context = nullptr;
  Vec2 shape;
  bool wantsToClose = false;
  bool isMinimized = false;
};

}  // namespace tarvo
