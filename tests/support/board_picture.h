#pragma once

// Boards drawn as text, top row first, standing on the floor:
//
//   R G B Y  plain gem      r g b y  crash gem      *  diamond      .  empty
//   1 to 9   red counter gem with that many turns left

#include <string>
#include <vector>

#include "game/board/rules/board_state.h"

namespace tarvo {

using BoardPicture = std::vector<std::string>;

/// Null for an empty cell.
GemPtr GemFromLetter(char letter, int id = 0);
GemGrid GridFromPicture(const BoardPicture& picture);
/// Up to the highest gem. Pieces of power gems show as plain gems, and counter gems without their colour.
BoardPicture PictureOf(const GemGrid& grid);

}  // namespace tarvo
