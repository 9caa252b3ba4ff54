#pragma once

#include <array>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/combat/skill_id.h"
#include "core/data/game_outcome.h"
#include "game/battle/director/attack_queue_data.h"
#include "game/battle/setup/battle_parameters.h"
#include "game/shell/singleton.h"

namespace tarvocore {
class Packet;
}

namespace tarvo {

class BattleHud;
class BattleVFXData;
class Camera;
class CharacterDefinition;
class PuzzleClient;
class RenderTexture;
class SuperBackgroundData;
class SuperBkgdManager;
class VFXManager;

/// The battle's director: puts a match on stage while the referee runs its rules. It loads the arena and the
/// characters, plays the referee's attacks one after the other, and ends the match once the stage has caught
/// up with the outcome. The battle HUD drives the set-up. Main thread only.
class BattleManager : public LazySingleton<BattleManager> {
 public:
  using LoadCompletedCallback = std::function<void()>;
  using ArenaLoadedHandler = std::function<void(const std::string& arena)>;
  /// The third option of the result screen; empty outside the tutorial match.
  using MatchResultsTutorialHook = std::function<void(bool player1Won)>;
  /// For each lasting effect: its stack count, current turn and last turn.
  using StatusMap = std::map<tarvocore::AbilityOverTimeTypes, Vec3>;
  using Supports = std::vector<Handle<BattleCharacterController>>;

  // Set-up and tear-down, in the order in which the HUD calls them: battle_manager.cpp.

  /// `imageSize` is the size of the HUD's arena picture, in canvas units.
  void InitArenaRendering(Vec2 imageSize, Camera* opponentBoardCamera);
  /// Starts a new match: also does `ResetBattle`.
  void SetupBattleParameters(std::shared_ptr<const BattleParameters> parameters);
  void SetupArena(LoadCompletedCallback callback);
  void LoadArena(const BattleParameters& parameters, ArenaLoadedHandler callback);
  /// Ends with `IsCharactersLoaded`, or with `HasSetupFailed` when a main character could not be loaded.
  Routine SetupCharacters();
  /// Sets `HasSetupFailed` when the referee refuses a loadout.
  void InitializeClient();
  void SendVsAnimationStartRequest();
  void SendReadyRequest();
  void StartBattle();
  void ResetBattle();
  void StopArenaRendering();
  void Cleanup();
  void ClearSceneReferences();

  bool HasBattleClient() const;
  /// Null outside a battle.
  PuzzleClient* GetPuzzleClient() const;
  const BattleVFXData& VFXData();

  // Arena, light and backdrop: battle_manager_arena.cpp.

  void RegisterCharacterDirectionalLight();
  void ReparentCharacterDirectionalLight(Node& parent);
  void ResetCharacterDirectionalLight();
  void InitializeSuperBackground(Vec3 offset);
  /// The look is known by its address, and must last until it is disabled.
  void EnableSuperBackground(const SuperBackgroundData& data);
  /// Only the look that is showing can be switched off.
  void DisableSuperBackground(const SuperBackgroundData& data);
  /// Count the supports on stage on each layer, which the arena draws in passes of their own.
  void OnSupportCharacterLayer1ActiveChange(bool state);
  void OnSupportCharacterLayer2ActiveChange(bool state);
  void ShakeGame(Vec3 shakePosition, float fov);
  Node* GetArenaObject() const;

  // Characters: battle_manager_characters.cpp.

  /// The callback gets the model, or null when it could not be loaded. After `Cleanup` it is not called.
  void LoadCharacter(const BattleCharacterParameters& characterParams, bool isMain, int supportIndex,
                     std::function<void(Node* model)> callback);
  /// A main character replaces its side's present one.
  BattleCharacterController& BuildCharacter(const BattleCharacterParameters& characterParams,
                                            std::shared_ptr<CharacterDefinition> characterDef, Node& model,
                                            bool isMain, int supportIndex, bool skipUnderlayLoad);
  void SetupCharacterEffects();
  void CleanupCinematicElements(BattleCharacterController* controller);
  void CleanupAllCinematicElements();
  void DebugInitializeSupportCharacterArray(int count);

