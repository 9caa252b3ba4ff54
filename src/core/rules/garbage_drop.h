#pragma once

#include <string>
#include <string_view>

namespace tarvocore {

/// One counter gem on its way to a board.
struct GarbageDrop {
  GarbageDrop(int gemID, int row, int col, int color, int cooldown)
      : GemID(gemID), Row(row), Col(col), Color(color), Cooldown(cooldown) {}

  /// Reads the form of ToString. With fewer than five parts all fields are 0; a part that is no integer
  /// throws std::invalid_argument.
  explicit GarbageDrop(std::string_view text);

  /// The five fields in decimal, joined by commas.
  std::string ToString() const;

  bool operator==(const GarbageDrop&) const = default;

  int GemID = 0;
  int Row = 0;  ///< Within the falling formation: 0 for its first six gems.
  int Col = 0;
  int Color = 0;
  int Cooldown = 0;  ///< The counter that the gem starts with.
};

}  // namespace tarvocore
