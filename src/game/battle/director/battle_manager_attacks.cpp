/*
 * Turns skills and basic attacks into animations that play in order. Enqueued attacks join chains,
 * a chain holding one player's consecutive moves, while supers wait in a queue of their own that
 * goes first. ProcessAttackQueue picks the main characters' next move and ProcessSupportQueues
 * slips support moves in beside it; both hand over to DoAttack, which starts the animation. When
 * an animation ends, OnCharacterExitSkillAnimation clears ActiveAttackData or retries the
 * supports, and so pulls the next move. The remaining methods pass skill requests to the network
 * and status effects to characters and HUD.
 */
#include "game/backend/game_data.h"
#include "game/battle/board/player_controller.h"
#include "game/battle/character/battle_character_controller.h"
#include "game/battle/character/character_state_effects_controller.h"
#include "game/battle/client/puzzle_client.h"
#include "game/battle/definitions/puzzle_definition.h"
#include "game/battle/director/battle_manager.h"
#include "game/battle/hud/battle_hud.h"
#include "game/board/link/network_manager.h"
#include "game/content/audio/audio_manager.h"
#include "game/shell/guidance/tutorial_state.h"

namespace tarvo {
namespace {

using CharacterAnimTypeExtension::IsComboableAttack;
using tarvocore::AbilityOverTimeTypes;
using tarvocore::MessageCode;
using tarvocore::Packet;
using tarvocore::SkillID;

// Basic attacks alone map to an animation here; for other skills the empty result makes
// EnqueueStandardAttack ignore the call.
std::optional<CharacterAnimType> StandardAttackAnimation(SkillID attack) {
  switch (attack) {
    case SkillID::NormalAttackLight:
      return CharacterAnimType::Attack_1;
    case SkillID::NormalAttackMedium:
      return CharacterAnimType::Attack_2;
    case SkillID::NormalAttackHeavy:
      return CharacterAnimType::Attack_3;
    default:
      return std::nullopt;
  }
}

// The queue must not be empty, since front() on an empty deque is undefined. The element is moved
// out before pop_front destroys it.
AttackQueueData TakeFirst(std::deque<AttackQueueData>& queue) {
  AttackQueueData first = std::move(queue.front());
  queue.pop_front();
  return first;
}

}  // namespace

bool BattleManager::IsSuperPlaying(CharacterAnimType animType) {
  using enum CharacterAnimType;
  return animType == Super_1 || animType == Super_1_Intro || animType == Super_1_Outro;
}

// Relies on SkillSupportA and SkillSupportB being numbered consecutively: A gives 0 and B gives 1,
// the order of the support arrays.
int BattleManager::GetSupportIndexFromSkillID(SkillID skillID) {
  return ToIndex(skillID) - ToIndex(SkillID::SkillSupportA);
}

// Checks the main characters alone, so a support character in mid-move does not count as playing.
bool BattleManager::IsAnimationPlaying() const {
  return std::ranges::any_of(MainCharacters(), [](const BattleCharacterController* character) {
    const CharacterAnimType type = character->GetCurrentAnimationType();
    return IsComboableAttack(type) || IsSuperPlaying(type) || type == CharacterAnimType::Intro_1 ||
           type == CharacterAnimType::Support;
  });
}

// A forcedAnimType of None makes the controller look up the animation for the skill. A playerId of
// 0 is player 1; any other value counts as player 2.
void BattleManager::EnqueueSkillAttack(int playerId, SkillID skillID, int ownHealthChange,
                                       int opponentHealthChange, CharacterAnimType forcedAnimType) {
  const bool isPlayer1 = playerId == 0;
  const int side = isPlayer1 ? 0 : 1;
  AttackQueueData attack{skillID,         isPlayer1,           forcedAnimType, GetBattleController(side),
                         ownHealthChange, opponentHealthChange};
  if (IsSupportSkill(skillID)) {
    const Supports& supports = isPlayer1 ? Player1SupportControllers : Player2SupportControllers;
    const int index = GetSupportIndexFromSkillID(skillID);
    // A support that did not load leaves its slot empty or out of range. The null then sends the
    // move to LandWithoutAnimation.
    attack.battleController = index < std::ssize(supports) ? supports[index] : nullptr;
  }
  if (!attack.battleController) return LandWithoutAnimation(attack);
  if (attack.type == CharacterAnimType::None)
    attack.type = attack.battleController->GetAnimTypeForSkill(skillID);

  SkillChainData& chain = ChainOf(isPlayer1);
  if (IsSupportSkill(skillID)) {
    (skillID == SkillID::SkillSupportA ? chain.support1Skills : chain.support2Skills).push_back(attack);
    return ProcessSupportQueues();
  }
  if (IsSuperSkill(skillID)) {
    // The HUD's super value goes to 0 as the super is queued, ahead of its animation.
    if (Hud) Hud->UpdateSuper(side, 0, false);
    SuperAttackQueue.push_back(attack);
  } else if (!IsAffinitySkill(skillID)) {
    chain.mainCharacterSkills.push_back(attack);
  }
  ProcessAttackQueue();
}

void BattleManager::EnqueueStandardAttack(SkillID basicAtkID, bool isPlayer1, int damage) {
  const auto type = StandardAttackAnimation(basicAtkID);
  if (!type) return;
  // The empty skill ID marks a basic attack: ProcessSupportQueues holds supports back while one is
  // active, and DoAttack announces nothing for it.
  ChainOf(isPlayer1).mainCharacterSkills.push_back(
      {std::nullopt, isPlayer1, *type, GetBattleController(isPlayer1 ? 0 : 1), 0, damage});
  ProcessAttackQueue();
}

/// For a support that could not be loaded: the referee still waits to hear that its move has landed.
void BattleManager::LandWithoutAnimation(const AttackQueueData& attack) {
  if (!Player1BattleController || !Player2BattleController) return;
  const int side = attack.isPlayer1 ? 0 : 1;
  GetBattleController(side)->UpdateHealth(attack.ownHealthChange, HealthBarLayer::Bottom);
  GetBattleController(1 - side)->UpdateHealth(attack.opponentHealthChange, HealthBarLayer::Bottom);
  // With a remote server this client reports for player 1's side alone; without one it reports for
  // both sides.
  if (attack.isPlayer1 || !GameData::Mode().UsesRemoteServer()) {
    NetworkManager::instance()->Send(
        Packet::Create(MessageCode::ActivateAbilityActionRequest, side, *attack.skillID), side);
  }
}

// Opens a new chain whenever the last one belongs to the other side, which keeps the order between
// players. Moves by players 1, 1, 2, 1 make three chains holding two, one and one.
SkillChainData& BattleManager::ChainOf(bool isPlayer1) {
  if (AttackQueue.empty() || AttackQueue.back().isPlayer1 != isPlayer1)
    AttackQueue.emplace_back().isPlayer1 = isPlayer1;
  return AttackQueue.back();
}

// Drops used-up chains from the front but keeps the last one even when empty, so the same player's
// next move can still join it. A later chain waits until IsEmpty() holds for the one in front.
SkillChainData* BattleManager::GetCurrentSkillChain() {
  while (AttackQueue.size() > 1 && AttackQueue.front().IsEmpty())
    AttackQueue.pop_front();
  return AttackQueue.empty() ? nullptr : &AttackQueue.front();
}

void BattleManager::ProcessAttackQueue() {
  if (!ActiveAttackData || !IsAnimationPlaying()) {
    SkillChainData* chain = GetCurrentSkillChain();
    // Supers overtake whatever the chains hold, whichever player queued them.
    if (!SuperAttackQueue.empty()) {
      ActiveAttackData = TakeFirst(SuperAttackQueue);
    } else if (chain && !chain->mainCharacterSkills.empty()) {
      ActiveAttackData = TakeFirst(chain->mainCharacterSkills);
    }
    if (ActiveAttackData) DoAttack(*ActiveAttackData);
  }
  // Supports get their turn after the main move is chosen, because whether they may start depends
  // on ActiveAttackData.
  ProcessSupportQueues();
}

// Starts at most one support move per call, then schedules another look once the spacing has
// passed. With a spacing of 0.5 and a move started at 10.0, calls before 10.5 return without
// starting one.
void BattleManager::ProcessSupportQueues() {
  SkillChainData* chain = GetCurrentSkillChain();
  if (!chain) return;
  // A support steps in alone, or beside a main character's regular skill.
  if (ActiveAttackData && (!ActiveAttackData->skillID || IsSuperSkill(*ActiveAttackData->skillID))) return;
  const float spacing = GameData::Gameplay().SupportMoveAnimateDelaySeconds;
  if (LastSupportSkillStartTime && Time::Elapsed() < *LastSupportSkillStartTime + spacing) return;

  for (auto* moves : {&chain->support1Skills, &chain->support2Skills}) {
    // An active node is taken to mean that this support is still busy with its last move, so the
    // other support's queue gets a chance instead.
    if (moves->empty() || moves->front().battleController->GetNode().IsActiveInHierarchy()) continue;
    LastSupportSkillStartTime = Time::Elapsed();
    DoAttack(TakeFirst(*moves));
    StartRoutine(ProcessSupportQueuesAfter(spacing));
    return;
  }
}

Routine BattleManager::ProcessSupportQueuesAfter(float seconds) {
  const double end = Time::Elapsed() + seconds;
  co_await Seconds(seconds);
  // A wait may end a rounding error early, and the next move would then be refused as too soon.
  if (Time::Elapsed() < end) co_await NextFrame();
  // The chain behind one that ended with a support move has nothing else to start it.
  if (ActiveAttackData) {
    // While an attack is active the supports alone are retried; the main queue is left to that
    // attack's own end.
    ProcessSupportQueues();
  } else {
    ProcessAttackQueue();
  }
}

// Taken by value: ProcessAttackQueue passes the contents of ActiveAttackData, and the copy
// outlives a reset of it while this runs.
void BattleManager::DoAttack(AttackQueueData attack) {
  // The pause for a super is lifted again when Super_1_Outro ends.
  if (attack.type == CharacterAnimType::Super_1 && myPuzzleClient) myPuzzleClient->PauseGame(true, false);
  // RegisterSupport leaves support nodes inactive, so the node is switched on before its ability
  // starts.
  if (attack.type == CharacterAnimType::Support) attack.battleController->SetActive(true);
  attack.battleController->ActivateAbility(attack.type, attack.ownHealthChange, attack.opponentHealthChange);
  if (attack.skillID && myPuzzleClient) AnnounceSkill(attack.isPlayer1, *attack.skillID);
}

// A super hides the state effects of the main characters instead of showing a name; onSkillUsed is
// raised in either case. The caller must have checked myPuzzleClient.
void BattleManager::AnnounceSkill(bool isPlayer1, SkillID skillID) {
  if (IsSuperSkill(skillID)) {
    HideStateEffects(true);
  } else if (const auto* player = myPuzzleClient->GetPlayerController(isPlayer1 ? 0 : 1)) {
    const auto* skill = player->GetSkill(skillID);
    if (skill && !skill->DisplayName.empty() && Hud) Hud->ShowSkillUseMessage(skill->DisplayName);
  }
  onSkillUsed(isPlayer1, skillID);
}

void BattleManager::HideStateEffects(bool hide) {
  for (const auto* character : MainCharacters()) {
    if (character->StateEffectsController) character->StateEffectsController->HideEffects(hide);
  }
}

void BattleManager::OnCharacterExitSkillAnimation(CharacterAnimType animType) {
  if (animType == CharacterAnimType::Support) {
    // Adds no spacing of its own; the retry still checks the time since the last support move.
    StartRoutine(ProcessSupportQueuesAfter(0));
  } else if (animType == CharacterAnimType::Super_1_Outro) {
    // Once the game is over the resume is skipped, but the effects return and the queue moves on
    // all the same.
    if (!IsGameOver() && myPuzzleClient) myPuzzleClient->PauseGame(false, false);
    HideStateEffects(false);
    FinishActiveAttack();
  } else if (IsComboableAttack(animType)) {
    // The attack that a combo cut into ends after the next one has begun.
    bool wasCutShort = false;
    // The loop clears the flag on both characters, since a flag left set would make the end of a
    // later attack be ignored.
    for (auto* character : MainCharacters())
      wasCutShort |= std::exchange(character->ComboNextAttack, false);
    if (!wasCutShort) FinishActiveAttack();
  }
}

// Looks at the front chain alone, so the answer is false while the other side's move is next
// there. Waiting supers are not considered.
bool BattleManager::HasComboableAttackQueued(const BattleCharacterController* controller) {
  const SkillChainData* chain = GetCurrentSkillChain();
  if (!chain || chain->mainCharacterSkills.empty()) return false;
  const AttackQueueData& next = chain->mainCharacterSkills.front();
  return next.battleController == controller && IsComboableAttack(next.type);
}

// The reset comes first: with ActiveAttackData still set, ProcessAttackQueue would hold the next
// move back for as long as an animation plays.
void BattleManager::FinishActiveAttack() {
  ActiveAttackData.reset();
  ProcessAttackQueue();
}

// Forgets queued and active moves but does not stop an animation that is already running.
void BattleManager::CleanAttackAnimationQueues() {
  SuperAttackQueue.clear();
  AttackQueue.clear();
  ActiveAttackData.reset();
}

void BattleManager::TryUseSkill(SkillID skillID, int playerID) {
  // Simulation skips the network and queues the move for player 0 whatever playerID is, with no
  // health change.
  if (BattleMode == tarvo::BattleMode::Simulation)
    return EnqueueSkillAttack(0, skillID, 0, 0, CharacterAnimType::None);
  const MessageCode code = IsSuperSkill(skillID) ? MessageCode::ActivateSuperRequest : MessageCode::Error;
  NetworkManager::instance()->Send(Packet::Create(code), playerID);
}

// Sends nothing unless a tutorial is running and the main tutorial is still uncompleted.
void BattleManager::TutorialChargeSuper(int playerID) {
  const auto tutorial = TutorialState::instance();
  if (!tutorial || !tutorial->IsRunningTutorial() || tutorial->HasCompletedMainTutorial()) return;
  NetworkManager::instance()->Send(Packet::Create(MessageCode::TutorialChargeSuperRequest), playerID);
}

void BattleManager::ApplyEffect(int playerID, bool activate, AbilityOverTimeTypes effectType) {
  const auto effects =
      (playerID == 1 ? Player2BattleController : Player1BattleController)->StateEffectsController;
  if (activate) {
    effects->StartEffect(effectType);
  } else {
    effects->StopEffect(effectType);
  }
}

void BattleManager::StunPlayer(int playerID, bool stun) {
  ApplyEffect(playerID, stun, AbilityOverTimeTypes::Stun);
  if (stun) AudioManager::instance()->PlayOneShot(PuzzleDefinition::Instance()->puzzleAudio.Stun);
}

void BattleManager::UpdatePlayerStatus(int playerID, const StatusMap& statuses) {
  (playerID == 0 ? Player1BattleController : Player2BattleController)->UpdateStatusEffects(statuses);
  if (Hud) Hud->UpdateStatusIcons(playerID, statuses);
}

}  // namespace tarvo
