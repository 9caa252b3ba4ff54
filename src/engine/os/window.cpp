/*
 * Opens one SDL window with an OpenGL ES 3.0 context and turns SDL's events into the engine's own
 * input. The constructor goes through hints, video start-up, GL attributes, window and context in
 * that order, and on a failure closes what it had opened before it throws. `PollEvents` drains the
 * queue through `Handle`, which sets the two state flags or queues keys, text and touches on
 * `Input`. Pointer positions pass through `ToPicture`, which shares `PictureArea` with its
 * callers, so input matches the picture at whatever size the window has.
 */
#include "engine/os/window.h"

#include <SDL2/SDL.h>
#include <fmt/format.h>

#include <stdexcept>

#include "engine/input/input.h"

namespace tarvo {
namespace {

// The mouse plays as finger 0; fingers on a touchscreen are numbered from 1, so the two do not
// mix.
constexpr int MOUSE_FINGER = 0;
constexpr int IDLE_WAIT_MILLISECONDS = 100;
constexpr int SMALLEST_WINDOW_DIVISOR = 4;
constexpr float LARGEST_SHARE_OF_DESKTOP = 0.92f;

// Relies on `Key` listing its letters, F1 to F12 and Digit1 to Digit9 without gaps, in the same
// order as SDL.
Key Offset(Key first, int steps) {
  return static_cast<Key>(static_cast<int>(first) + steps);
}

// Letters go by keycode, so they follow the keyboard layout, while digits go by scancode. What
// matches nothing becomes `Key::None`, which `Handle` still queues.
Key ToKey(const SDL_Keysym& pressed) {
  const SDL_Keycode code = pressed.sym;
  if (code >= SDLK_a && code <= SDLK_z) return Offset(Key::A, code - SDLK_a);
  if (code >= SDLK_F1 && code <= SDLK_F12) return Offset(Key::F1, code - SDLK_F1);
  // By place, because some keyboard layouts have their digits on the shifted level.
  if (pressed.scancode == SDL_SCANCODE_0) return Key::Digit0;
  // SDL puts the scancode of 0 after that of 9, so 0 is tested by itself. The 3 key is two steps
  // from the 1 key and gives Digit1 + 2.
  if (pressed.scancode >= SDL_SCANCODE_1 && pressed.scancode <= SDL_SCANCODE_9) {
    return Offset(Key::Digit1, pressed.scancode - SDL_SCANCODE_1);
  }
  // The keypad's digits and point are the same keys to the game, whether or not Num Lock is on.
  if (pressed.scancode == SDL_SCANCODE_KP_0) return Key::Digit0;
  if (pressed.scancode >= SDL_SCANCODE_KP_1 && pressed.scancode <= SDL_SCANCODE_KP_9) {
    return Offset(Key::Digit1, pressed.scancode - SDL_SCANCODE_KP_1);
  }
  if (pressed.scancode == SDL_SCANCODE_KP_PERIOD) return Key::Period;

  constexpr std::pair<SDL_Keycode, Key> OTHERS[] = {
      {SDLK_LEFT, Key::Left},
      {SDLK_RIGHT, Key::Right},
      {SDLK_UP, Key::Up},
      {SDLK_DOWN, Key::Down},
      {SDLK_SPACE, Key::Space},
      {SDLK_RETURN, Key::Enter},
      {SDLK_KP_ENTER, Key::Enter},
      {SDLK_ESCAPE, Key::Escape},
      {SDLK_AC_BACK, Key::Escape},
      {SDLK_TAB, Key::Tab},
      {SDLK_BACKSPACE, Key::Backspace},
      {SDLK_DELETE, Key::Delete},
      {SDLK_HOME, Key::Home},
      {SDLK_END, Key::End},
      {SDLK_PAGEUP, Key::PageUp},
      {SDLK_PAGEDOWN, Key::PageDown},
      {SDLK_LSHIFT, Key::LeftShift},
      {SDLK_RSHIFT, Key::RightShift},
      {SDLK_LCTRL, Key::LeftControl},
      {SDLK_RCTRL, Key::RightControl},
      {SDLK_LALT, Key::LeftAlt},
      {SDLK_RALT, Key::RightAlt},
      {SDLK_COMMA, Key::Comma},
      {SDLK_PERIOD, Key::Period},
      {SDLK_SLASH, Key::Slash},
      {SDLK_MINUS, Key::Minus},
      {SDLK_EQUALS, Key::Equals},
      {SDLK_BACKQUOTE, Key::Backquote},
  };
  for (const auto& [other, key] : OTHERS) {
    if (other == code) return key;
  }
  return Key::None;
}

TouchPhase ToPhase(Uint32 fingerEvent) {
  if (fingerEvent == SDL_FINGERDOWN) return TouchPhase::Began;
  return fingerEvent == SDL_FINGERUP ? TouchPhase::Ended : TouchPhase::Moved;
}

// Shrinks a size that is taller than the first display's usable area and keeps its proportions.
// 500 by 1000 on a desktop 800 high is scaled by 800 * 0.92 / 1000 = 0.736, to about 368 by 736.
// If the bounds cannot be read, the size stays as it is.
IVec2 FittedToDesktop(IVec2 size) {
  SDL_Rect desktop;
  if (SDL_GetDisplayUsableBounds(0, &desktop) != 0 || desktop.h >= size.y) return size;
  return Vec2(size) * (static_cast<float>(desktop.h) * LARGEST_SHARE_OF_DESKTOP / static_cast<float>(size.y));
}

/// Asked before SDL tries its drivers, one of which would complain on the terminal by itself.
bool HasNoDesktopSession() {
  return !SDL_getenv("SDL_VIDEODRIVER") && !SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY") &&
         !SDL_getenv("XDG_RUNTIME_DIR");
}

/// The driver asked for, if any. Without a Wayland session SDL would still try its Wayland driver, which
/// complains on the terminal by itself when no X display answers either.
const char* ChosenDriver(bool offscreen) {
  // A null result leaves the choice to SDL.
  if (offscreen) return "offscreen";
  if (const char* chosen = SDL_getenv("SDL_VIDEODRIVER")) return chosen;
  return SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY") ? "x11" : nullptr;
}

/// With no display, SDL falls back to drivers that show nothing.
bool FellBackToInvisibleDriver() {
  // Needs the video subsystem to be running: before that SDL returns null for the driver, which a
  // string_view must not be made from.
  const std::string_view driver = SDL_GetCurrentVideoDriver();
  return !SDL_getenv("SDL_VIDEODRIVER") && (driver == "offscreen" || driver == "dummy");
}

}  // namespace

Window::Window(const std::string& title, IVec2 size, bool offscreen) : shape(size) {
  // The destructor does not run when a constructor throws, so this has to close by itself.
  // `reason` is a string of its own, so SDL's error text is copied before `Close` makes further
  // SDL calls.
  const auto fail = [this](std::string_view problem, std::string reason) {
    Close();
    throw std::runtime_error(fmt::format("{}: {}", problem, reason));
  };

  // SDL reads this hint while video starts, so it must be set before `SDL_InitSubSystem`. The
  // override priority lets "offscreen" win over a driver named in the environment.
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, ChosenDriver(offscreen), SDL_HINT_OVERRIDE);
  // With SDL's handlers off, an interrupt from the terminal ends an offscreen run directly;
  // otherwise SDL turns it into `SDL_QUIT`.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, offscreen ? "1" : "0");
  // Otherwise SDL would report each touch a second time as a mouse event, and `Handle` would queue
  // it for two fingers.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  // The click that brings the window to the front also counts as a press in the game.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  if (!offscreen && HasNoDesktopSession()) fail("Cannot open a window", "no display was found");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) fail("Cannot open a window", SDL_GetError());
  if (!offscreen && FellBackToInvisibleDriver()) fail("Cannot open a window", "no display was found");

