#pragma once

#include <memory>
#include <set>

#include "core/combat/skill_id.h"
#include "core/rules/gem.h"

namespace tarvocore {

using PowerGemPtr = std::shared_ptr<PowerGem>;

/// A rectangle of fused gems of one colour. Its board lists it and each of its gems links to it.
struct PowerGem {
  PowerGem(int id, int x, int y, int width, int height, int color)
      : ID(id), Width(width), Height(height), X(x), Y(y), Color(color) {}

  int Right() const { return X + Width - 1; }
  int Top() const { return Y + Height - 1; }

  /// The same id, rectangle and colour, without the state of play.
  PowerGemPtr DeepCopy() const;

  /// The number of rows that are free under every one of its columns.
  int CanFallDistance(const GemGrid& board) const;
  bool CanFall(const GemGrid& board) const;

  /// Moves the rectangle and its gems; `numOfRows` is at most CanFallDistance.
  void MovePowerGemDown(int numOfRows, GemGrid& board);

  /// Whether a gem or the board's border touches the given edge. False for a position that is no edge.
  bool IsEdgeOccupied(const GemGrid& board, PowerGemPosition edge) const;

  int ID;
  int Width;
  int Height;
  int X;  ///< Column of the bottom-left cell.
  int Y;  ///< Row of the bottom-left cell.
  int Color;
  int Depth = 0;  ///< The burn-off depth at which an explosion reaches it; 0 until one does.
  bool isStunned = false;
  bool isExploding = false;
  bool isSilentRemoval = false;
  std::set<SkillID> abilities;  ///< The player's skills that it is big enough to charge.
};

}  // namespace tarvocore
