/*
 * Plays one side of a match. `Receive` turns the referee's messages into changes on the board,
 * queued attacks or stored results, and `AdvanceFrame` lets the AI driver act, then runs the board
 * and the attack timer.
 */
#include "support/headless_player.h"

#include "game/board/opponent/tunable_ai_handler.h"
#include "game/board/rules/board_messages.h"

namespace tarvo {
namespace {

using tarvocore::MessageCode;
using tarvocore::Packet;
using enum MessageCode;

/// About as long as a character takes to strike.
constexpr float STRIKE_SECONDS = 0.6f;

/// The code as side 1 must read it: its own news under the P1 code, and side 0's under the P2 code.
MessageCode Mirrored(MessageCode code) {
  constexpr std::pair<MessageCode, MessageCode> TWINS[] = {
      {P1EndTurnResponse, P2EndTurnResponse},
      {P1GarbageDropResponse, P2GarbageDropResponse},
      {P1NormalAttackResponse, P2NormalAttackResponse},
      {P1SuccessfulSkillResponse, P2SuccessfulSkillResponse},
      {P1SuperChargeResponse, P2SuperChargeResponse},
      {P1BoardClearedResponse, P2BoardClearedResponse}};
  // P2EndTurnResponse becomes P1EndTurnResponse and the reverse; a code without a twin stays as it
  // is.
  for (const auto& [first, second] : TWINS) {
    if (code == first) return second;
    if (code == second) return first;
  }
  return code;
}

}  // namespace

HeadlessPlayer::HeadlessPlayer(int side, std::shared_ptr<const tarvocore::BattleData> data,
                               const Options& options, std::uint64_t seed, Sender send)
    : Data(std::move(data)),
      Random(seed),
      Board(side, *this, Data->Gameplay),
      send(std::move(send)),
      skills(options.Loadout, Data->CharacterDB) {
  // A profile in the options wins over the character's own. With neither, the empty name itself
  // goes to the lookup.
  const auto& id =
      options.Profile.empty() && skills.ChosenCharacter ? skills.ChosenCharacter->AI_ID : options.Profile;
  Driver = std::make_unique<TunableAIHandler>(*this, Board, Data->CharacterDB.GetAIParameters(id),
                                              options.Difficulty, Random);
}

void HeadlessPlayer::RequestStart(bool singlePlayer) {
  Send(Packet::Create(BattleStartRequest, singlePlayer));
}

void HeadlessPlayer::Receive(Packet& message) {
  // One packet may be read by both players in turn, so each starts again from the header.
  message.SetPositionToHeader();
  const MessageCode code = message.PopMessageCode();
  // After mirroring, the P1 cases stand for this player's own events on either side, and the
  // opponent's end in `default`.
  switch (Board.PlayerID == 0 ? code : Mirrored(code)) {
    case BattleStartResponse:
      return Start(message);
    case P1EndTurnResponse:
      return Deal(message.PopString());
    case P1GarbageDropResponse:
      return Board.DropGarbageGems(ReadGarbageDrops(message));
    case P1BoardClearedResponse:
      return Board.ClearOverstackedBoard();
    case P1NormalAttackResponse:
    case P1SuccessfulSkillResponse:
      return attacks.push_back(message.PopInt32());
    case P1SuperChargeResponse:
      superCharge = message.PopDouble();
      return;
    case StunResponse:
      // This code has no twin, so the message itself names the side. The values are popped in
      // order, and the later ones only if the earlier ones apply.
      if (message.PopByte() == Board.PlayerID && message.PopBool()) Board.PowerToGarbage(message.PopInt32());
      return;
    case ActiveGemDynamicsResponse: {
      // Read in a statement of its own, because C++ does not fix the order in which arguments are
      // evaluated.
      const double delay = message.PopDouble();
      return Board.UpdateGemDynamics(delay, message.PopDouble());
    }
    case GameOverResponse:
      Outcome = message.PopInt32();
      return;
    default:
      return;
  }
}

void HeadlessPlayer::AdvanceFrame(float seconds) {
  if (!IsGameRunning()) return;
  if (Board.AcceptsInput()) Driver->AdvanceFrame(seconds);
  Board.AdvanceFrame(seconds);
  AdvanceStage(seconds);
}

void HeadlessPlayer::UseSuper() {
  superCharge = 0;
  Send(Packet::Create(ActivateSuperRequest));
}

void HeadlessPlayer::Start(Packet& message) {
  message.PopInt32();  // Both sides' health.
  message.PopInt32();
  Deal(message.PopString());
  Deal(message.PopString());
  hasStarted = true;
}

void HeadlessPlayer::Deal(const std::string& pair) {
  const auto gems = ParseStringToGemList(pair);
  Board.SpawnNewBlockPair(gems.at(0), gems.at(1));
  Board.SpawnActiveGem();
}

void HeadlessPlayer::AdvanceStage(float seconds) {
  // The time stays at zero while the queue is empty, so `front` is never reached without an
  // attack. At 60 frames a second an attack is sent after about 36 frames, and two that arrive
  // together go out about 0.6 seconds apart.
  attackTime = attacks.empty() ? 0 : attackTime + seconds;
  if (attackTime < STRIKE_SECONDS) return;
  attackTime = 0;
  Send(Packet::Create(ActivateAbilityActionRequest, Board.PlayerID, attacks.front()));
  attacks.pop_front();
}

}  // namespace tarvo
