#pragma once

#include <string>

namespace tarvo {

/// Where the description screen meets the loadout widget that opens it. Until that widget exists these stand
/// in for it with the player's active loadout: nothing is hidden or restored, and saving sends the active
/// loadout in the looks and skills now on the player's records.
namespace DescriptionLoadoutLink {

/// Hides the widget while the description covers it.
void HideWidget();
/// Gives the widget back to the screen beneath, unless the shop is open.
void RestoreWidget();
/// By the characters screen's loadout while that screen is open, else the active loadout; the shop counts
/// every character in.
bool IsInLoadoutThatApplies(const std::string& characterId);
/// Sends the loadout when the looks or skills of its characters changed.
void SaveConfiguredLoadout();

}  // namespace DescriptionLoadoutLink

}  // namespace tarvo