  /// The main character of side 0 or 1; null for any other index.
  BattleCharacterController* GetBattleController(int playerIndex) const;
  /// The main character of that character's side, and of the other side. Null for one that is not on stage.
  BattleCharacterController* GetMainCharacter(const BattleCharacterController* controller) const;
  BattleCharacterController* GetOtherCharacter(const BattleCharacterController* controller) const;
  /// By character id.
  std::map<std::string, Node*> GetCharacterObjects() const;
  void PlayCharacterAnimation(bool self, CharacterAnimType animType);

  // Attacks and status effects: battle_manager_attacks.cpp.

  /// With `forcedAnimType` None, the character's own animation for the skill is played.
  void EnqueueSkillAttack(int playerId, tarvocore::SkillID skillID, int ownHealthChange,
                          int opponentHealthChange, CharacterAnimType forcedAnimType);
  /// `damage` is the defender's health change.
  void EnqueueStandardAttack(tarvocore::SkillID basicAtkID, bool isPlayer1, int damage);
  bool HasComboableAttackQueued(const BattleCharacterController* controller);
  void FinishActiveAttack();
  bool IsAnimationPlaying() const;
  static bool IsSuperPlaying(CharacterAnimType animType);
  static int GetSupportIndexFromSkillID(tarvocore::SkillID skillID);

  /// Asks the referee; the animation starts with its answer.
  void TryUseSkill(tarvocore::SkillID skillID, int playerID);
  void TutorialChargeSuper(int playerID);
  void ApplyEffect(int playerID, bool activate, tarvocore::AbilityOverTimeTypes effectType);
  void StunPlayer(int playerID, bool stun);
  void UpdatePlayerStatus(int playerID, const StatusMap& statuses);

  // The end of the match: battle_manager_game_over.cpp.

  bool IsGameOver() const { return BattleOutcome != tarvocore::GameOutcome::None; }
  /// Whether the stage has caught up with the outcome. Call it once a frame: it keeps the time.
  bool IsAnimationGameOver();
  /// Acts once for each match.
  void TriggerGameOver();
  void SetBattleResults(std::string results) { battleResultData = std::move(results); }
  void SetBattleReward(std::string reward) { battleRewardData = std::move(reward); }
  /// An online match has nothing more to hear from its server.
  void LeaveBattleServer();
  bool CheckClientHealthDepletion();

  Event<const std::string&> onArenaLoaded;
  Event<const std::shared_ptr<RenderTexture>&> onArenaTextureReady;
  /// A skill's animation starts: whether it is the left player's, and which.
  Event<bool, tarvocore::SkillID> onSkillUsed;
  Event<> matchStartsTutorialHook;
  Event<bool> matchResultsTutorialHook;
  /// The winner of a match poses: whether it is the left player. The menus above the battle listen to these
  /// two, which last as long as the engine, whether or not a director has been made.
  static Event<bool>& OnVictoryShown();
  /// A new best damage of the player's has been stored.
  static Event<>& OnDamageRecordStored();

  /// Set by the HUD; empty outside a battle.
  Handle<BattleHud> Hud;
  Handle<tarvo::VFXManager> VFXManager;
  Handle<SuperBkgdManager> SuperBackground;
  Handle<Node> CharacterDirectionalLight;
  Handle<BattleCharacterController> Player1BattleController;
  Handle<BattleCharacterController> Player2BattleController;
  /// By support index; an empty slot is an empty handle.
  Supports Player1SupportControllers;
  Supports Player2SupportControllers;

