#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/data/game_mode.h"
#include "game/battle/character/battle_character_controller.h"
#include "game/battle/client/puzzle_client.h"
#include "game/battle/director/battle_manager.h"
#include "game/board/rules/puzzle_controller.h"
#include "support/backend_test.h"

namespace tarvo {

/// A fixture that plays battles on the real content, with a player logged in to a real server but no boot and
/// no menus. The test program links `tarvo::test-battle` and NEEDS `content` and `tarvo-server`.
class BattleTest : public BackendTest {
 protected:
  using Parameters = std::shared_ptr<BattleParameters>;

  enum class Controls { Keys, Pointer };

  /// Longer than any match, in simulated seconds.
  static constexpr double MATCH_TIMEOUT = 900;

  explicit BattleTest(DriverOptions driverOptions = {.Content = true});

  /// At level 1, with the character's first two skills.
  static tarvocore::PlayerLoadout Loadout(const std::string& character,
                                          std::vector<std::string> supports = {});
  static Parameters Match(tarvocore::PlayerLoadout left, tarvocore::PlayerLoadout right,
                          std::string arena = "arena_01");
  /// Vekt, Halrin and Mobey against Doral, Oska and Trisk.
  static Parameters Match();

  /// Only asks for the battle screen.
  static void OpenBattle(Parameters parameters, tarvocore::GameMode mode = tarvocore::GameMode::PVEWorldTour);
  /// Runs the set-up and the intro, up to the first falling pair. An online battle has no server here: the
  /// test plays the referee, through `Receive`.
  void StartBattle(Parameters parameters = Match(),
                   tarvocore::GameMode mode = tarvocore::GameMode::PVEWorldTour);
  /// Closes every screen.
  void LeaveBattle();

  static BattleManager& Director() { return *BattleManager::instance(); }
  static PuzzleClient& Client() { return *Handle<PuzzleClient>(Director().GetPuzzleClient()); }
  static BattleCharacterController& Fighter(int side) {
    return *Handle<BattleCharacterController>(Director().GetBattleController(side));
  }
  static PuzzleController& Board(int side) { return *Client().GetPuzzleController(side); }

  /// Hands the client a message as from the referee.
  template <class... Fields>
  static void Receive(tarvocore::MessageCode code, const Fields&... fields) {
    Client().OnMessageReceived(*tarvocore::Packet::Create(code, fields...));
  }
  /// Keeps both pairs in the air, so that nothing happens but what the test does.
  static void FreezeBoards();
  /// Lets the computer play the local board too.
  static void PlayByComputer(int difficulty = 10);
  /// Waits for the local pair; false once the match is over.
  bool WaitForTurn();
  /// Finds a good place for the falling pair, and takes it there.
  void SteerPair(Controls controls);
  void DropPair(Controls controls);
  /// Until the knock-out has been shown and the winner poses.
  void WaitForVictory();
};

}  // namespace tarvo
