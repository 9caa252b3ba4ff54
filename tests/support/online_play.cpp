#include "support/online_play.h"

#include "game/backend/game_data.h"
#include "game/backend/player/play_fab_user_data.h"
#include "game/battle/board/gem_manager.h"
#include "game/battle/board/player_controller.h"
#include "game/battle/client/puzzle_client.h"
#include "game/battle/director/battle_manager.h"
#include "game/board/opponent/tunable_ai_handler.h"
#include "support/game_driver.h"

namespace tarvo {
namespace {

/// An online match runs at real speed, also on a busy machine.
constexpr double PATIENCE_SECONDS = 400;
constexpr int DIFFICULTY = 10;

}  // namespace

void MatchAsShown::Describe(Fields& fields) {
  fields.Required("Won", Won);
  fields.Required("Points", Points);
  fields.Required("Gold", Gold);
}

void StartSearch(GameDriver& game) {
  if (!game.FindNode("multiplayer/FightBtn")) game.Tap("MultiPlayerLaunchButton");
  game.Tap("multiplayer/FightBtn");
  game.WaitForNode("connection_screen");
}

void PlayUntilOpponentIsSeen(GameDriver& game) {
  const auto battle = BattleManager::instance();
  game.WaitUntil([&] { return battle->HasBattleClient() && battle->GetPuzzleClient()->isGameRunning; },
                 "the start of the battle", PATIENCE_SECONDS);
  PuzzleClient& client = *battle->GetPuzzleClient();
  PlayerController& player = *client.GetPlayerController(0);
  player.EnableAIControl(std::make_unique<TunableAIHandler>(player, *player.MyPuzzleController,
                                                            GameData::CharacterDB().GetAIParameters("hard"),
                                                            DIFFICULTY, Engine::Random()));
  // A board may be cleared at every turn's end, so any gem counts, also one in a power gem. A match can be
  // over before the opponent has shown a gem; the wait then ends at once, rather than at the timeout.
  const GemManager& opponent = *client.GetGemManager(1);
  game.WaitUntil(
      [&] { return !opponent.GemDict.empty() || !opponent.PowerGemDict.empty() || battle->IsGameOver(); },
      "the opponent's gems", PATIENCE_SECONDS);
  if (opponent.GemDict.empty() && opponent.PowerGemDict.empty())
    throw std::runtime_error("The match was over before the opponent's gems were shown");
}

MatchAsShown AwaitResult(GameDriver& game) {
  game.WaitForNode("match_result", PATIENCE_SECONDS);
  game.RunFrames(5);
  game.WaitForNode("match_result/ContinueButton");
  const auto player = PlayFabUserData::instance();
  return {.Won = BattleManager::instance()->BattleOutcome == tarvocore::GameOutcome::Player1Win,
          .Points = player->Points,
          .Gold = player->SoftCurrency()};
}

}  // namespace tarvo
