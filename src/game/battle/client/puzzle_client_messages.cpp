/*
 * Turns the referee's messages, from a server or from the in-process room, into changes to boards,
 * characters, HUD, music and analytics. OnMessageReceived shows a copy to subscribers and passes
 * the original to Dispatch, which picks a handler by message code. A packet is read through a
 * moving position, so the order in which a handler pops its fields is part of the message format.
 * Damage by the local player gathers in damagePerChain over several messages until CloseDamageTurn
 * folds it into the maximum.
 */
#include "base/log.h"
#include "base/strings.h"
#include "game/backend/game_data.h"
#include "game/backend/player/play_fab_user_data.h"
#include "game/backend/session/play_fab_manager.h"
#include "game/battle/board/player_controller.h"
#include "game/battle/character/battle_character_controller.h"
#include "game/battle/client/puzzle_client.h"
#include "game/battle/definitions/puzzle_definition.h"
#include "game/battle/director/battle_manager.h"
#include "game/battle/hud/battle_hud.h"
#include "game/battle/setup/battle_parameters.h"
#include "game/board/rules/board_messages.h"
#include "game/board/rules/puzzle_controller.h"
#include "game/content/audio/audio_manager.h"
#include "game/shell/guidance/tutorial_state.h"

namespace tarvo {
namespace {

using tarvocore::AbilityOverTimeTypes;
using tarvocore::GameMode;
using tarvocore::GameOutcome;
using tarvocore::MessageCode;
using tarvocore::Packet;
using tarvocore::SkillID;
using tarvocore::Constants::BX;
using tarvocore::Constants::STARTINGCOLUMN;
using tarvocore::Constants::STARTINGROW;

/// A board overstacks where new pairs enter.
constexpr int HIGHEST_SAFE_ROW = STARTINGROW - 1;
/// The speed step at which the arena's music rises.
constexpr int INTENSE_MUSIC_STEP = 2;

/// A change of one side's health, with the referee's figures after it.
struct HealthReport {
  explicit HealthReport(Packet& message)
      : Change(message.PopInt32()), Health(message.PopInt32()), MaxHealth(message.PopInt32()) {}

