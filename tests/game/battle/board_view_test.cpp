/*
 * Drives the rules' board and the view that draws it, and checks that the two agree. The view is
 * brought up to date by Show or by calls to UpdateStaticGems, UpdateActiveGems and
 * UpdateForeshadows, so a test that changes a gem has to call them before it looks. Board pictures
 * list the top row first, while cells count rows from the bottom. Effects are recorded as a name
 * with a position, and TakeEffects empties the record.
 */
#include "board_view_test.h"

#include "engine/assets/resources.h"
#include "engine/localization/localization.h"
#include "engine/localization/localization_source.h"
#include "engine/render/graphics.h"
#include "game/backend/game_data.h"
#include "game/backend/player/game_options.h"
#include "game/battle/board/client_gem.h"
#include "game/battle/board/client_power_gem.h"
#include "game/battle/board/digital_numbers_controller.h"
#include "game/battle/board/gem_border.h"
#include "game/battle/board/gem_manager.h"
#include "game/battle/definitions/affinity_definition.h"
#include "game/battle/hud/client_board_reference.h"
#include "support/board_picture.h"
#include "support/engine_test.h"
#include "support/headless_match.h"
#include "support/title_data.h"

namespace tarvo {
namespace {

using namespace tarvocore;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

TEST_F(BoardViewTest, FollowsAWholeMatchWithoutLosingAView) {
  int boardsChecked = 0;
  while (StepMatch()) {
    if (Rules().CurrentPuzzleState != PuzzleState::BoardGemsAssembling) continue;
    std::size_t plainGems = 0;
    for (const Cell cell : ALL_CELLS) {
      const Gem* gem = GemAt(Grid(), cell);
      if (!gem || gem->PowerGemRef()) continue;
      ++plainGems;
      ASSERT_EQ(CellOf(ViewAt(cell)), Vec2(cell.Column, cell.Row));
      ASSERT_FALSE(ViewAt(cell).NeedRenew());
    }
    ASSERT_EQ(View().GemDict.size(), plainGems);
    ASSERT_EQ(View().PowerGemDict.size(), Rules().CurrentBoardState.PowerGems.size());
    // The pool, the plain gems and two further views must account for all ClientGems under the
    // node, hidden ones included. A view that was dropped without going back to the pool would tip
    // the balance.
    ASSERT_EQ(View().GemPool.size() + plainGems + 2,
              View().GetNode().GetAllInChildren<ClientGem>(Search::IncludeInactive).size());
    TakeEffects();
    ++boardsChecked;
  }
  // Guards against a match that ends early and leaves next to nothing checked.
  EXPECT_GT(boardsChecked, 20);
}

TEST_F(BoardViewTest, ShowsThePairWhereItIsAndWhereItWouldLand) {
  Show({"...B..", "..GR.."});
  Deal('R', 'g');
  EXPECT_FALSE(View().ActiveGemPair.First);
  EXPECT_EQ(View().NextGemPair.First->GetNode().LocalPosition(), Vec3(0, -CELL, 0));

  // The first pair dealt was merely the next one; this second deal moves it into play.
  Deal('B', 'Y');
  auto& pair = *Rules().CurrentBoardState.ActiveGemData;
  pair.GridIndex = {3, 8};
  // The offset within the cell counts downwards in y: row 8 and 0.5 put the pivot at 7.5, and the
  // second gem, one row above it, at 8.5.
  pair.PositionWithinCell = {0.25f, 0.5f};
  View().UpdateStaticGems(Grid());
  View().UpdateActiveGems();
  View().UpdateForeshadows();
  EXPECT_THAT(TakeEffects(), IsEmpty());
  EXPECT_EQ(CellOf(*View().ActiveGemPair.Second), Vec2(3.25f, 8.5f));
  EXPECT_EQ(CellOf(*View().PivotMarker), Vec2(3.25f, 7.5f));

  // Column 3 holds two gems and column 2 one. Upright, the pair therefore stacks on rows 2 and 3;
  // turned west, the second gem falls separately to row 1 of column 2.
  const std::tuple<RelativePosition, Vec2, Vec2> cases[] = {
      {RelativePosition::north, {3, 2}, {3, 3}},
      {RelativePosition::south, {3, 3}, {3, 2}},
      {RelativePosition::west, {3, 2}, {2, 1}},
  };
  for (const auto& [turn, first, second] : cases) {
    pair.RelativePosition = turn;
    View().UpdateForeshadows();
    EXPECT_EQ(CellOf(*View().Foreshadow.First), first);
    EXPECT_EQ(CellOf(*View().Foreshadow.Second), second);
  }
}

TEST_F(BoardViewTest, BurstsWhatLeavesTheBoard) {
  Show({"BB...*", "BB.gR1"});
  // The four Bs form one power gem, which leaves four plain gems. The effects below are placed at
  // centres, so column 3 gives 3.5, whereas CellOf gives whole numbers for a gem at rest.
  EXPECT_EQ(View().GemDict.size(), 4u);
  Show({});
  // Neither the diamond nor the power gem's pieces have an effect of their own.
  EXPECT_THAT(TakeEffects(), UnorderedElementsAre("burst_2x2 1 1", "burst_1x1 3.5 0.5", "burst_1x1 4.5 0.5",
                                                  "burst_1x1 5.5 0.5"));

  Show({"BB.RR.", "BB.RR."});
  // A flag set through one piece holds for the whole stone. A stunned stone shows the stun instead
  // of its burst, a silent one shows nothing.
  GemAt(Grid(), {0, 0})->PowerGemRef()->isStunned = true;
  GemAt(Grid(), {3, 0})->PowerGemRef()->isSilentRemoval = true;
  Show({});
  EXPECT_THAT(TakeEffects(), ElementsAre("stun 1 1"));
  EXPECT_THAT(View().PowerGemDict, IsEmpty());
}

TEST_F(BoardViewTest, ADiamondCrashSoundsOnceForAllItsGems) {
  Show({"RGRGRb"});
  // Column 5 keeps its own reason, so a crash sound is heard beside the single one for these five
  // gems.
  for (int column = 0; column < 5; ++column) {
    GemAt(Grid(), {column, 0})->ExplosionReason = ExplosionType::Diamond;
  }
  // No sound bank is loaded, so every sound that is asked for is named in the log.
  std::vector<std::string> sounds;
  const LogListener listener([&sounds](LogLevel, std::string_view line) { sounds.emplace_back(line); });
  Show({});
  EXPECT_THAT(sounds, ElementsAre(HasSubstr("ExplosionCrash"), HasSubstr("ExplosionDiamond")));
}

TEST_F(BoardViewTest, AViewDropsItsOldLookWhenItsGemChanges) {
  Show({"*2...."});
  // These references are used again after the update, so a view has to be changed in place and not
  // replaced.
  ClientGem& diamond = ViewAt({0, 0});
  ClientGem& counter = ViewAt({1, 0});
  EXPECT_TRUE(diamond.GetNode().FindDescendant("_RotationHolder"));
  EXPECT_TRUE(counter.DigitController->IsActive());

  diamond.GemData->ConstructorSet(1, 0, PowerGemPosition::nonPowerGem, true);
  counter.GemData->GarbageCounter = 0;
  View().UpdateStaticGems(Grid());
  EXPECT_FALSE(diamond.GetNode().FindDescendant("_RotationHolder"));
  EXPECT_TRUE(diamond.GetRenderer().IsEnabled());
  EXPECT_EQ(diamond.MeshType(), GemMeshType::Crash);
  EXPECT_FALSE(counter.DigitController->IsActive());
}

TEST_F(BoardViewTest, APowerGemFollowsTheSnapshotsOfARemoteBoard) {
  // Sends the grid through a packet, so the view is given newly built gems in place of the rules'
  // own and cannot go by their addresses. The message code has to be read off before the board.
  const auto showSnapshot = [this] {
    const auto packet = BoardState::ConvertBoardToPacket(Grid(), MessageCode::Error);
    packet->SetPositionToHeader();
    packet->PopMessageCode();
    View().UpdateStaticGems(BoardState::PacketToBoard(*packet));
  };
  // Above the rows that an overstack clears, so that its start refreshes the stone too.
  const BoardPicture board = {"RR....", "RR....", "......", "Y.....", "B.....",
                              "Y.....", "B.....", "Y.....", "B.....", "Y....."};
  for (const bool isOverstacked : {false, true}) {
    SCOPED_TRACE(isOverstacked ? "at an overstack's start" : "in play");
    Show(board);
    showSnapshot();
    // The stone lies on rows 8 and 9 above an empty row. One step down it covers 7 and 8, so its
    // middle is at 7.5.
    GemAt(Grid(), {0, 8})->PowerGemRef()->MovePowerGemDown(1, Grid());
    View().SetOverstackState(isOverstacked);
    showSnapshot();
    EXPECT_EQ(CellOf(*View().PowerGemDict.begin()->second), Vec2(0.5f, 7.5f));
    View().SetOverstackState(false);
  }
}

TEST_F(BoardViewTest, EveryPowerGemIsDrawnAtItsSize) {
  for (int width = 2; width <= Constants::BX; ++width) {
    for (int height = 2; height <= Constants::BY; ++height) {
      const auto powerGem = std::make_shared<PowerGem>(++lastGemID, 0, 0, width, height, 0);
      View().CreateClientPowerGem(powerGem);
      const ClientPowerGem& view = *View().PowerGemDict.at(lastGemID);
      const Vec2 size = Vec2(view.GetRenderer().WorldBounds().Size() / view.GetNode().WorldScale());
      EXPECT_LT(glm::distance(size, Vec2(width, height)), 0.01f) << width << " x " << height;
    }
  }
}

TEST(PowerGemExplosions, CoverTheStoneWithSquares) {
  using Blasts = std::vector<ClientPowerGem::Blast>;
  // A blast is given by its side and its centre, in cells from the stone's lower left corner. A 5
  // x 2 stone takes two squares of 2 centred at x = 1 and 3, and two single cells at 4.5 fill the
  // last column. The order counts too, as vectors are compared entry by entry.
  const std::tuple<int, int, Blasts> cases[] = {
      {3, 3, {{3, {1.5f, 1.5f}}}},
      {4, 4, {{2, {1, 1}}, {2, {3, 1}}, {2, {1, 3}}, {2, {3, 3}}}},
      {5, 5, {{3, {2.5f, 2.5f}, 1.5f}}},
      {6, 6, {{3, {1.5f, 1.5f}}, {3, {4.5f, 1.5f}}, {3, {1.5f, 4.5f}}, {3, {4.5f, 4.5f}}}},
      {5, 2, {{2, {1, 1}}, {2, {3, 1}}, {1, {4.5f, 0.5f}}, {1, {4.5f, 1.5f}}}},
      {4, 5, {{3, {2, 2}}, {1, {0.5f, 4.5f}}, {1, {1.5f, 4.5f}}, {1, {2.5f, 4.5f}}, {1, {3.5f, 4.5f}}}},
  };
  for (const auto& [width, height, expected] : cases) {
    EXPECT_EQ(ClientPowerGem::BlastsFor(width, height), expected) << width << " x " << height;
  }
}

TEST_F(BoardViewTest, EveryOverstackBlastsOneRowAtATime) {
  const auto& tuning = GameData::Gameplay();
  const auto runUntilEffects = [this] {
    std::vector<std::string> effects;
    WaitUntil([&] {
      View().UpdateStaticGems(Grid());
      return !(effects = TakeEffects()).empty();
    });
    std::erase_if(effects, [](const std::string& effect) { return effect.starts_with("rubble"); });
    return effects;
  };
  // The grid stays as it is; the rows slide in the view alone. The second pass must look like the
  // first, although that one was ended in mid-slide.
  for (int overstack = 0; overstack < 2; ++overstack) {
    Show({".Y....", "RGB.Y.", "RG.YRB"});
    TakeEffects();
    View().SetOverstackState(true);
    EXPECT_THAT(TakeEffects(), ElementsAre(fmt::format("cut 3 {}", tuning.BoardClearRowCount)));

    // Neighbours in a row break together: R and G have their middle at 1, and Y, R and B at 4.5.
    // The row above later breaks at height 0.5 as well, since it has slid to the bottom by then,
    // and its lone Y gives no break.
    EXPECT_THAT(runUntilEffects(), ElementsAre("break_2 1 0.5", "break_3 4.5 0.5"));
    EXPECT_EQ(ViewAt({1, 2}).GetRenderer().SharedMaterial(), PuzzleDefinition::Instance()->gemRockMaterial);
    const double firstBlast = Time::Elapsed();
    EXPECT_THAT(runUntilEffects(), ElementsAre("break_3 1.5 0.5"));
    EXPECT_GT(Time::Elapsed() - firstBlast, tuning.OverstackRowDropTime / 2);

    // It ends in the middle of a row's slide.
    WaitUntil([this] {
      View().UpdateStaticGems(Grid());
      return CellOf(ViewAt({1, 2})).y < 0.5f;
    });
    View().SetOverstackState(false);
  }
}

TEST_F(BoardViewTest, AShakeTiltsTheGemsAndEnds) {
  Show({"R....."});
  // DeltaAngle gives a signed angle. At 0.02 the tilt is -40 times 0.98 cubed, about -37.6, and at
  // 1 nothing is left of it.
  const auto tilt = [this] { return DeltaAngle(0, ViewAt({0, 0}).GetNode().LocalEuler().z); };
  View().UpdateGemShakeState(0.02f);
  EXPECT_NEAR(tilt(), -40 * std::pow(0.98f, 3), 0.01f);
  View().UpdateGemShakeState(1);
  EXPECT_NEAR(tilt(), 0, 0.01f);
}

TEST_F(BoardViewTest, ShowsOneSetOfTutorialOutlinesAtATime) {
  const auto outlines = [this] { return View().GetNode().GetAllInChildren<GemBorder>().size(); };
  View().CreateTutorialForeshadow({.PositionX = 1, .Width = 2, .Height = 3});
  // A second set is refused with an error while the first is shown, so the count stays at 2 x 3 =
  // 6.
  View().CreateTutorialForeshadow({.Width = 1, .Height = 1});
  EXPECT_EQ(TakeErrors().size(), 1u);
  EXPECT_EQ(outlines(), 6u);
  View().CleanTutorialForeshadow();
  RunFrames();
  EXPECT_EQ(outlines(), 0u);
}

TEST(GemText, IsFourCharacters) {
  // A diamond and an empty cell print alike, so reading the text back cannot restore a diamond.
  const std::pair<char, const char*> cases[] = {
      {'R', "[R ]"}, {'g', "(G )"}, {'3', "[R3]"}, {'*', "[  ]"}, {'.', "[  ]"}};
  for (const auto& [letter, text] : cases) {
    EXPECT_EQ(GemManager::DebugToString(GemFromLetter(letter).get()), text);
  }
  EXPECT_EQ(GemManager::DebugFromString("[  ]"), nullptr);
  EXPECT_THROW(GemManager::DebugFromString("[R]"), std::invalid_argument);
  EXPECT_THROW(GemManager::DebugFromString("[Q ]"), std::invalid_argument);
}

class BoardPicturesTest : public BoardViewTest {
 protected:
  BoardPicturesTest() : BoardViewTest(true) {}

