/*
 * Keeps the keyboard in use as an engine service that never holds null, as `Use` puts a plain
 * `ScreenKeyboard` in its place, so `Current` need not check.
 */
#include "engine/os/screen_keyboard.h"

#include "engine/scene/engine.h"

namespace tarvo {
namespace {

struct KeyboardInUse {
  std::shared_ptr<const ScreenKeyboard> Keyboard = std::make_shared<ScreenKeyboard>();
};

}  // namespace

// The reference is good only until the next `Use`, which may destroy the keyboard.
const ScreenKeyboard& ScreenKeyboard::Current() {
  return *Engine::Service<KeyboardInUse>().Keyboard;
}

void ScreenKeyboard::Use(std::shared_ptr<const ScreenKeyboard> keyboard) {
  Engine::Service<KeyboardInUse>().Keyboard =
      keyboard ? std::move(keyboard) : std::make_shared<ScreenKeyboard>();
}

}  // namespace tarvo