  // The attributes take effect when the window and context are created, so they must come first.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  for (const SDL_GLattr channel : {SDL_GL_RED_SIZE, SDL_GL_GREEN_SIZE, SDL_GL_BLUE_SIZE}) {
    SDL_GL_SetAttribute(channel, 8);
  }
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);

  const IVec2 fitted = offscreen ? size : FittedToDesktop(size);
  window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, fitted.x, fitted.y,
                            SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window) context = SDL_GL_CreateContext(window);
  // The context stays null when the window failed too, so one test covers both.
  if (!context) fail("OpenGL ES 3.0 is not available", SDL_GetError());

  // Measured from the size asked for, not the fitted one: 1080 by 1920 allows no less than 270 by
  // 480.
  SDL_SetWindowMinimumSize(window, size.x / SMALLEST_WINDOW_DIVISOR, size.y / SMALLEST_WINDOW_DIVISOR);
  // Acts on the current context, so it has to follow its creation. Offscreen, swaps do not wait
  // for a display.
  SDL_GL_SetSwapInterval(offscreen ? 0 : 1);
}

Window::~Window() {
  Close();
}

// Copes with a half-built window, since each part is tested before it is released, the context
// ahead of its window. The pointers are not reset, so it may run only once for each object: from a
// failed constructor or from the destructor.
void Window::Close() {
  if (context) SDL_GL_DeleteContext(context);
  if (window) SDL_DestroyWindow(window);
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::PollEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    Handle(event);
  }
}