  void ShowEveryKindOfGem() {
    Show({"r...*y", "Gb..BR", "1234Yg", "RRBGGG", "RRYGGG", "RRBGGG", "BBYYYY", "BBYYYY"});
    for (int column = 0; column < 4; ++column) {
      // Counters start out red, so these four get a colour each. Changing the data does not redraw
      // the view, hence the call to UpdateGemByType.
      GemAt(Grid(), {column, 5})->ColorIndex = column;
      ViewAt({column, 5}).UpdateGemByType();
    }
    GemAt(Grid(), {3, 3})->PowerGemRef()->abilities = {SkillID::SkillA};
    Deal('G', 'r');
    Deal('*', 'Y');
    View().UpdateStaticGems(Grid());
    Rules().CurrentBoardState.ActiveGemData->GridIndex = {3, 10};
    View().UpdateActiveGems();
    View().UpdateForeshadows();
    View().SetForeshadowVisibilty(true);
    RunSeconds(0.5);
  }
};

TEST_F(BoardPicturesTest, EveryKindOfGemTakesFewDrawCalls) {
  ShowEveryKindOfGem();
  Screenshot("board_gems");
  // Sixteen plain gems, four power gems, two pairs and the foreshadow come to 26 pieces, so some
  // must share a draw call.
  EXPECT_LE(Graphics::Statistics().DrawCalls, 25);
}

TEST_F(BoardPicturesTest, TheRedGreenModeHasColoursOfItsOwn) {
  const auto usualRed = AffinityDefinition::Instance()->GetGemMaterial(0);
  GameOptions::instance()->SetColorBlindMode(ColorBlindMode::RedGreen);
  ShowEveryKindOfGem();
  Screenshot("board_gems_red_green");
  EXPECT_NE(ViewAt({5, 6}).GetRenderer().SharedMaterial(), usualRed);
}

TEST_F(BoardPicturesTest, AMatchInPlay) {
  const auto playUntil = [this](const std::function<bool()>& moment) {
    while (!moment()) {
      // ASSERT_TRUE leaves just this lambda, so a match that ends too soon is reported as a
      // failure while the test itself goes on.
      ASSERT_TRUE(StepMatch());
    }
  };
  const auto countBurning = [this] {
    return std::ranges::count_if(
        ALL_CELLS, [this](Cell cell) { return IsSpaceOccupiedByMarkedForDeleteGem(Grid(), cell); });
  };
  playUntil([&] { return View().GemDict.size() > 18 && countBurning() > 7; });
  RunFrames(2);
  Screenshot("board_flash");
  playUntil([&] { return countBurning() == 0; });
  RunSeconds(0.08);
  Screenshot("board_burst");
}

TEST_F(BoardPicturesTest, AnOverstack) {
  Show({"...G..", "Y.1BR.", "RR2YGB", "RRGBYY", "Gb3RBG", "YRBGRY", "BGYR1B", "RYGBYG", "GBRYGR", "YRBGBY",
        "BGYRRG"});
  View().SetOverstackState(true);
  const double end = Time::Elapsed() + GameData::Gameplay().OverstackStartDropDelay + 0.06;
  // The view has to be updated in each frame up to the picture, as the overstack advances there.
  // The 0.06 seconds take it just past the delay before the first drop.
  WaitUntil([&] {
    View().UpdateStaticGems(Grid());
    return Time::Elapsed() >= end;
  });
  Screenshot("board_overstack");
}

}  // namespace
}  // namespace tarvo
