/*
 * Words the exception for a screen option that is absent or holds another type.
 */
#include "game/shell/screens/screen_options.h"

#include <fmt/core.h>

#include <stdexcept>

namespace tarvo {

void ScreenOptions::ThrowMismatch(int index) const {
  throw std::invalid_argument(
      fmt::format("screen option {} is {}", index, index < Count() ? "of another type" : "missing"));
}

}  // namespace tarvo
