/*
 * Checks the data behind a board: which piece of a power gem each gem shows, what a deep copy
 * takes over, how a board message rebuilds power gems and which gem tops a column. Boards are
 * drawn as pictures with the top row first, while cells count their rows from the floor, so the
 * helper here walks the grid from the top down.
 */
#include "support/test_board.h"

namespace tarvo {
namespace {

using tarvocore::MessageCode;
using tarvocore::Packet;

/// Each cell's piece by its number in the board message: 0 for a gem that belongs to no power gem.
BoardPicture PiecesOf(const GemGrid& grid) {
  BoardPicture rows;
  for (int row = tarvocore::Constants::BY - 1; row >= 0; --row) {
    std::string line;
    for (int column = 0; column < tarvocore::Constants::BX; ++column) {
      const Gem* gem = GemAt(grid, {column, row});
      // One digit is enough, as the pieces are numbered up to 9; an empty cell is a dot.
      line += gem ? static_cast<char>('0' + static_cast<int>(gem->PowerGemPiece)) : '.';
    }
    // Empty rows are left out above the first gem only. A gap further down has to stay, or the
    // rows below it would seem to move up.
    if (!rows.empty() || line != "......") rows.push_back(line);
  }
  return rows;
}

// clang-format off
TEST(PowerGems, LayOutTheirPiecesAfresh) {
  // 1 to 4: top right, bottom right, bottom left and top left corner; 5 to 8: top, right, bottom and left
  // edge; 9: centre.
  const struct { const char* name; BoardPicture board; BoardPicture pieces; } cases[] = {
      {"a square",              {"RR.G..",
                                 "RR.GG."}, {"41.0..",
                                             "32.00."}},
      {"a grown block",         {"RRR...",
                                 "RRR...",
                                 "RRR..."}, {"451...",
                                             "896...",
                                             "372..."}},
      {"squares merged across", {"GGGGGG",
                                 "GGGGGG"}, {"455551",
                                             "377772"}},
      {"squares merged upward", Stack(4, "YY...."), {"41....",
                                                     "86....",
                                                     "86....",
                                                     "32...."}},
  };
  // The merged boards show that old corners do not survive: three squares kept side by side would
  // read 414141 along the top instead of 455551.
  for (const auto& [name, board, pieces] : cases) {
    EXPECT_EQ(PiecesOf(TestBoard(board).State().Board), pieces) << name;
  }
}
// clang-format on

TEST(BoardState, ADeepCopySharesNothingAndHasNoPairs) {
  TestBoard board({"BB....", "BBR..."});
  // Without a dealt pair the source would have none either, and the checks for a copy without
  // pairs would prove little.
  board.Deal("RG");
  BoardState& source = board.State();
  source.GarbageDropCount = 4;
  // A link to a power gem that the board no longer lists is not carried over.
  const auto unlisted = std::make_shared<PowerGem>(9, 2, 0, 2, 2, 0);
  Gem& linked = *GemAt(source.Board, {2, 0});
  linked.SetPowerGemRef(unlisted);
  linked.PowerGemPiece = tarvocore::PowerGemPosition::bottomLeftCorner;

  BoardState copy = source.DeepCopy();
  EXPECT_FALSE(copy.ActiveGemData);
  EXPECT_FALSE(copy.NextPair.First);
  // Here -1 stands for no gem having been dropped yet.
  EXPECT_EQ(copy.LastDroppedGemID, -1);
  EXPECT_EQ(copy.GarbageDropCount, 4);
  ASSERT_EQ(copy.PowerGems.size(), 1u);
  EXPECT_NE(copy.PowerGems[0], source.PowerGems[0]);
  for (const Cell cell : CellsOf(*copy.PowerGems[0])) {
    // The copied gems must point at the copied power gem; a link back to the source's would tie
    // the two boards together.
    EXPECT_EQ(GemAt(copy.Board, cell)->PowerGemRef(), copy.PowerGems[0]);
    EXPECT_NE(GemAt(copy.Board, cell), GemAt(source.Board, cell));
  }
  EXPECT_FALSE(GemAt(copy.Board, {2, 0})->PowerGemRef());
  // The piece is reset along with the link, or the gem would still be drawn as the corner of a
  // power gem that is not there.
  EXPECT_EQ(GemAt(copy.Board, {2, 0})->PowerGemPiece, tarvocore::PowerGemPosition::nonPowerGem);

  // Changes the copy at each level, a power gem, a gem and a slot of the grid, so that anything
  // shared would show in the source.
  copy.PowerGems[0]->Y = 3;
  GemAt(copy.Board, {0, 0})->ColorIndex = 3;
  SlotAt(copy.Board, {1, 1}) = nullptr;
  EXPECT_EQ(source.PowerGems[0]->Y, 0);
  EXPECT_EQ(board.Picture(), (BoardPicture{"BB....", "BBR..."}));
}

TEST(BoardMessage, APowerGemKeepsTheRectangleThatItsFirstPieceNamed) {
  TestBoard board({"RR....", "RR...."});
  const PowerGem& power = *board.State().PowerGems.at(0);
  // The top left piece comes second and claims a taller stone.
  GemAt(board.State().Board, {0, 1})->SetPowerGemRef(std::make_shared<PowerGem>(power.ID, 0, 0, 2, 3, 0));
  const auto packet = BoardState::ConvertBoardToPacket(board.State().Board, MessageCode::BoardStateRequest);
  // Reading starts again at the header, and the code has to be popped first because PacketToBoard
  // expects to stand at the first cell.
  packet->SetPositionToHeader();
  packet->PopMessageCode();

  const GemGrid grid = BoardState::PacketToBoard(*packet);
  const auto& read = grid[0][0]->PowerGemRef();
  ASSERT_TRUE(read);
  // All four cells must share one object, the top left one included, even though its own entry
  // claimed a height of 3.
  for (const Cell cell : CellsOf(*read))
    EXPECT_EQ(GemAt(grid, cell)->PowerGemRef(), read);
  EXPECT_EQ(std::tie(read->X, read->Y, read->Width, read->Height, read->Color), std::tuple(0, 0, 2, 2, 0));
}

TEST(BoardState, FindsTheTopmostGemOfAColumn) {
  // Thirteen rows on top of one make fourteen, so column 0 ends at row 13, counted from 0. Column
  // 1 holds just the floor gem and column 2 is empty, which gives -1.
  const GemGrid grid = GridFromPicture(Stack(13, "R.....") + BoardPicture{"RB...."});
  EXPECT_EQ(BoardState::GetTopmostRowInColumn(grid, 0), 13);
  EXPECT_EQ(BoardState::GetTopmostRowInColumn(grid, 1), 0);
  EXPECT_EQ(BoardState::GetTopmostRowInColumn(grid, 2), -1);
}

}  // namespace
}  // namespace tarvo