void Window::WaitForEvent() {
  // Given no place to put the event, SDL leaves it in the queue, where `PollEvents` finds it.
  SDL_WaitEventTimeout(nullptr, IDLE_WAIT_MILLISECONDS);
}

void Window::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      wantsToClose = true;
      break;
    case SDL_WINDOWEVENT:
      // Read from the window's flags rather than the kind of event, so every window event brings
      // it up to date.
      isMinimized = (SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED) != 0;
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      Input::QueueKey(ToKey(event.key.keysym), event.type == SDL_KEYDOWN);
      break;
    case SDL_TEXTINPUT:
      Input::QueueText(event.text.text);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (event.button.button != SDL_BUTTON_LEFT) break;
      Input::QueueTouch(MOUSE_FINGER,
                        event.type == SDL_MOUSEBUTTONDOWN ? TouchPhase::Began : TouchPhase::Ended,
                        MouseToPicture(event.button.x, event.button.y));
      break;
    case SDL_MOUSEMOTION:
      // Moving with the left button held is a drag of finger 0; without it the pointer merely
      // hovers.
      if (event.motion.state & SDL_BUTTON_LMASK) {
        Input::QueueTouch(MOUSE_FINGER, TouchPhase::Moved, MouseToPicture(event.motion.x, event.motion.y));
      } else {
        Input::QueueHover(MouseToPicture(event.motion.x, event.motion.y));
      }
      break;
    case SDL_MOUSEWHEEL:
      Input::QueueWheel({event.wheel.preciseX, event.wheel.preciseY});
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      if (SDL_GetTouchDeviceType(event.tfinger.touchId) != SDL_TOUCH_DEVICE_DIRECT) break;  // A touchpad.
      // Keeps the low 16 bits of SDL's 64-bit id and steps past the mouse: id 3 becomes finger 4.
      Input::QueueTouch(MOUSE_FINGER + 1 + static_cast<Uint16>(event.tfinger.fingerId), ToPhase(event.type),
                        ToPicture(event.tfinger.x, event.tfinger.y));
      break;
    default:
      break;
  }
}

Vec2 Window::PixelSize() const {
  IVec2 size;
  SDL_GL_GetDrawableSize(window, &size.x, &size.y);
  return size;
}

// The largest centred area with the proportions of `shape`, on whole pixels. A 540 by 960 shape in
// 1000 by 960 pixels has scale 1 and its corner at (230, 0), leaving bars at both sides.
Rect Window::PictureArea() const {
  const Vec2 whole = PixelSize();
  const Vec2 size = glm::round(shape * std::min(whole.x / shape.x, whole.y / shape.y));
  const Vec2 corner = glm::floor((whole - size) / 2.0f);
  return Rect::FromMinMax(corner, corner + size);
}

// Flips y, as the picture is measured from its bottom left. In the example of `PictureArea`, the
// window's middle (0.5, 0.5) becomes (500, 480) and then (270, 480). Points on the bars are not
// clamped, so they come out negative or beyond the picture.
Vec2 Window::ToPicture(float x, float y) const {
  return Vec2(x, 1 - y) * PixelSize() - PictureArea().Min();
}

// Mouse positions are in window units, which on a high-density display are larger than pixels, so
// they become fractions first. The half aims at the middle of a unit.
Vec2 Window::MouseToPicture(int x, int y) const {
  IVec2 size;
  SDL_GetWindowSize(window, &size.x, &size.y);
  const Vec2 fraction = (Vec2(x, y) + 0.5f) / Vec2(size);
  return ToPicture(fraction.x, fraction.y);
}

void Window::Minimize() {
  SDL_MinimizeWindow(window);
}

void Window::Swap() {
  SDL_GL_SwapWindow(window);
}

void Window::SetKeepAwake(bool keepAwake) {
  if (keepAwake) {
    SDL_DisableScreenSaver();
  } else {
    SDL_EnableScreenSaver();
  }
}

}  // namespace tarvo
