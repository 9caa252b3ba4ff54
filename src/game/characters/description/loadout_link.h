#pragma once

#include <string>

namespace tarvo {

/// Where the description screen meets the loadout widget that its openers share. Without a widget there is
/// nothing to hide or restore, and the active loadout stands in for its slots.
namespace DescriptionLoadoutLink {

/// Hides the widget while the description covers it.
void HideWidget();
/// Gives the widget back to the screen beneath, unless the shop is open.
void RestoreWidget();
/// By the characters screen's loadout while that screen is open, else the active loadout; while only the shop
/// is open every character counts as in it.
bool IsInLoadoutThatApplies(const std::string& characterId);
/// Sends the loadout when the looks or skills of its characters changed: the widget's, or else the active one
/// in the looks and skills that the records now hold.
void SaveConfiguredLoadout();

}  // namespace DescriptionLoadoutLink

}  // namespace tarvo
