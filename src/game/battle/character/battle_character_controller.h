#pragma once

#include <functional>
#include <map>
#include <memory>
#include <queue>

#include "core/combat/skill_id.h"
#include "engine/scene/behaviour.h"
#include "game/battle/character/character_definition.h"
#include "game/battle/hud/health_bar_layer.h"
#include "game/shell/utils/transform_extensions.h"

namespace tarvocore {
struct PlayerLoadout;
}

namespace tarvo {

class Animator;
class Camera;
class CharacterStateEffectsController;
class CinematicUnderlayScreen;
struct BattleCharacterParameters;

/// The root of one character on stage, in a battle or on a character screen: its health, the gate through
/// which its animations start, and its cinematic camera. `BattleManager::BuildCharacter` fills the fields.
class BattleCharacterController : public Component {
 public:
  /// The animator's parameter that keeps a beaten character down.
  static constexpr std::string_view KO_ANIM_STATE = "KO";
  static constexpr float CINEMATIC_TRANSITION_IN_TIME = 0.1f;
  static constexpr float CINEMATIC_TRANSITION_OUT_TIME = 0.05f;
  /// A requested animation counts as the current one until the animator has had time to take the trigger.
  static constexpr int ANIMATION_CLEAR_DELAY_FRAMES = 1;

  using AnimateCameraCallback = std::function<void()>;
  using Statuses = std::map<tarvocore::AbilityOverTimeTypes, Vec3>;

  /// What one attack does to the attacker's side and to the other.
  struct HealthChange {
    int selfHealthDelta = 0;
    int opponentHealthDelta = 0;
  };

  // Animation

  /// Refused while an animation of the same or a higher priority plays, unless it continues a combo.
  void PlayAnimation(CharacterAnimType animType);
  void PlayAnimation(std::string_view triggerName);
  /// What was just requested, or else what the animator's state is tagged as.
  CharacterAnimType GetCurrentAnimationType() const;
  bool GetAnimatorState(std::string_view stateName) const;
  /// Sets a boolean parameter, and drops any idle variant that is waiting to play.
  void SetAnimatorState(std::string_view stateName, bool value);
  void SetAnimTypeForSkill(tarvocore::SkillID skillId, CharacterAnimType animType);
  CharacterAnimType GetAnimTypeForSkill(tarvocore::SkillID skillId) const;
  std::map<CharacterAnimType, float> BuildAnimComboStartOffsets() const;

  /// Called by the states' `ControllerCallbackAnimationBehaviour`.
  void AnimationStateEntered(CharacterAnimType animType);
  void AnimationStateUpdated(CharacterAnimType animType, float normalizedTime);
  void AnimationStateExited(CharacterAnimType animType);

  // Health

  /// Changes when an attack lands.
  int Health() const { return health; }
  /// Changes as soon as the referee's result arrives: the health once all announced attacks have landed.
  int VisualHealth() const { return HealthAfter(announcedChange); }
  int MaxHealth() const { return maxHealth; }
  float HealthPercent() const { return ShareOfMaxHealth(health); }
  float VisualHealthPercent() const { return ShareOfMaxHealth(VisualHealth()); }
  /// A negative `start` is full health.
  void SetHealth(int max, int start);
  /// Tells the HUD too. Health stops at the maximum, but not at 0.
  void UpdateHealth(int healthDelta, HealthBarLayer layer);
  /// What has not landed yet never will: neither this character's own attacks, nor those announced on it.
  void CancelPendingChanges();

  /// Plays the animation, and keeps the changes until a state of that name reaches its effect trigger.
  void ActivateAbility(CharacterAnimType animType, int selfHealthDelta, int opponentHealthDelta);
  bool HaveDamageInTracker(int animTypeHash) const;
  /// The oldest change that waits for that state; no change when there is none.
  HealthChange PopFromDamageTracker(int animTypeHash);

  // Presence

  void SetActive(bool state);
  /// Switches only the renderers, so that animation and events go on.
  void SetVisibility(bool state);
  void SetVisibleAfterFrames(bool state, int frames);
  static Routine CallActionAfterFrames(int frames, std::function<void()> action);
  /// Null when the model lacks it. Mirrored, "l_" and "r_" change places.
  Node* GetJoint(std::string jointName, bool mirrored);

  // Cinematic camera

  /// Shows the model's own camera move: through `CinematicCamera`, or by steering the main camera.
  void EnableAnimatedCamera(bool animateTransition, bool useMainCamera, bool useUnderlay);
  /// `callback` runs when the arena's view is back.
  void DisableAnimatedCamera(bool animateTransition, bool useMainCamera, AnimateCameraCallback callback = {});

  // Set-up

  /// Mirrors the rim light of a character on the right.
  void SetShaderParamsOnLoad();
  /// Makes this character's own copies of the definition's cut-scenes.
  void SetSuperTransitions(const BattleCharacterParameters& characterParams);
  void InitializeStateEffectsController(const tarvocore::PlayerLoadout& self,
                                        const tarvocore::PlayerLoadout& opponent);
  /// Stops the state effects that the report no longer lists.
  void UpdateStatusEffects(const Statuses& statuses);

  Event<CharacterAnimType> OnAnimationStateEnter;
  /// With the state's normalized time.
  Event<CharacterAnimType, float> OnAnimationStateUpdate;
  Event<CharacterAnimType> OnAnimationStateExit;
  Event<bool> OnActiveChanged;

  /// The state last entered; `None` once it has been left.
  CharacterAnimType CurrentAnimationState = CharacterAnimType::None;
  bool PlayerSideLeft = false;
  bool HasRegisteredFinalHit = false;
  /// The next attack passes the gate, and starts at its combo offset.
  bool ComboNextAttack = false;
  /// The seconds over which the next `AnimClipTriggerBehaviour` fades its clip in.
  float NextAnimStateTransitionTime = 0;

  std::shared_ptr<const CharacterDefinition> Definition;
  CharacterDefinition::AnimCutScenes CutSceneAnimations;
  Handle<Animator> StateMachine;
  Handle<CharacterStateEffectsController> StateEffectsController;
  /// The node above the model that a hit shakes.
  Handle<Node> Jitterer;

  // Main characters only.
  Handle<Camera> CinematicCamera;
  Handle<Node> CameraTransDriver;
  Handle<Node> CameraFieldOfViewDriver;
  Handle<CinematicUnderlayScreen> CinematicUnderlay;
  Handle<Node> CharacterLightPivot;

 private:
  void Start() override;
  void Update() override;

  bool Admits(CharacterAnimType animType) const;
  /// The referee announces a healing in full, but books it only up to full health.
  int HealthAfter(int change) const;
  float ShareOfMaxHealth(int amount) const;
  Routine IdleAnimationRandimization(int minSeconds, int maxSeconds, CharacterAnimType variant);
  Routine AnimateCameraTransition(bool intro, AnimateCameraCallback callback);

  int health = 0;
  /// The sum of the changes that the referee has announced and that have not landed yet.
  int announcedChange = 0;
  int maxHealth = 0;
  std::map<int, std::queue<HealthChange>> damageTracker;
  std::map<tarvocore::SkillID, CharacterAnimType> skillAnimMap;
  CharacterAnimType animationTriggeredThisFrame = CharacterAnimType::None;
  int animationClearDelayFrames = 0;
  TransformExtensions::JointCache joints;
  RoutineHandle camAnimRoutine;
};

}  // namespace tarvo
