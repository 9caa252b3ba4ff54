/*
 * Checks the engine against SDL itself: events pushed into SDL's queue must come out as game
 * input, and a missing display or missing OpenGL must end in a readable error. The failing starts
 * run in child processes, as they change the environment and exit.
 */
#include <SDL2/SDL.h>
#include <gmock/gmock.h>

#include "engine/input/input.h"
#include "support/game_driver.h"

namespace tarvo {
namespace {

TEST(Windows, TheMouseIsAFingerWithYUpAndClosingEndsTheLoop) {
  const GameDriver driver({.Graphics = true});
  SDL_Event press{.button = {.type = SDL_MOUSEBUTTONDOWN, .button = SDL_BUTTON_LEFT, .x = 100, .y = 60}};
  SDL_Event key{
      .key = {.type = SDL_KEYDOWN, .keysym = {.scancode = SDL_SCANCODE_ESCAPE, .sym = SDLK_ESCAPE}}};
  SDL_Event quit{.type = SDL_QUIT};
  // The quit event goes in last, so the press and the key are handled before it ends Run.
  for (SDL_Event* event : {&press, &key, &quit}) {
    SDL_PushEvent(event);
  }

  Engine::Current().Run();
  ASSERT_EQ(Input::Touches().size(), 1u);
  // SDL counts rows from the top and the game from the bottom: 60 and 899 add up to 959.
  EXPECT_EQ(IVec2(Input::Touches()[0].Position), IVec2(100, 899));
  EXPECT_TRUE(Input::WasButtonPressed("Cancel"));
}

/// Exits with 0 when the engine refuses to start and leaves nothing behind.
[[noreturn]] void StartWithoutDisplay(const char* driver) {
  for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR", "SDL_VIDEODRIVER"}) {
    unsetenv(variable);
  }
  if (driver) setenv("SDL_VIDEODRIVER", driver, 1);
  try {
    const Engine engine({.Graphics = GraphicsMode::Window});
  } catch (const std::runtime_error& error) {
    fmt::print(stderr, "{}\n", error.what());
    // Gives 0 if no engine is left after the exception and 1 if one still exists.
    std::_Exit(Engine::Exists());
  }
  std::_Exit(1);
}

TEST(Windows, NoDisplayAndNoGlAreClearErrors) {
  // In this style the child starts the test program anew instead of going on from a bare fork,
  // which suits libraries that may have started threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(StartWithoutDisplay(nullptr), testing::ExitedWithCode(0), "^Cannot open a window: [^\n]*\n$");
  EXPECT_EXIT(StartWithoutDisplay("dummy"), testing::ExitedWithCode(0), "^OpenGL ES 3.0 is not available");
}

}  // namespace
}  // namespace tarvo
