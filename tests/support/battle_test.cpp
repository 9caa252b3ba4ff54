/*
 * Brings up a battle in the order that its parts need, and then plays it through the same input
 * that a player would use. The constructor prepares screens, login, packages, sound and effects;
 * StartBattle opens the screen and returns once the client's game is running. From there a turn is
 * WaitForTurn, SteerPair and DropPair, repeated until WaitForTurn returns false. The battle itself
 * lives in the game's singletons, so these helpers keep no state of their own and look it up at
 * each call.
 */
#include "support/battle_test.h"

#include "engine/ui/rect_transform.h"
#include "game/backend/game_data.h"
#include "game/battle/board/player_controller.h"
#include "game/battle/effects/vfx_manager.h"
#include "game/battle/hud/battle_hud.h"
#include "game/battle/hud/client_board_reference.h"
#include "game/board/opponent/tunable_ai_handler.h"
#include "game/content/audio/audio_manager.h"
#include "support/local_packages.h"
#include "support/screen_test.h"

namespace tarvo {
namespace {

using tarvocore::GameMode;
using tarvocore::PlayerLoadout;

const tarvocore::AIParametersDatabaseElement& GoodPlayer() {
  return GameData::CharacterDB().GetAIParameters("hard");
}

// Dereferences the battle's client, so it may be asked only while there is one.
bool CanMove() {
  const PuzzleClient& client = *BattleManager::instance()->GetPuzzleClient();
  return client.isGameRunning && client.GetPuzzleController(0)->AcceptsInput();
}

/// The local board, in pixels.
Rect Grid() {
  return BattleManager::instance()->Hud->GetBoardContainer(0)->BoardTransform().ScreenRect();
}

}  // namespace

BattleTest::BattleTest(DriverOptions driverOptions) : BackendTest(std::move(driverOptions)) {
  ScreenTest::StartScreenSystem();
  LogIn();
  UseLocalPackages(*this);
  AudioManager::instance()->LoadBanksInBundle(AudioManager::DEFAULT_BANKS_BUNDLE);
  Director().VFXManager->Init();
}

PlayerLoadout BattleTest::Loadout(const std::string& character, std::vector<std::string> supports) {
  PlayerLoadout loadout;
  loadout.MainCharacterID = character;
  loadout.Level = 1;
  // For `vekt_01` these are `vekt_01_sp_01` and `vekt_01_sp_02`.
  loadout.SkillIDs = {character + "_sp_01", character + "_sp_02"};
  loadout.SkillLevels = loadout.SupportLevel = {1, 1};
  loadout.SupportCharacterIDs = std::move(supports);
  // Keeps the list as long as its two levels: a single support is followed by an empty ID, and a
  // third would be cut off.
  loadout.SupportCharacterIDs.resize(2);
  return loadout;
}

BattleTest::Parameters BattleTest::Match(PlayerLoadout left, PlayerLoadout right, std::string arena) {
  auto parameters =
      std::make_shared<BattleParameters>(BattleMode::Default, std::move(left), std::move(right));
  parameters->Arena = std::move(arena);
  return parameters;
}

BattleTest::Parameters BattleTest::Match() {
  return Match(Loadout("vekt_01", {"halrin_01", "mobey_01"}), Loadout("doral_01", {"oska_01", "trisk_01"}));
}

void BattleTest::OpenBattle(Parameters parameters, GameMode mode) {
  GameData::Mode().CurrentGameMode = mode;
  UIManager::instance()->ShowScreen(ScreenNames::Battle, {std::move(parameters)});
}

void BattleTest::StartBattle(Parameters parameters, GameMode mode) {
  // Copied rather than moved, since the health of both sides is read from the same parameters
  // below.
  OpenBattle(parameters, mode);
  if (GameData::Mode().UsesRemoteServer()) {
    const auto isVersusShowing = [] { return UIManager::instance()->IsShowing(ScreenNames::BattleVs); };
    // Without this first wait the second would pass at once, before the versus screen has come up.
    WaitUntil(isVersusShowing, "the versus screen");
    WaitUntil(std::not_fn(isVersusShowing), "the end of the versus screen");
    Receive(tarvocore::MessageCode::BattleStartResponse, parameters->Player1Characters[0]->MaxHealth,
            parameters->Player2Characters[0]->MaxHealth, "1,0,0,0,2,1,0,0", "3,2,0,0,4,3,0,0");
  }
  // The client is looked up only after HasBattleClient, because Client() dereferences it.
  WaitUntil([] { return Director().HasBattleClient() && Client().isGameRunning; }, "the start of the battle");
}

void BattleTest::LeaveBattle() {
  UIManager::instance()->ClearScreens();
  RunFrames();
}

void BattleTest::FreezeBoards() {
  for (const int side : {0, 1}) {
    Client().GetPlayerController(side)->SetAllowAIMovement(false);
    if (auto* board = Client().GetPuzzleController(side)) board->AllowGemMovement = false;
  }
}

void BattleTest::PlayByComputer(int difficulty) {
  PlayerController& player = *Client().GetPlayerController(0);
  player.EnableAIControl(
      std::make_unique<TunableAIHandler>(player, Board(0), GoodPlayer(), difficulty, Engine::Random()));
}

bool BattleTest::WaitForTurn() {
  WaitUntil([] { return Director().IsGameOver() || CanMove(); }, "a falling pair");
  return !Director().IsGameOver();
}

// Searches for the goal once, then gives one input per pass and reads the pair's position again.
// It turns the pair first and moves it only when the orientation fits. With keys, a pair in column
// 2 with its goal in column 4 takes two presses of Right: `columns` goes 2, 1, 0. There must be a
// falling pair already, as the search reads it unchecked.
void BattleTest::SteerPair(Controls controls) {
  constexpr int MAX_MOVES = 10;
  const BoardState& state = Board(0).CurrentBoardState;
  const auto goal = MoveSearch(GoodPlayer(), Board(0), Engine::Random())
                        .GetBestMove(state, state.ActiveGemData->ActivePair, 0);
  // CanMove is asked again on each pass because the inputs run frames, in which the pair may land.
  // The limit ends the loop when something blocks the way.
  for (int moves = 0; goal && CanMove() && moves < MAX_MOVES; ++moves) {
    const int columns = goal->col - state.ActiveGemData->GetFirstPieceColumn();
    const bool isTurned = state.ActiveGemData->RelativePosition == goal->orientation;
    if (isTurned && columns == 0) break;
    if (controls == Controls::Keys) {
      PressKey(!isTurned ? Key::X : columns < 0 ? Key::Left : Key::Right);
    } else if (isTurned) {
      // One drag covers all the columns that are left: two columns at 50 pixels a cell make 100
      // pixels.
      Drag(Grid().Center(), Grid().Center() + Vec2(columns * Grid().width / tarvocore::Constants::BX, 0),
           0.1);
    } else {
      TapAt(Grid().Center());
    }
  }
}

void BattleTest::DropPair(Controls controls) {
  if (!CanMove()) return;
  if (controls == Controls::Keys) return PressKey(Key::Down);
  // A quick swipe down a quarter of the board; at 60 frames a second, 0.05 s makes three touch
  // moves.
  Drag(Grid().Center(), Grid().Center() - Vec2(0, Grid().height / 4), 0.05);
}

void BattleTest::WaitForVictory() {
  const auto isPosing = [](int side) {
    return Fighter(side).GetCurrentAnimationType() == CharacterAnimType::Victory;
  };
  // The match has the long timeout to itself, and the pose is then waited for with the default
  // one.
  WaitUntil([] { return Director().IsGameOver(); }, "the outcome", MATCH_TIMEOUT);
  WaitUntil([&] { return isPosing(0) || isPosing(1); }, "the winner's pose");
}

}  // namespace tarvo
