#pragma once

#include "core/progression/reward.h"

namespace tarvo {

struct Call;

/// A reward's `Rarity`, from 0 for the commonest.
std::string RarityName(int index);

/// Whether a chest's item stands for something drawn to suit the player:
///   COCH, ROCH, EOCH, LOCH  fragments of a common, rare, epic or legendary skill of an owned character
///   LCH                     fragments of a character that the player's rank offers, a locked one first
///   CS, COL                 a costume or a colour that the player lacks
bool IsChestWildcard(std::string_view item);

/// Draws a chest's contents, grants them to the caller and returns them.
std::vector<tarvocore::Reward> OpenChest(Call& call, const tarvocore::GachaDefinition& chest);
/// Draws a chest's contents for the caller, to be granted later, and changes nothing.
std::vector<tarvocore::Reward> DrawChest(Call& call, const tarvocore::GachaDefinition& chest);

}  // namespace tarvo
