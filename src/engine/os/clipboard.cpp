/*
 * Passes text to and from SDL's clipboard when the engine runs with a window, and otherwise keeps
 * it in a string held as an engine service.
 */
#include "engine/os/clipboard.h"

#include <SDL2/SDL.h>

#include "engine/scene/engine.h"

namespace tarvo {
namespace {

struct OwnClipboard {
  std::string Text;
};

bool HasDesktop() {
  return Engine::Options().Graphics == GraphicsMode::Window;
}

}  // namespace

std::string Clipboard::Text() {
  if (!HasDesktop()) return Engine::Service<OwnClipboard>().Text;
  // SDL hands over a buffer that the caller must free; the result is copied from it before that
  // happens.
  const std::unique_ptr<char, decltype(&SDL_free)> text(SDL_GetClipboardText(), &SDL_free);
  return text ? text.get() : "";
}

void Clipboard::SetText(const std::string& text) {
  if (HasDesktop()) {
    SDL_SetClipboardText(text.c_str());
  } else {
    Engine::Service<OwnClipboard>().Text = text;
  }
}

}  // namespace tarvo
