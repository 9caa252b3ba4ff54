#pragma once

#include <string>

namespace tarvo {

/// The one way by which the shop opens a character's description, and learns that it has closed.
namespace ShopDescriptions {

/// Opens the description of the character; false when there is none to open.
bool Open(const std::string& characterId);
/// Whether a description opened from the shop is showing.
bool IsShowing();

}  // namespace ShopDescriptions
}  // namespace tarvo
