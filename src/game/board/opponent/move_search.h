#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "core/data/ai_parameters_database_element.h"
#include "game/board/opponent/base_ai_handler.h"

namespace tarvo {

/// Chooses a place for a pair: tries each on a copy of the board and rates it by the tastes of a profile.
/// It looks one move ahead, and never at the next pair. Owned by a `TunableAIHandler`.
class MoveSearch {
 public:
  static constexpr int MAX_DEPTH = 1;
  static constexpr int COLORS_TIED_FOR_MAX = 6;

  /// All three outlive the search. `rules` settles the copies.
  MoveSearch(const tarvocore::AIParametersDatabaseElement& parameters, PuzzleController& rules,
             RandomSource& random)
      : parameters(parameters), rules(rules), random(random) {}
  MoveSearch(tarvocore::AIParametersDatabaseElement&&, PuzzleController&, RandomSource&) = delete;

  /// The best rating of 0 or more wins. When all are negative, the lowest does: its size still measures the
  /// move.
  std::optional<AIMove> GetBestMove(const BoardState& board, const tarvocore::GemPair& activeGems, int depth);
  /// The smallest negative number for a move that does not fit on the board.
  float RateMove(const BoardState& board, const tarvocore::GemPair& gems, AIMove move);

  static int CalculateChainScore(int cells) { return cells + cells / 10; }
  static int CalculatePowerGemScore(const PowerGem& powerGem);
  /// The colour with the highest weight, or `COLORS_TIED_FOR_MAX`.
  int GetMaxColorWeight() const;
  /// The neighbours of its own colour that each of two cells has, and the better of their ratings.
  static std::array<int, 2> GetGemAdjacencies(const GemGrid& grid, Cell first, Cell second);
  int RateGemAdjecencies(const GemGrid& grid, Cell first, Cell second) const;
  int RateColors(const GemGrid& grid, const GemGroup& first, const GemGroup& second) const;

 private:
  using PerColumn = std::array<int, tarvocore::Constants::BX>;

  /// One gem of the pair as it lies on the copy.
  struct Placement {
    Cell cell;
    int color;
    /// The gems of its colour that it joins, if any. The second gem has none when it is in the first one's.
    std::optional<GemGroup> chain;
    bool crashes = false;
    float rating = 0;
  };

  static void GetGemChains(const GemGrid& grid, Placement& first, Placement& second);
  /// A chain that crashes takes the counter gems that it touches with it.
  static void AddGarbageToExplodingChains(const GemGrid& grid, Placement& first, Placement& second);
  void RatePlacement(const GemGrid& grid, Placement& placement) const;
  int CheckForPowerGems(BoardState& board, Cell cell, const GemGroup& chain);
  int RateChain(const GemGroup& chain, bool crashes) const;
  bool IsValidChain(int cells, bool crashes) const;
  int RateColorsInChain(const GemGrid& grid, const GemGroup& chain) const;
  int RateGemAdjacency(const GemGrid& grid, Cell cell) const;
  int GetColorColumnMultiplier(int color, std::string_view columnString) const;
  int ColorWeight(int color) const;

  float GetPostProcessedColumnsRating(const GemGrid& before, const GemGrid& after, AIMove move,
                                      float rating) const;
  PerColumn GetAmountOfWrongColorsInColumn(const GemGrid& grid) const;
  bool IsAvoidedColumn(int column) const;
  bool ColumnHasPreferredColor(int column) const;

  std::optional<AIMove> BreakTiedMoves(const GemGrid& grid, const tarvocore::GemPair& gems,
                                       std::vector<AIMove> moves);
  void GetMovesBestMatchingColumnColors(std::vector<AIMove>& moves, const tarvocore::GemPair& gems) const;
  int RateColumnColorMatchForMove(int column, const Gem& gem) const;

  const tarvocore::AIParametersDatabaseElement& parameters;
  PuzzleController& rules;
  RandomSource& random;
};

}  // namespace tarvo
