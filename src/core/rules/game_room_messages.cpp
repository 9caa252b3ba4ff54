/*
 * Picks the rule for each client message and carries out those for turns, boards, overstacking,
 * explosions and queued effects. An explosion takes the longest path: it is parsed and checked,
 * then becomes counter gems, skill charge, triggered skills and a normal attack, in that order.
 * Those attacks only wait in the players' queues until a later message reaches
 * PerformQueuedEffect. The functions change the players and the shared garbage queue without
 * locking, so they must run inside an action that holds the room's lock.
 */
#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

#include "core/combat/ability_component_over_time.h"
#include "core/combat/battle_status_info.h"
#include "core/combat/player.h"
#include "core/data/battle_data.h"
#include "core/rules/explosion_chain_info.h"
#include "core/rules/game_room.h"
#include "core/utils/debug_log.h"

namespace tarvocore {
namespace {

using StatusLine = std::pair<AbilityOverTimeTypes, BattleStatusInfo>;

/// One line for each type of effect on the side: how many there are, and the turns of the longest.
std::vector<StatusLine> FillStatusInfo(const Player& player) {
  // Two effects of one type, with 2 of 5 and 4 of 4 turns left, give a count of 2 and the turns 2
  // of 5: the longest is judged by its full length, not by what remains. On a tie the first one
  // stays. Lines keep the order in which their types first appear.
  std::vector<StatusLine> lines;
  for (const auto& effect : player.CurrentEffects()) {
    auto line = std::ranges::find(lines, effect->AbilityType, &StatusLine::first);
    // The iterator is taken from insert because growing the vector may invalidate the old one.
    if (line == lines.end()) line = lines.insert(line, {effect->AbilityType, {}});

    BattleStatusInfo& status = line->second;
    ++status.StackCount;
    if (effect->MaxTurnsLeft > status.LongestTurn) {
      status.LongestTurn = effect->MaxTurnsLeft;
      status.CurrentTurn = effect->TurnsLeft;
      status.MaxTurn = effect->MaxTurnsLeft;
    }
  }
  return lines;
}

}  // namespace

void GameRoom::HandleMessage(Packet& msg, int side) {
  // The code is read from a known position, wherever the cursor was left before.
  msg.SetPositionToHeader();
  switch (msg.PopMessageCode()) {
    case MessageCode::VsAnimationStartRequest:
      PlayerState[side] = PLAYER_STATE::ANIMATION_PLAYING;
      return;
    case MessageCode::BattleStartRequest:
      return LoadingComplete(side, msg.PopBool());
    case MessageCode::RoundFinalizeRequest:
      return EndTurn(side);
    case MessageCode::BoardStateRequest:
      return PassOnBoard(msg, side);
    case MessageCode::BoardClearedRequest:
      return ApplyOverstackPenalty(side);
    case MessageCode::GemExplosionRequest:
      return ProcessExplosion(msg, side);
    case MessageCode::GarbageDropRequest:
      return SendDropUpdateToClients(side);
    case MessageCode::ActivateSuperRequest:
      return ActivateSuper(side);
    case MessageCode::ActivateAbilityActionRequest:
      return PerformQueuedEffect(msg, side);
    case MessageCode::AppInFocusRequest:
      return ReturnToFocus(side);
    case MessageCode::AppMinimizationRequest:
      return Minimize(side);
    case MessageCode::TutorialChargeSuperRequest:
      return ChargeSuperForTutorial(side);
    default:
      // A code without a rule is ignored rather than refused.
      return;
  }
}

void GameRoom::EndTurn(int side) {
  // Over the network each client sees itself as P1. Only in-process, where one client shows both
  // sides, must the code tell side 1 apart.
  const bool isSecondLocalSide = side == PlayerIndex::Two && !IsRemoteServer();
  const MessageCode code =
      isSecondLocalSide ? MessageCode::P2EndTurnResponse : MessageCode::P1EndTurnResponse;
  SendToPlayer(*Packet::Create(code, GenerateGems(side, false)), side);
  SendPlayerOverTimeStatus(side);
}

void GameRoom::PassOnBoard(const Packet& msg, int side) {
  constexpr size_t LARGEST = Constants::HEADERSIZE + sizeof(int16_t) + Constants::BOARD_STATE_MAX_BODY_SIZE;
  // The size is all that is checked; a message of exactly LARGEST bytes still passes.
  if (msg.Bytes().size() > LARGEST) throw std::invalid_argument("A board state was larger than any board");
  SendToPlayer(msg, GetOpponentID(side));
}

void GameRoom::SendPlayerOverTimeStatus(int side) {
  // Must come before the two lines below, so that the message shows health and effects as they
  // stand after the turn's processing.
  Players[side]->ProcessEndOfTurn();
  const PerSide<int> changes = TakeHealthChanges();
  const std::vector<StatusLine> lines = FillStatusInfo(*Players[side]);
  Report(side, MessageCode::P1BattleStatusResponse, MessageCode::P2BattleStatusResponse,
         [&](Packet& packet, int receiver) {
           // The line count goes ahead of the lines so that the reader knows how many groups of
           // four values follow.
           PushBothHealths(packet, receiver, changes);
           packet.Push(static_cast<int>(lines.size()));
           for (const auto& [type, status] : lines) {
             packet.Push(type);
             packet.Push(status.StackCount);
             packet.Push(status.CurrentTurn);
             packet.Push(status.MaxTurn);
           }
         });
}

void GameRoom::ApplyOverstackPenalty(int side) {
  Player& player = *Players[side];
  // The fraction is cut to a whole number: 25% of 1010 is 252, applied as 252 and reported as
  // -252.
  const int damage =
      static_cast<int>(static_cast<float>(player.MaxHealth()) * data->Gameplay.BoardClearDamagePercentage);
  player.ApplyHealthChange(damage);
  Report(side, MessageCode::P1BoardClearedResponse, MessageCode::P2BoardClearedResponse,
         [&](Packet& packet, int) { PushHealth(packet, side, -damage); });
}

void GameRoom::ProcessExplosion(Packet& msg, int side) {
  // This check and the next come before the first change to the match, so a refused explosion
  // leaves no garbage or charge behind.
  if (!hasStarted) throw std::invalid_argument("An explosion was reported before the battle started");
  const ExplosionChainInfo explosion = ParseExplosionData(msg);
  if (!explosion.IsPossible()) throw std::invalid_argument("No board can produce the reported explosion");

  const auto [amount, counter] = explosion.CalculateTotalExplosionChain();
  const float scaled =
      static_cast<float>(amount) * Players[side]->GarbageMultiplier() * highestRankDropModifier;
  // The product is cut, not rounded: 5 gems at a multiplier of 1.5 count as 7.
  AddGarbage(side, static_cast<int>(scaled), counter);
  ChargeSkills(side, explosion);
  // Sent before TriggerSkills, which may spend charge, so the client sees what the explosion
  // added.
  SendSuperChargeUpdate(side);
  TriggerSkills(side);
  ApplyNormalAttack(side, explosion.CalculateNormalSkillGemOutput());
}

ExplosionChainInfo GameRoom::ParseExplosionData(Packet& msg) const {
  // The result points into the battle data that the room holds, so it must not be kept beyond it.
  ExplosionChainInfo explosion{.ExplosionParams = &data->Garbage};
  try {
    explosion.ReadFrom(msg);
  } catch (const PacketError& error) {
    DebugLog::WriteLine(fmt::format("[Game Room] Parse explosion error: {}", error.what()));
  }
  return explosion;
}

void GameRoom::PerformQueuedEffect(Packet& msg, int side) {
  // Read in both modes, even where it is not used, because the queue number comes after it.
  const int namedSide = msg.PopInt32();
  const int queue = msg.PopInt32();
  // One client animates both characters in-process; over the network each speaks only for its own.
  const int actor = IsRemoteServer() ? side : namedSide;
  // A side named outside 0 and 1 is ignored, which keeps the index into Players valid.
  if (actor == PlayerIndex::One || actor == PlayerIndex::Two) Players[actor]->TriggerEffect(queue);
}

}  // namespace tarvocore