  // Members are initialised in the order of their declaration, so reordering these three would
  // change which number each of them pops.
  int Change;
  int Health;
  int MaxHealth;
};

BattleManager& Battle() {
  return *BattleManager::instance();
}
BattleHud& Hud() {
  return *Battle().Hud;
}
GameMode CurrentMode() {
  return GameData::Mode().CurrentGameMode;
}

// Any side other than 0 means player 2; there is no range check.
BattleCharacterController& Character(int side) {
  return side == 0 ? *Battle().Player1BattleController : *Battle().Player2BattleController;
}

/// Reads a value that must lie from `first` to `last`.
template <class Enum>
Enum PopBetween(Packet& message, Enum first, Enum last) {
  // Both ends are allowed. The check relies on the enum's numeric order, so a new value placed
  // outside the two ends would be refused.
  const auto value = static_cast<Enum>(message.PopInt32());
  if (value < first || value > last) throw tarvocore::PacketError("a value is out of range");
  return value;
}

AbilityOverTimeTypes PopEffect(Packet& message) {
  return PopBetween(message, AbilityOverTimeTypes::Stun, AbilityOverTimeTypes::None);
}

SkillID PopSkill(Packet& message) {
  return PopBetween(message, SkillID::SkillA, SkillID::SkillAffinity3);
}

void ApplyLastingEffect(Packet& message) {
  const int side = message.PopByte();
  // Popped into a local first: the order in which call arguments are evaluated is not fixed, and
  // two pops within one call could swap their values.
  const AbilityOverTimeTypes effect = PopEffect(message);
  Battle().ApplyEffect(side, message.PopBool(), effect);
}

void ReceiveResults(Packet& message) {
  // Both strings are read before anything is changed, so a message cut short in either one sets no
  // results.
  std::string results = message.PopString();
  std::string reward = message.PopString();
  Battle().LeaveBattleServer();
  Battle().SetBattleResults(std::move(results));
  Battle().SetBattleReward(std::move(reward));
}

enum class PuzzleAction { overstack_player = 9, overstack_opponent = 10 };

void PlaySoundEffect(PuzzleAction action) {
  const auto& sounds = PuzzleDefinition::Instance()->puzzleAudio;
  AudioManager::instance()->PlayOneShot(action == PuzzleAction::overstack_player ? sounds.OverstackPlayer
                                                                                 : sounds.OverstackEnemy);
}

void RaiseMusicIntensity() {
  // Only the second part of the id is used: "Arena_Dojo" leads to "event:/Music/MUS_Arena_Dojo".
  // An id without an underscore leaves the music as it is.
  const auto idParts = Split(Battle().Arena, '_');
  if (idParts.size() < 2) return;
  AudioManager::instance()->ApplyParametersToMusic(fmt::format("event:/Music/MUS_Arena_{}", idParts[1]));
}

// The level is that of the first character, or 0 when that slot is empty.
TarvoEvent::Team TeamOf(const PlayerController& player, const BattleParameters::Characters& characters) {
  return {player.ChosenCharacter(), player.SupportCharacter1(), player.SupportCharacter2(),
          characters[0] ? characters[0]->Level : 0};
}

TarvoEvent::Standing StandingOf(const std::optional<BattleParameters::UserInfo>& info) {
  // A side without user info reports a default standing; one with info but no rank reports an
  // empty rank name.
  if (!info) return {};
  return {info->Rank ? info->Rank->Name : "", info->RankPoints, info->MMR};
}

/// The last match of the tutorial gives the player a first rating.
void SetStartingRating(const TarvoEvent::GameOver& game) {
  const Json play = Json::Object({{"TurnSpeed", game.GameTime},
                                  {"GemCount", game.WinningGemCount},
                                  {"CounterGemsCount", game.WinningCounterCount}});
  // Nothing waits for the answer: success is ignored and a failure is logged.
  BackendClient::Current().CallFunction(
      {"setStartingMMR", play}, [](const Json&) {},
      PlayFabManager::LogErrorAs("ExecuteCloudScript - setStartingMMR"));
}

void CountCompletedBattle() {
  const auto player = PlayFabUserData::instance();
  if (!player) return;
  player->SetNumberOfBattlesCompleted(player->NumberOfBattlesCompleted() + 1);
  // A match between friends raises the total but not the PVP count.
  if (CurrentMode() == GameMode::PVPOnline) {
    player->SetNumberOfPVPBattlesCompleted(player->NumberOfPVPBattlesCompleted() + 1);
  }
}

}  // namespace

void PuzzleClient::OnMessageReceived(Packet& message) {
  // The message may have been read in part, as PollReferee does to see its code.
  message.SetPositionToHeader();
  if (onMessageReceived.HasSubscribers()) {
    // Subscribers get their own packet, so their reading cannot move the position that Dispatch
    // starts from. Without subscribers the copy is saved.
    Packet copy(message.Bytes());
    onMessageReceived(copy);
  }
  try {
    Dispatch(message);
  } catch (const std::logic_error& error) {
    // The handler stopped at an unknown position, so the packet is rewound to read the code for
    // the log.
    message.SetPositionToHeader();
    Log::Error("Battle message {} is damaged: {}", static_cast<int>(message.PopMessageCode()), error.what());
    // A lost pair or result would leave this side waiting for good, so a server that sends what cannot be
    // read is left, and the lost connection is shown to the player.
    if (GameData::Mode().UsesRemoteServer()) Battle().LeaveBattleServer();
  }
}

void PuzzleClient::Dispatch(Packet& message) {
  using enum MessageCode;
  const MessageCode code = message.PopMessageCode();
  switch (code) {
    case BattleStartResponse:
      return StartMatch(message);
    case GameOverResponse:
      return ProcessGameOver(message);
    case GameResultResponse:
      return ReceiveResults(message);
    case P1BattleStatusResponse:
    case P2BattleStatusResponse:
      return ParseBattleStatusMessage(message, code == P1BattleStatusResponse ? 0 : 1);
    case P1SuccessfulSkillResponse:
    case P2SuccessfulSkillResponse:
      return ProcessSkillResponse(code == P1SuccessfulSkillResponse ? 0 : 1, message);
    case P1NormalAttackResponse:
    case P2NormalAttackResponse:
      return ProcessNormalAttack(code == P1NormalAttackResponse ? 0 : 1, message);
    case P1BoardClearedResponse:
    case P2BoardClearedResponse:
      return ProcessOverstack(code == P1BoardClearedResponse ? 0 : 1, message);
    case StunResponse:
      return ProcessStun(message);
    case DefaultSkillOverTimeResponse:
      return ApplyLastingEffect(message);
    case BoardStateRequest:
    case P1BoardStateResponse:
    case P2BoardStateResponse:
      // Offline, this is the echo of a board that is drawn already.
      if (GameData::Mode().UsesRemoteServer()) GetPlayerController(1)->ProcessBoardInfo(message);
      return;
    case P1GarbageDropResponse:
      // The tutorial hears of the drop before the board takes it.
      if (const auto tutorial = TutorialState::instance();
          tutorial && CurrentMode() == GameMode::TutorialMatch) {
        tutorial->GemDropped();
      }
      return RecieveGarbageDrop(message, 0);
    case P2GarbageDropResponse:
      return RecieveGarbageDrop(message, 1);
    case AttackerExplosionCountResponse:
    case DefenderExplosionCountResponse: {
      // One message sets both counters, as gems wait for one side at a time: an attacker count of
      // 5 shows 0 for side 0 and 5 for side 1, and a defender count of 5 the reverse.
      const int count = message.PopInt32();
      UpdateDropCounterDisplay(code == DefenderExplosionCountResponse ? count : 0, 0);
      return UpdateDropCounterDisplay(code == AttackerExplosionCountResponse ? count : 0, 1);
    }
    case ActiveGemDynamicsResponse:
      return UpdateGemDynamics(message);
    case P1SuperChargeResponse:
    case P2SuperChargeResponse:
      if (auto* player = GetPlayerController(code == P1SuperChargeResponse ? 0 : 1)) {
        player->UpdateSuperCharge(static_cast<float>(message.PopDouble()));
      }
      return;
    case P1EndTurnResponse:
      // Only side 0's turn closes the tally, because only the local player's damage is gathered in
      // it.
      CloseDamageTurn();
      return SetNewGems(message.PopString(), 0);
    case P2EndTurnResponse:
      return SetNewGems(message.PopString(), 1);
    case DebugMessageResponse:
      return Log::Info("{}", message.PopString());
    default:
      return;
  }
}

void PuzzleClient::StartMatch(Packet& message) {
  for (const int side : {0, 1})
    Character(side).SetHealth(message.PopInt32(), -1);
  Battle().IsBattleReady = true;
  const std::string firstPair = message.PopString();
  SetNewGems(firstPair, 0);
  SetNewGems(firstPair, 1);
  // The second pair waits here until SetInitialGems gives it to both sides; the first was handed
  // out just above.
  heldGemPair = message.PopString();
}

void PuzzleClient::ParseBattleStatusMessage(Packet& message, int pID) {
  // Elements in braces are evaluated from left to right, so side 0's report is the one popped
  // first. The same rule keeps the three pops for `stacksAndTurns` in order.
  const HealthReport health[] = {HealthReport(message), HealthReport(message)};
  for (const int side : {0, 1}) {
    if (health[side].Change != 0)
      Character(side).UpdateHealth(health[side].Change, HealthBarLayer::AllImmediate);
  }
  BattleManager::StatusMap statuses;
  // A count of zero or less reads no entries, and the side is then given an empty map.
  for (int remaining = message.PopInt32(); remaining > 0; --remaining) {
    const AbilityOverTimeTypes effect = PopEffect(message);
    const Vec3 stacksAndTurns{message.PopInt32(), message.PopInt32(), message.PopInt32()};
    // A repeated effect makes the message count as damaged instead of overwriting the earlier
    // entry.
    if (!statuses.emplace(effect, stacksAndTurns).second)
      throw tarvocore::PacketError("an effect is listed twice");
  }
  Battle().UpdatePlayerStatus(pID, statuses);
}

void PuzzleClient::ProcessSkillResponse(int playerID, Packet& message) {
  const SkillID skill = PopSkill(message);
  // The reports are ordered by side, not by attacker and target, so the target's is at 1 -
  // playerID.
  const HealthReport health[] = {HealthReport(message), HealthReport(message)};
  const int column = message.PopInt32();
  const int row = message.PopInt32();

  for (const int side : {0, 1})
    Character(side).UpdateHealth(health[side].Change, HealthBarLayer::Top);
  const HealthReport& target = health[1 - playerID];
  Battle().EnqueueSkillAttack(playerID, skill, health[playerID].Change, target.Change,
                              CharacterAnimType::None);
  TarvoEvent::instance()->TrackSkillUsage(playerID, ToIndex(skill));
  if (playerID != 0) return;
  // A change of -30 against a maximum of 200 gives a share of -0.15. The lower bound of 1 avoids a
  // division by zero.
  const float share = static_cast<float>(target.Change) / static_cast<float>(std::max(target.MaxHealth, 1));
  Hud().ShowOnBoardKicker(0, target.Change, share, column, row);
  // Damage arrives as a negative change, so subtracting it raises the tally: -30 adds 30. Supers
  // stay out of it.
  if (!IsSuperSkill(skill)) damagePerChain -= target.Change;
}

void PuzzleClient::ProcessNormalAttack(int playerID, Packet& message) {
  const SkillID attack = PopSkill(message);
  // This message carries one report, the target's; the constructor still pops all three figures.
  const int change = HealthReport(message).Change;
  if (playerID == 0) damagePerChain -= change;
  Character(1 - playerID).UpdateHealth(change, HealthBarLayer::Top);
  Battle().EnqueueStandardAttack(attack, playerID == 0, change);
}

void PuzzleClient::ProcessOverstack(int playerID, Packet& message) {
  // The report concerns the side whose board overflowed, not its opponent.
  Character(playerID).UpdateHealth(HealthReport(message).Change, HealthBarLayer::AllImmediate);
  PlaySoundEffect(playerID == 0 ? PuzzleAction::overstack_player : PuzzleAction::overstack_opponent);
  if (auto* player = GetPlayerController(playerID)) {
    player->ClearOverstackedBoard();
    player->TriggerOverstackAnimation();
  }
  Hud().ShowOverstackMessage(playerID);
  TarvoEvent::instance()->TrackSkillUsage(playerID, ToIndex(SkillID::ClearBoardEvent));
  // It starts at -1, and later overstacks leave the first one in place for the game-over report.
  if (firstPlayerToClearBoard < 0) firstPlayerToClearBoard = playerID;
}

void PuzzleClient::ProcessStun(Packet& message) {
  const int side = message.PopByte();
  const bool stun = message.PopBool();
  // Popped even when the stun ends, though only its start passes the turns to the board.
  const int turns = message.PopInt32();
  if (auto* board = GetPuzzleController(side); board && stun) board->PowerToGarbage(turns);
  Battle().StunPlayer(side, stun);
}

void PuzzleClient::RecieveGarbageDrop(Packet& dropPacket, int player) {
  // The drops are read only if the side has a board; the counter goes back to 0 in either case.
  if (auto* board = GetPuzzleController(player)) board->DropGarbageGems(ReadGarbageDrops(dropPacket));
  UpdateDropCounterDisplay(0, player);
}

void PuzzleClient::UpdateDropCounterDisplay(int dropCount, int playerID) {
  auto level = GarbageGemMessage::Caution;
  if (auto* board = GetPuzzleController(playerID)) {
    BoardState& state = board->CurrentBoardState;
    state.GarbageDropCount = dropCount;
    // Full rows, plus one more when the rest fills at least half a row. If BX were 6, 2 gems would
    // make 0 rows, 8 would make 1 and 9 would make 2.
    const int rows = dropCount / BX + (dropCount % BX >= BX / 2 ? 1 : 0);
    // Tested before the row count alone, so a column that is already too high gives Danger even
    // for a drop that rounds to no rows. A side without a board stays at Caution.
    if (rows + BoardState::GetTopmostRowInColumn(state.Board, STARTINGCOLUMN) > HIGHEST_SAFE_ROW) {
      level = GarbageGemMessage::Danger;
    } else if (rows > 0) {
      level = GarbageGemMessage::Warning;
    }
  }
  Hud().ShowGarbageGemMessage(playerID, dropCount, level);
}

void PuzzleClient::UpdateGemDynamics(Packet& message) {
  const double fallDelayMilliseconds = message.PopDouble();
  const double fallSpeed = message.PopDouble();
  // These two values are not used here but must be popped, because the step follows them.
  message.PopDouble();
  message.PopDouble();
  const int step = message.PopInt32();
  for (const ControllerPair& side : ClientPlayers) {
    if (side.puzzleCon) side.puzzleCon->UpdateGemDynamics(fallDelayMilliseconds, fallSpeed);
  }
  // Compared for equality, so a message with a higher step does not ask for the music again.
  if (step == INTENSE_MUSIC_STEP) RaiseMusicIntensity();
}

void PuzzleClient::CloseDamageTurn() {
  // Turns of 40 and then 25 leave the maximum at 40. The tally is reset in the same step, so
  // closing twice in a row changes nothing.
  currentMaxDamage = std::max(currentMaxDamage, std::exchange(damagePerChain, 0));
}

void PuzzleClient::ProcessGameOver(Packet& message) {
  TarvoEvent::GameOver game;
  // All fields are read before the first effect, so a damaged message does not end the match
  // halfway.
  game.Outcome = PopBetween(message, GameOutcome::Player1Win, GameOutcome::Player2Win);
  const bool opponentLeft = message.PopBool();
  game.WinningGemCount = message.PopInt32();
  game.LosingGemCount = message.PopInt32();
  game.GameTime = static_cast<float>(message.PopDouble());
  game.WinningCounterCount = message.PopInt32();
  game.LosingCounterCount = message.PopInt32();

  // The match can end within a turn, before an end-of-turn message has closed the tally.
  CloseDamageTurn();
  Battle().BattleOutcome = game.Outcome;
  // Comes after the outcome is set, because the notice depends on IsGameOver.
  ShowPlayerPause();
  // Takes exactly what is left: with 120 health the change is -120, which brings the bar to zero.
  if (opponentLeft) Character(1).UpdateHealth(-Character(1).Health(), HealthBarLayer::All);
  if (CurrentMode() == GameMode::PVPOnlineFriends || CurrentMode() == GameMode::DebugSingle) {
    // Nothing is at stake, so no result follows.
    Battle().LeaveBattleServer();
    Battle().SetBattleResults("0");
    Battle().SetBattleReward("");
  }
  if (GetPlayerController(1)) ReportGameOver(game);
  // Counts the battle whatever its outcome, even when no report was sent.
  CountCompletedBattle();
}

// `game` is a copy, so filling in the teams and standings leaves the caller's record alone. Both
// player controllers must exist; the caller checks side 1.
void PuzzleClient::ReportGameOver(TarvoEvent::GameOver game) const {
  game.Player1 = TeamOf(*GetPlayerController(0), BattleParams->Player1Characters);
  game.Player2 = TeamOf(*GetPlayerController(1), BattleParams->Player2Characters);
  game.FirstPlayerToClearBoard = firstPlayerToClearBoard;
  game.Player1Standing = StandingOf(BattleParams->Player1UserInfo);
  const auto analytics = TarvoEvent::instance();
  analytics->LogGameOverEvent(game);

  const auto player = PlayFabUserData::instance();
  const auto tutorial = TutorialState::instance();
  // The mode decides what follows the general event: a world tour match logs a second one, and the
  // tutorial's last sequence sends the starting rating.
  if (CurrentMode() == GameMode::PVEWorldTour && player) {
    analytics->LogWorldTourGameOverEvent(game.Outcome, player->ActiveTourId(), player->CurrentRank,
                                         std::to_string(AIDifficulty), player->ActiveLoadout());
  } else if (CurrentMode() == GameMode::TutorialMatch && tutorial && tutorial->IsLastSequenceOfBattle()) {
    SetStartingRating(game);
  }
}

}  // namespace tarvo
