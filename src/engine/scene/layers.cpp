/*
 * Translates between layer names and layer numbers by position in one table.
 */
#include "engine/scene/layers.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

namespace tarvo {
namespace {

// The position is the layer's number, so the order must agree with `DEFAULT` (0) and `UI` (3) in
// the header.
constexpr std::string_view NAMES[] = {
    "Default",    "TransparentFX", "Water",     "UI",      "StaticGeo",          "GameBoard1",
    "GameBoard2", "Characters",    "Cinematic", "BoardBg", "SupportCharacter_1", "SupportCharacter_2",
    "OverlayVfx",
};

}  // namespace

std::optional<int> Layers::Find(std::string_view name) {
  const auto* found = std::ranges::find(NAMES, name);
  if (found == std::end(NAMES)) return std::nullopt;
  return static_cast<int>(found - NAMES);
}

int Layers::Named(std::string_view name) {
  if (const auto layer = Find(name)) return *layer;
  throw std::invalid_argument(fmt::format("unknown layer '{}'", name));
}

std::string_view Layers::NameOf(int layer) {
  // Numbers without a name, such as 13 to 31, give an empty view.
  return layer >= 0 && layer < std::ssize(NAMES) ? NAMES[layer] : std::string_view();
}

}  // namespace tarvo
