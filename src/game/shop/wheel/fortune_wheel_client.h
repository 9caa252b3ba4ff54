#pragma once

#include <cfloat>

#include "core/progression/reward.h"
#include "engine/scene/behaviour.h"

namespace tarvo {

class Animator;
class Clip;
class FortuneWheel;
class FortuneWheelBoat;
class FortuneWheelScreen;
class PathController;
class ScrollUV;

/// Runs the prize-wheel scene: it builds the boats from the wheel that `FortuneWheel` fetched, reads the
/// pull of the lever, races the boats so that the boat that the backend chose stops at the hot spot, opens
/// its bowl and hands the rewards to the hosting screen. It also drives the door, the chef and the water.
///
/// Without a hosting screen it builds its boats and does nothing more. Its waits for the backend end: when
/// the wheel or a spin's rewards fail to come, it tells the screen, which shows a message and leaves.
class FortuneWheelClient : public Component {
 public:
  enum class State {
    None,
    WaitRefresh,
    WaitSpin,
    SpinDrag,
    Spin,
    WaitOpenBowl,
    OpenBowl,
    Refresh,
    WaitExit,
    Exit
  };
  enum class InputState { None, Move, Press, Drag, Release };

  /// A boat in the scene and what it carries.
  struct Boat {
    Handle<FortuneWheelBoat> Object;
    Handle<PathController> Controller;
    std::vector<tarvocore::Reward> Rewards;
    std::string Rarity;
    /// Its rewards have been shown.
    bool IsOpen = false;
  };

  static constexpr const char* ACCEL_ANIM_TRIGGER = "Accelerate";
  static constexpr const char* DECEL_ANIM_TRIGGER = "Decelerate";
  static constexpr const char* DOOR_CLOSED_ANIM_BOOL = "Closed";
  static constexpr const char* DOOR_IMMEDIATE_ANIM_BOOL = "Immediate";
  static constexpr float HotSpot = 0.682f;
  static constexpr float NEVER = FLT_MAX;
  /// How long the wheel waits for the backend before it gives up, in seconds of real time.
  static constexpr double BACKEND_PATIENCE_SECONDS = 20;

  void Describe(Fields& fields) override;

  void SetFortuneWheelScreen(FortuneWheelScreen& screen);
  /// Completes once the boats are built and the chef has begun, or once the wheel has failed to come.
  Routine NeedsLoadingScreen();
  void StartWheelSpin();
  void SetState(State state);
  /// Closes the door on the wheel and fetches a new one behind it.
  void Refresh();
  /// Opens the bowl of the boat at the hot spot at once. No control of the scene is bound to it: it would
  /// wait for rewards that no spin has asked for.
  void OnOpenAllButton();

  State CurrentState() const { return mCurrentState; }
  void SetCurrentState(State state) { mCurrentState = state; }
  Node* MainCamera() const { return mainCamera.Get(); }
  /// The wheel of this visit could not be had, or a spin went wrong; the screen has been told.
  bool HasFailed() const { return hasFailed; }
  const std::vector<Boat>& Boats() const { return fortuneWheelBoats; }

  /// The whole number of laps that a pull of `seconds` earns.
  static int SpinCountFor(float seconds, int maxCount, float maxCountTime);
  /// The top speed of a spin that takes the boat at `position` `laps` and a bit to the hot spot.
  struct SpinPlan {
    float Speed;
    float Distance;
  };
  SpinPlan PlanSpin(float position, int laps, float startSpeed) const;

  Handle<FortuneWheelScreen> FortuneWheelScreenHost;
  bool allowSpin = true;
  int CurrentHotSpotBoat = 0;
  int TargetHotSpotBoat = 0;
  float CurrentBoatsSpeed = 0;
  float RefreshTimeCloseDoor = NEVER;
  float RefreshTimeExecute = NEVER;
  float RefreshTimeOpenDoor = NEVER;
  float RefreshTimeExit = NEVER;

 protected:
  void Start() override;
  void Update() override;

 private:
  FortuneWheel& Wheel() const;
  static float Now();
  void BuildBoatRecords();
  void CreateBoats();
  void DestroyBoats();
  void MoveBoats();
  void ReadInput();
  void UpdateChef();
  void UpdateState();
  void UpdateWaitSpin();
  void StartSpin();
  void UpdateSpin();
  void UpdateWaitOpenBowl();
  void UpdateOpenBowl();
  void UpdateWaitRefresh();
  void UpdateRefresh();
  void SetBoatTriggers(const char* trigger);
  void SetDoor(bool closed);
  bool IsBoatInfoOpen() const;
  Boat* HotSpotBoat();
  /// Gives up on a wait that began at `since` when the backend has failed or kept silent too long while
  /// the connection was up.
  bool HasWaitedInVain(double& since);
  void Fail(std::string term);

  // Set in the scene
  Handle<Node> mainCamera;
  Handle<Node> zoomCamera;
  Handle<Node> fortuneBoat;
  Handle<Node> waterTrack;
  Handle<Node> waterRim;
  Handle<Node> chefCharacter;
  Handle<Animator> doorAnimator;
  std::shared_ptr<Clip> doorClosingAnimationClip;
  std::shared_ptr<Clip> doorOpeningAnimationClip;
  float boatsIdleSpeed = 0.05f;
  float spinTime = 5;
  float spinSpeedUpTime = 0.4f;
  float spinSpeedDownTime = 0.45f;
  float spinButtonOk = 0.7f;
  int spinMaxCount = 6;
  float spinMaxCountTime = 0.1f;
  float chefAnimationTime = 30;
  float waterTrackSpeedMultiplier = 3;
  float waterRimSpeedMultiplier = 2;
  float boatSideShift = 0.05f;

  std::shared_ptr<const std::vector<Vec3>> PathPoints;
  std::vector<Boat> fortuneWheelBoats;
  bool hasBoats = false;
  int FortuneBoatsCount = 0;
  std::vector<Handle<Animator>> boatAnimators;
  Handle<ScrollUV> trackScroller;
  Handle<ScrollUV> rimScroller;
  bool boatsAccelerated = false;
  bool boatsDecelerated = false;
  State mCurrentState = State::None;
  InputState inputState = InputState::None;
  Vec2 inputPosition{0};
  bool fortuneWheelIsReady = false;
  float TimeCloseDoor = NEVER;
  float chefIntroDeltaTime = 2;
  float chefIntroEnterTime = 0;
  float chefIntroExitTime = 0;
  float chefAlternativeTime = 0;
  int spinCount = 0;
  float spinSpeed = 0;
  bool draggingSpinButton = false;
  float timeStartSpin = 0;
  float SpinT0 = 0;
  float SpinT1 = 0;
  float SpinT2 = 0;
  float SpinT3 = 0;
  float SpinT4 = 0;
  float SpinT5 = 0;
  bool openBowlShowingRewards = false;
  bool loggedGachaOpened = false;
  std::optional<int> OpenBoat;
  bool isRebuilding = false;
  bool hasFailed = false;
  /// Real time at which the present wait for the backend began.
  double waitStart = 0;
};

}  // namespace tarvo
