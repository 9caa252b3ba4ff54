#pragma once

#include <cstdint>

namespace tarvocore {

/// The first field of every battle message. docs/protocol.md gives the fields that follow each code.
/// A P1 code tells a client about its own side, the matching P2 code about its opponent's.
enum class MessageCode : int16_t {
  Error = 0,

  // Connection and matchmaking.
  ConnectionReadyRequest = 10,
  ConnectionReadyResponse = 11,
  AuthorizeUserRequest = 100,
  AuthorizeUserResponse = 101,
  BattleInfoResponse = 102,
  BattleInfoRequest = 903,
  MatchmakeRequest = 904,
  MatchmakeResponse = 905,

  // Start and end of a match.
  GameOverResponse = 105,
  GameResultResponse = 106,
  BattleStartRequest = 109,
  BattleStartResponse = 110,
  VsAnimationStartRequest = 111,
  GameOverFromClient = 120,

  // Turns and boards.
  P1BoardClearedResponse = 540,
  P2BoardClearedResponse = 541,
  RoundFinalizeRequest = 620,
  BoardStateRequest = 630,
  P1BoardStateResponse = 631,
  P2BoardStateResponse = 632,
  ActiveGemsInfoRequest = 633,
  P1ActiveGemsInfoResponse = 634,
  P2ActiveGemsInfoResponse = 635,
  BoardClearedRequest = 650,
  ActiveGemDynamicsResponse = 720,
  P2EndTurnResponse = 795,
  P1EndTurnResponse = 796,

  // Explosions, counter gems and attacks.
  P1NormalAttackResponse = 520,
  P2NormalAttackResponse = 530,
  GemExplosionRequest = 660,
  GarbageDropRequest = 670,
  P1GarbageDropResponse = 674,
  P2GarbageDropResponse = 676,
  AttackerExplosionCountResponse = 680,
  DefenderExplosionCountResponse = 682,
  P1SuperChargeResponse = 780,
  P2SuperChargeResponse = 781,

  // Skills.
  P1SuccessfulSkillResponse = 500,
  P2SuccessfulSkillResponse = 510,
  HealthChangeResponse = 550,
  StunResponse = 551,
  DefaultSkillOverTimeResponse = 552,
  SlowDownTimeForSkill = 700,
  ActivateSuperRequest = 701,
  ActivateAbilityActionRequest = 710,
  TutorialChargeSuperRequest = 800,

  // Status and pause.
  P1BattleStatusResponse = 410,
  P2BattleStatusResponse = 420,
  PauseStateResponse = 797,
  AppInFocusRequest = 798,
  AppMinimizationRequest = 799,

  // Debugging.
  DebugMessageResponse = 1001,
  DebugChargeAllSkillsRequest = 1010,
  DebugChargeSkillRequest = 1011,
  DebugActiveSkillRequest = 1012,
};

}  // namespace tarvocore
