#pragma once

#include <string>

namespace tarvo {

/// The one way by which the shop opens a character's description: through the loadout widget, which the
/// shop screen makes when there is none and hides, and which tells it when the description closes.
namespace ShopDescriptions {

/// Opens the description of the character; false when there is none to open.
bool Open(const std::string& characterId);
/// Whether a description opened from the shop is showing.
bool IsShowing();

}  // namespace ShopDescriptions
}  // namespace tarvo
