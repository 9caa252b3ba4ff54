/*
 * Chooses a move for the computer player by playing out candidates on copies of the board.
 * `GetBestMove` lists them, `RateMove` scores one from the chains, power gems, neighbours and
 * column colours it makes and from the board left once the rules have run, and `BreakTiedMoves`
 * settles equals. `parameters` supplies the weights and limits. The sign of a rating carries
 * meaning throughout: zero or more beats a negative, and among negatives the one further from zero
 * wins.
 */
#include "game/board/opponent/move_search.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include "base/enum_names.h"
#include "base/log.h"
#include "core/rules/gem_color_code.h"

namespace tarvo {
namespace {

using tarvocore::GemPair;
using Profile = tarvocore::AIParametersDatabaseElement;
using enum tarvocore::RelativePosition;
using namespace tarvocore::Constants;

// The smallest positive float, so `-EPSILON` ranks below the other ratings in `GetBestMove`.
constexpr float EPSILON = std::numeric_limits<float>::denorm_min();
constexpr float LARGEST = std::numeric_limits<float>::max();

// A wrong colour costs twice what a right one earns. One gem of each gives 1 - 2 = -1, which loses
// to two columns without a preference at 0.
constexpr int CORRECT_COLOR_COLUMN = 1;
constexpr int INCORRECT_COLOR_COLUMN = -2;
constexpr int ANY_COLOR_COLUMN = 0;

// A sum that overflows to infinity is brought back to the largest finite float of its sign.
float OverflowClampedAdd(float a, float b) {
  return std::clamp(a + b, -LARGEST, LARGEST);
}

/// A penalty that never turns a good rating into a bad one, nor makes a bad one more attractive.
float AddTowardsZero(float rating, float penalty) {
  // With a penalty of -5, a rating of 3 becomes `EPSILON` and not -2, a rating of 0 becomes -5,
  // and -4 stays -4, because `GetBestMove` would prefer -9 to it.
  if (rating > 0) return std::max(rating + penalty, EPSILON);
  return rating == 0 ? penalty : rating;
}

float MakeNegative(float value) {
  return -std::abs(value);
}

// Row 0 is arbitrary, as only the column is used. The result can lie off the board, which
// `ListCandidates` filters out.
int GetRelativeColumn(AIMove move) {
  return Beside({move.col, 0}, move.orientation).Column;
}

std::string_view GetColorCodeString(int color) {
  return EnumName(tarvocore::GemColorCode{color});
}

// An entry that is neither avoided nor neutral, such as a colour name, gives 1.
int GetMultiplierFromColumnString(std::string_view columnString) {
  return columnString == Profile::AVOIDED_COLUMN ? -1 : columnString == Profile::NEUTRAL_COLUMN ? 0 : 1;
}

std::array<int, BX> GetColumnHeightArray(const GemGrid& grid) {
  std::array<int, BX> heights;
  for (int column = 0; column < BX; ++column) {
    heights[column] = GetTopmostGemRow(grid, column) + 1;
  }
  return heights;
}

/// Two gems that play alike need not be tried both ways round.
std::vector<AIMove> ListCandidates(const GemPair& gems) {
  const bool areAlike = gems.First->Equals(*gems.Second);
  std::vector<AIMove> moves;
  for (int column = 0; column < BX; ++column) {
    for (const auto orientation : {north, east, south, west}) {
      const AIMove move{column, orientation};
      // South repeats north in the same column, and west repeats east from the next one: a first
      // gem in column 2 with its partner east fills the same cells as one in column 3 with its
      // partner west.
      const bool isRepeat = areAlike && (orientation == south || orientation == west);
      if (!isRepeat && IsSquareInBoardRange({GetRelativeColumn(move), 0})) moves.push_back(move);
    }
  }
  return moves;
}

bool GemChainWillCrash(const GemGrid& grid, const GemGroup& chain) {
  // A crash gem on its own does not go off; it needs at least one partner.
  return chain.size() >= 2 &&
         std::ranges::any_of(chain, [&grid](Cell cell) { return GemAt(grid, cell)->IsCrash; });
}

bool IsUnlistedGarbage(const GemGrid& grid, const GemGroup& chain, Cell cell) {
  const Gem* gem = UnmarkedGemAt(grid, cell);
  return gem && gem->IsGarbage() && !GemListHasPosition(chain, cell);
}

void AddGarbageToChain(const GemGrid& grid, GemGroup& chain) {
  // The loop walks a copy because `push_back` can invalidate iterators into `chain`. It also means
  // that garbage is taken only from beside the original cells, not from beside garbage just added.
  for (const Cell cell : GemGroup(chain)) {
    for (const Cell neighbour : cell.Neighbours()) {
      if (IsUnlistedGarbage(grid, chain, neighbour)) chain.push_back({neighbour});
    }
  }
}

int GetGemAdjacency(const GemGrid& grid, Cell cell) {
  const Gem* centre = GemAt(grid, cell);
  return static_cast<int>(std::ranges::count_if(cell.Neighbours(), [&](Cell neighbour) {
    const Gem* gem = UnmarkedGemAt(grid, neighbour);
    return centre && gem && gem->ColorIndex == centre->ColorIndex;
  }));
}

/// Keeps, in order, the moves with the highest score.
template <class Score>
void KeepBest(std::vector<AIMove>& moves, Score score) {
  // The maximum of an empty range is undefined, so `moves` must not be empty. `BreakTiedMoves`
  // checks this first.
  const int best = score(std::ranges::max(moves, {}, score));
  std::erase_if(moves, [&](AIMove move) { return score(move) != best; });
}

void FindLowestMoves(const GemGrid& grid, std::vector<AIMove>& moves) {
  KeepBest(moves, [&grid](AIMove move) {
    // Top rows of 3 and 5 score -8 and lose to 2 and 4 at -6. An upright pair counts its one
    // column twice.
    return -GetTopmostGemRow(grid, move.col) - GetTopmostGemRow(grid, GetRelativeColumn(move));
  });
}

}  // namespace

std::optional<AIMove> MoveSearch::GetBestMove(const BoardState& board, const GemPair& activeGems, int depth) {
  // Moves that do not fit are rated `-EPSILON` too, so they tie with this start and one of them is
  // returned when nothing better exists.
  float best = -EPSILON;
  std::vector<AIMove> tied;
  // Beyond `MAX_DEPTH` the list is empty, and the result is no move.
  for (const AIMove move : depth <= MAX_DEPTH ? ListCandidates(activeGems) : std::vector<AIMove>()) {
    const float rating = RateMove(board, activeGems, move);
    // A -5 replaces a -2, and a 0 replaces the -5. After that no negative rating can win.
    if (rating >= 0 ? rating > best : best < 0 && rating < best) {
      best = rating;
      tied.clear();
    }
    if (rating == best) tied.push_back(move);
  }
  return BreakTiedMoves(board.Board, activeGems, std::move(tied));
}

float MoveSearch::RateMove(const BoardState& board, const GemPair& gems, AIMove move) {
  const auto cellOnTop = [&board](int column, bool isUpper) {
    return Cell{column, GetTopmostGemRow(board.Board, column) + (isUpper ? 2 : 1)};
  };
  // In an upright pair the upper gem rests on the lower: above a top row of 3 they take rows 4 and
  // 5. `south` puts the second gem below, which makes the first the upper one.
  Placement first{cellOnTop(move.col, move.orientation == south), gems.First->ColorIndex};
  Placement second{cellOnTop(GetRelativeColumn(move), move.orientation == north), gems.Second->ColorIndex};
  if (!IsSquareInBoardRange(first.cell) || !IsSquareInBoardRange(second.cell)) return -EPSILON;

  // The original stays untouched, since the last step compares it with the outcome.
  BoardState copy = board.DeepCopy();
  // Done before the pair is placed, so that the new gems are not counted down on the turn they
  // land.
  PuzzleController::DecrementExistingCounterGems(copy.Board);
  SlotAt(copy.Board, first.cell) = gems.First->DeepCopy();
  SlotAt(copy.Board, second.cell) = gems.Second->DeepCopy();

  // The chains need both gems on the board, and must be read before `ProcessBoard` changes it.
  GetGemChains(copy.Board, first, second);
  for (Placement* placement : {&first, &second}) {
    if (!placement->chain) continue;
    placement->crashes = GemChainWillCrash(copy.Board, *placement->chain);
    placement->rating = static_cast<float>(CheckForPowerGems(copy, placement->cell, *placement->chain));
  }
  // Garbage joins after the power gem check, so it adds to a chain's length and colours but not to
  // its power gem score.
  AddGarbageToExplodingChains(copy.Board, first, second);
  RatePlacement(copy.Board, first);
  RatePlacement(copy.Board, second);

  rules.ProcessBoard(copy);
  return GetPostProcessedColumnsRating(board.Board, copy.Board, move, first.rating + second.rating);
}

void MoveSearch::GetGemChains(const GemGrid& grid, Placement& first, Placement& second) {
  const auto chainOf = [&grid](const Placement& placement) {
    auto chain =
        ListExplodableGemsFromSpace(grid, placement.cell, placement.color, /*countGarbageGems=*/false);
    // A gem alone is no chain. Clearing it leaves the optional set but empty, unlike the unset
    // chain of a second gem that joined the first.
    if (chain.size() == 1) chain.clear();
    return chain;
  };
  first.chain = chainOf(first);
  // Two groups either are the same or share no cell.
  if (!GemListHasPosition(*first.chain, second.cell)) second.chain = chainOf(second);
}

void MoveSearch::AddGarbageToExplodingChains(const GemGrid& grid, Placement& first, Placement& second) {
  for (Placement* placement : {&first, &second}) {
    if (placement->crashes) AddGarbageToChain(grid, *placement->chain);
  }
}

void MoveSearch::RatePlacement(const GemGrid& grid, Placement& placement) const {
  float& rating = placement.rating;
  if (const auto& chain = placement.chain) {
    rating += static_cast<float>(RateChain(*chain, placement.crashes));
    rating = OverflowClampedAdd(rating, static_cast<float>(RateColorsInChain(grid, *chain)));
  }
  rating = OverflowClampedAdd(rating, static_cast<float>(RateGemAdjacency(grid, placement.cell)));

  // What explodes does not stay in its column, so any column will do for it.
  const int multiplier =
      placement.crashes
          ? GetColorColumnMultiplier(placement.color, Profile::ACTIVE_COLUMN)
          : GetColorColumnMultiplier(placement.color, parameters.GetActiveColumn(placement.cell.Column));
  // A rating of 6 with a multiplier of 2 becomes 6 + 12 = 18, and with -2 it becomes 18 and then
  // -18. Using the absolute value here leaves the sign to the next line. A multiplier of 0 changes
  // nothing.
  rating = OverflowClampedAdd(rating, rating * static_cast<float>(std::abs(multiplier)));
  if (multiplier < 0) rating = MakeNegative(rating);
}

int MoveSearch::CheckForPowerGems(BoardState& board, Cell cell, const GemGroup& chain) {
  const Gem& placed = *GemAt(board.Board, cell);
  if (placed.Type() != tarvocore::GemType::NormalGem) return 0;
  // This changes the working copy, so the other gem's check and `ProcessBoard` also see the power
  // gems formed here.
  rules.FormPowerGems(board);

  std::set<const PowerGem*> counted;
  int sum = 0;
  for (const Cell member : chain) {
    const auto& power = GemAt(board.Board, member)->PowerGemRef();
    // Several cells of a chain can belong to the same power gem, and the set makes it count once.
    if (!power || !counted.insert(power.get()).second) continue;
    // Only the surplus over a plain chain of the same area counts, since `RateChain` scores the
    // cells as well.
    const int gain = CalculatePowerGemScore(*power) - CalculateChainScore(power->Width * power->Height);
    if (power == placed.PowerGemRef()) {
      sum += gain;
    } else if (parameters.PowerGemPref) {
      // A power gem elsewhere in the chain is worth half, rounded towards zero: 7 gives 3.
      sum += gain / 2;
    }
  }
  // Without the preference, the surplus of the placed gem's own power gem counts against the move,
  // and others in the chain are ignored.
  return parameters.PowerGemPref ? sum : -sum;
}

int MoveSearch::CalculatePowerGemScore(const PowerGem& powerGem) {
  const double area = powerGem.Width * powerGem.Height;
  // The area is multiplied by a factor that grows with its square root, plus 1. A 2 by 2 gem gives
  // 4 * 1 + 1 = 5, 2 by 3 gives 6 * 2 + 1 = 13, and 3 by 3 gives 9 * 2 + 1 = 19.
  return static_cast<int>(std::floor(area * (std::ceil(std::sqrt(area) - 3) + 2) + 1));
}

int MoveSearch::RateChain(const GemGroup& chain, bool crashes) const {
  const int cells = static_cast<int>(chain.size());
  // A chain of unwanted length loses as much as it would otherwise have earned.
  return IsValidChain(cells, crashes) ? CalculateChainScore(cells) : -CalculateChainScore(cells);
}

bool MoveSearch::IsValidChain(int cells, bool crashes) const {
  // For a chain that explodes the threshold is a minimum. For one that stays, the limit is a
  // maximum, and 0 lifts it.
  if (crashes) return cells >= parameters.CrashChainLengthThreshold;
  return parameters.MaxChainLength == 0 || cells <= parameters.MaxChainLength;
}

int MoveSearch::RateColorsInChain(const GemGrid& grid, const GemGroup& chain) const {
  int sum = 0;
  for (const Cell cell : chain) {
    sum += ColorWeight(GemAt(grid, cell)->ColorIndex);
  }
  return sum;
}

int MoveSearch::RateColors(const GemGrid& grid, const GemGroup& first, const GemGroup& second) const {
  // A cell listed in both groups counts twice.
  return RateColorsInChain(grid, first) + RateColorsInChain(grid, second);
}

int MoveSearch::RateGemAdjacency(const GemGrid& grid, Cell cell) const {
  const int neighbours = GetGemAdjacency(grid, cell);
  // The preference is a ceiling and not a cap: at 2, two neighbours rate 2 but three rate 0.
  return neighbours > parameters.AdjacentLinkPref ? 0 : neighbours;
}

std::array<int, 2> MoveSearch::GetGemAdjacencies(const GemGrid& grid, Cell first, Cell second) {
  return {GetGemAdjacency(grid, first), GetGemAdjacency(grid, second)};
}

int MoveSearch::RateGemAdjecencies(const GemGrid& grid, Cell first, Cell second) const {
  return std::max(RateGemAdjacency(grid, first), RateGemAdjacency(grid, second));
}

int MoveSearch::GetColorColumnMultiplier(int color, std::string_view columnString) const {
  return ColorWeight(color) * GetMultiplierFromColumnString(columnString);
}

int MoveSearch::ColorWeight(int color) const {
  // Colours past the end of the list weigh nothing. `color` must not be negative.
  return color < std::ssize(parameters.ColorWeights) ? parameters.ColorWeights[color] : 0;
}

int MoveSearch::GetMaxColorWeight() const {
  const auto& weights = parameters.ColorWeights;
  const auto highest = std::ranges::max_element(weights);
  // The test for an empty list comes first, as `*highest` needs an element. Weights 1, 3, 2 give
  // index 1, while 3, 1, 3 are tied.
  const bool isTied = highest == weights.end() || std::ranges::count(weights, *highest) > 1;
  return isTied ? COLORS_TIED_FOR_MAX : static_cast<int>(highest - weights.begin());
}

float MoveSearch::GetPostProcessedColumnsRating(const GemGrid& before, const GemGrid& after, AIMove move,
                                                float rating) const {
  // Gains are added in full, while losses go through `AddTowardsZero` and so cannot push a
  // positive rating below zero.
  const auto credit = [&rating](int gain) {
    const auto amount = static_cast<float>(gain);
    rating = gain >= 0 ? OverflowClampedAdd(rating, amount) : AddTowardsZero(rating, amount);
  };
  const PerColumn heightsBefore = GetColumnHeightArray(before);
  const PerColumn heights = GetColumnHeightArray(after);
  const PerColumn wrongBefore = GetAmountOfWrongColorsInColumn(before);
  const PerColumn wrong = GetAmountOfWrongColorsInColumn(after);
  for (int column = 0; column < BX; ++column) {
    // An avoided column that grows from 3 to 5 costs 2, and one that shrinks earns the difference.
    if (IsAvoidedColumn(column)) credit(heightsBefore[column] - heights[column]);
    credit(wrongBefore[column] - wrong[column]);
  }

  const int limit = parameters.MaxColumnSize;
  const bool hasLowerColumn = limit >= 1 && std::ranges::min(heights) < limit - 1;
  const int topRow = std::max(heights[move.col], heights[GetRelativeColumn(move)]) - 1;
  // With a limit of 6, a rating turns negative when a column of the move ends 8 high, top row 7,
  // while some column is lower than 5. Heights are taken after explosions, so a move that clears
  // its own column is spared.
  return hasLowerColumn && topRow > limit ? MakeNegative(rating) : rating;
}

MoveSearch::PerColumn MoveSearch::GetAmountOfWrongColorsInColumn(const GemGrid& grid) const {
  PerColumn counts{};
  for (int column = 0; column < BX; ++column) {
    // Columns with no colour of their own stay at 0 and so neither earn nor cost in the
    // comparison.
    if (!ColumnHasPreferredColor(column)) continue;
    counts[column] = static_cast<int>(std::ranges::count_if(grid[column], [&](const GemPtr& gem) {
      return gem && !gem->MarkedForDelete &&
             GetColorCodeString(gem->ColorIndex) != parameters.GetActiveColumn(column);
    }));
  }
  return counts;
}

bool MoveSearch::IsAvoidedColumn(int column) const {
  return parameters.GetActiveColumn(column) == Profile::AVOIDED_COLUMN;
}

bool MoveSearch::ColumnHasPreferredColor(int column) const {
  // The three special entries are not colour names, so what remains is taken as one.
  const auto& entry = parameters.GetActiveColumn(column);
  return entry != Profile::AVOIDED_COLUMN && entry != Profile::NEUTRAL_COLUMN &&
         entry != Profile::ACTIVE_COLUMN;
}

std::optional<AIMove> MoveSearch::BreakTiedMoves(const GemGrid& grid, const GemPair& gems,
                                                 std::vector<AIMove> moves) {
  if (moves.empty()) {
    Log::Warning("No moves for AI!");
    return std::nullopt;
  }
  // Colour match decides first, then height if a column limit is set, then chance. Both filters
  // keep at least one move, so `Pick` has something to choose from.
  GetMovesBestMatchingColumnColors(moves, gems);
  if (parameters.MaxColumnSize != 0) FindLowestMoves(grid, moves);
  return random.Pick(moves);
}

void MoveSearch::GetMovesBestMatchingColumnColors(std::vector<AIMove>& moves, const GemPair& gems) const {
  KeepBest(moves, [&](AIMove move) {
    return RateColumnColorMatchForMove(move.col, *gems.First) +
           RateColumnColorMatchForMove(GetRelativeColumn(move), *gems.Second);
  });
}

int MoveSearch::RateColumnColorMatchForMove(int column, const Gem& gem) const {
  if (!ColumnHasPreferredColor(column)) return ANY_COLOR_COLUMN;
  const bool matches = parameters.GetActiveColumn(column) == GetColorCodeString(gem.ColorIndex);
  return matches ? CORRECT_COLOR_COLUMN : INCORRECT_COLOR_COLUMN;
}

}  // namespace tarvo