  tarvo::BattleMode BattleMode = tarvo::BattleMode::Default;
  std::string Arena;
  std::string OpponentPlayFabId;
  tarvocore::GameOutcome BattleOutcome = tarvocore::GameOutcome::None;
  bool IsCharactersLoaded = false;
  /// The match cannot be played. The player has been told, and the HUD must leave.
  bool HasSetupFailed = false;
  /// The referee has answered the ready request.
  bool IsBattleReady = false;
  bool SkipArenaFrames = false;
  float SkillCooldownFraction = 0;
  /// From camera shake, in metres, to the shake of the HUD's background.
  float ShakeMultiplier = 300;
  /// In lengths of the loser's fall.
  float VictoryAnimationDelay = 0.8f;

 private:
  void OnCreate() override;
  void SendForEachClient(const tarvocore::Packet& message);
  void FailSetup(std::string_view reason);

  Routine LoadArenaRoutine(ArenaLoadedHandler callback);
  void CreateArenaCamera();
  void StartArenaRendering();
  void RenderArena();
  void DrawArena();

  BattleCharacterController& PlaceOnStage(const BattleCharacterParameters& characterParams,
                                          std::shared_ptr<CharacterDefinition> characterDef, Node& model,
                                          int layer);
  void RegisterSupport(BattleCharacterController& controller,
                       const BattleCharacterParameters& characterParams, int supportIndex);
  void LoadCinematicUnderlay(BattleCharacterController& controller);
  void CreateCinematicCamera(BattleCharacterController& controller, Node& model);
  void DestroyCharacters();
  /// The main characters, left first, and then the supports, as far as they exist.
  std::vector<BattleCharacterController*> MainCharacters() const;
  std::vector<BattleCharacterController*> SupportCharacters() const;
  /// 0, 1, or -1 for a character that is not on stage.
  int SideOf(const BattleCharacterController* controller) const;

  SkillChainData& ChainOf(bool isPlayer1);
  SkillChainData* GetCurrentSkillChain();
  void ProcessAttackQueue();
  void ProcessSupportQueues();
  Routine ProcessSupportQueuesAfter(float seconds);
  void DoAttack(AttackQueueData attack);
  void AnnounceSkill(bool isPlayer1, tarvocore::SkillID skillID);
  void LandWithoutAnimation(const AttackQueueData& attack);
  void OnCharacterExitSkillAnimation(CharacterAnimType animType);
  void HideStateEffects(bool hide);
  void CleanAttackAnimationQueues();

  void ReportGameOverTimeOut();
  void CleanEffects();
  Routine PlayEnding();
  void ShowVictory(bool player1Won);
  void SetSupportCharactersVisibility(bool state);
  Routine AwaitBattleResult();
  void UpdateStatistics();
  void ShowMatchResultScreen();
  void HandleTutorialResults(bool player1Win);

  std::shared_ptr<const BattleParameters> battleParameters;
  std::shared_ptr<BattleVFXData> vfxData;
  Handle<PuzzleClient> myPuzzleClient;
  /// Counts the calls of `Cleanup`, so that a load can tell that its battle is gone.
  int cleanupCount = 0;

  Handle<Node> arenaGeometryRoot;
  Handle<Camera> arenaCamera;
  Handle<Camera> opponentBoardcamera;
  std::shared_ptr<RenderTexture> arenaRenderTexture;
  std::int16_t activeSupportCharactersLayer1 = 0;
  std::int16_t activeSupportCharactersLayer2 = 0;
  const SuperBackgroundData* currentSuperBackgroundData = nullptr;
  Handle<Node> characterDirLightParent;
  Vec3 characterDirLightStartPos{0};
  Vec3 characterDirLightStartRot{0};

  std::deque<SkillChainData> AttackQueue;
  std::deque<AttackQueueData> SuperAttackQueue;
  std::optional<AttackQueueData> ActiveAttackData;
  std::optional<double> LastSupportSkillStartTime;

  std::optional<std::string> battleResultData;
  std::string battleRewardData;
  bool gameOverTriggered = false;
  float animationOverWaitTime = 0;
  bool debugGameOverInfoSent = false;
};

}  // namespace tarvo
