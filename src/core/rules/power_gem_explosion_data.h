#pragma once

namespace tarvocore {

/// One exploded power gem as it is reported to the referee: colour index, size and bottom-left cell.
struct PowerGemExplosionData {
  int color = 0;
  int width = 0;
  int height = 0;
  int posX = 0;
  int posY = 0;

  bool operator==(const PowerGemExplosionData&) const = default;
};

}  // namespace tarvocore
