/*
 * Converts between boards and text in both directions, with LetterOf and GemFromLetter as the two
 * halves for a single cell.
 */
#include "support/board_picture.h"

#include <algorithm>

namespace tarvo {
namespace {

using namespace tarvocore::Constants;

// A letter's place is its colour index, so both strings must keep the same order: `B` and `b` are
// both 2.
constexpr std::string_view PLAIN = "RGBY*";
constexpr std::string_view CRASH = "rgby";

char LetterOf(const Gem* gem) {
  if (!gem) return '.';
  if (gem->IsGarbage()) return static_cast<char>('0' + gem->GarbageCounter);
  return (gem->IsCrash ? CRASH : PLAIN).at(gem->ColorIndex);
}

}  // namespace

GemPtr GemFromLetter(char letter, int id) {
  if (letter == '.') return nullptr;
  const int counter = letter >= '1' && letter <= '9' ? letter - '0' : 0;
  const bool isCrash = CRASH.find(letter) != CRASH.npos;
  const int color = counter > 0 ? 0 : static_cast<int>((isCrash ? CRASH : PLAIN).find(letter));
  return std::make_shared<Gem>(id, color, isCrash, tarvocore::PowerGemPosition::nonPowerGem, counter);
}

GemGrid GridFromPicture(const BoardPicture& picture) {
  constexpr int FIRST_ID = 10'000;
  GemGrid grid;
  int id = FIRST_ID;
  for (const Cell cell : ALL_CELLS) {
    if (cell.Row >= std::ssize(picture)) continue;
    // Row 0 is the floor and so the last string. Empty cells use up an ID too, and a line that is
    // too short throws.
    SlotAt(grid, cell) = GemFromLetter(picture.rbegin()[cell.Row].at(cell.Column), id++);
  }
  return grid;
}

BoardPicture PictureOf(const GemGrid& grid) {
  BoardPicture picture;
  for (int row = BY - 1; row >= 0; --row) {
    std::string line;
    for (int column = 0; column < BX; ++column) {
      line += LetterOf(GemAt(grid, {column, row}));
    }
    // Skips empty rows only above the highest gem; later ones are kept, so gems keep their height.
    // An empty grid gives an empty picture.
    if (!picture.empty() || line.find_first_not_of('.') != line.npos) picture.push_back(line);
  }
  return picture;
}

}  // namespace tarvo
