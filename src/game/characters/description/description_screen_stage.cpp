// The stage of the description screen: the character and its sparring dummy, the model camera, and the moves
// that the player previews.

#include <cmath>
#include <numbers>

#include "base/log.h"
#include "engine/anim/animator.h"
#include "engine/assets/resources.h"
#include "engine/os/display.h"
#include "engine/render/camera.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/scene/layers.h"
#include "engine/time/time.h"
#include "engine/ui/rect_transform.h"
#include "game/battle/character/battle_character_controller.h"
#include "game/battle/character/character_definition.h"
#include "game/battle/character/character_loader.h"
#include "game/battle/definitions/puzzle_definition.h"
#include "game/battle/director/battle_manager.h"
#include "game/battle/events/animation_state_event_controller.h"
#include "game/battle/widgets/skill_frame.h"
#include "game/characters/description/description_screen.h"
#include "game/characters/widgets/character_skin_lock.h"
#include "game/content/audio/audio_manager.h"
#include "game/shell/screens/ui_manager.h"

namespace tarvo {
namespace {

// Puts the character and a sparring dummy before the screen's camera and plays the moves that the
// player picks. LoadCharacterModel swaps models in steps that can overlap, so a pending count, a
// loading flag and a request number keep them in order. PlaceModels holds the character at the
// layout anchor, at the distance that ConfigureDistanceFromCamera worked out.
// TryPlayCharacterAnimation starts a move from rest and locks the status bar, and the animation
// exit handler undoes both the lock and any shift of the anchor. The dummy is visible only during
// the super move.
constexpr const char* DUMMY_ID = "pelva_01";
constexpr const char* SUPER_SOUND = "event:/UI/UI_Gameplay_SuperMeterUse";
constexpr std::array MODEL_LAYERS = {"Characters", "SupportCharacter_1", "SupportCharacter_2"};
constexpr float LEVEL_UP_EFFECT_DISTANCE = 10;
constexpr const char* UNDERLAY_NAME = "cinematic_underlay_p1";
constexpr double UNDERLAY_EXIT_WAIT = 2;
// With the screen's camera at depth 3 the models' camera gets 3.5, which is above the screen and
// still below a camera at 4.
constexpr float MODEL_CAMERA_DEPTH_OFFSET = 0.5f;

/// At rest, or in one of the little moves that the model makes of its own accord while it rests.
bool IsResting(CharacterAnimType type) {
  using enum CharacterAnimType;
  return type == None || type == Idle || type == Idle_2 || type == Idle_3;
}

BattleCharacterParameters StageParameters(bool isPlayer1, const std::string& characterId) {
  return BattleCharacterParameters(isPlayer1, characterId, 0, 1, {}, false);
}

/// Stands a model in front of the screen's camera, turned to face across the stage.
void PutBeforeCamera(BattleCharacterController& controller, Camera& camera, float turn) {
  Node& node = controller.GetNode();
  node.SetParent(&camera.GetNode());
  node.SetLocalRotation(Quat(1, 0, 0, 0));
  node.SetLocalRotation(node.LocalRotation() * FromEuler({0, turn, 0}));
  // Both models use player 1's scale, so character and dummy keep the same proportions.
  node.SetLocalScale(PuzzleDefinition::Instance()->Player1Position.StartScale);
}

}  // namespace

/// Counts a model load of the screen for as long as its routine lasts, however it ends.
class PendingModel {
 public:
  // A count rather than a flag, because routines can overlap: two quick costume changes make it 2,
  // and it reaches 0 only when both have ended.
  explicit PendingModel(DescriptionScreen& screen) : screen(screen), count(&screen.modelRequestsPending) {
    ++*count;
  }
  // A copy would take the count down a second time.
  PendingModel(const PendingModel&) = delete;
  PendingModel& operator=(const PendingModel&) = delete;
  ~PendingModel() {
    // The count lives inside the screen, so the raw pointer may be used only while the Handle says
    // that the screen exists.
    if (screen) --*count;
  }

 private:
  Handle<DescriptionScreen> screen;
  int* count;
};

void DescriptionScreen::UpdateCameraValues() {
  if (!descModelCamera) return;
  Camera& camera = *descModelCamera;
  camera.GetNode().SetName("DescCamera Models");
  // Starts from an empty mask, so this camera draws the listed layers and nothing else.
  camera.CullingMask = LayerMask(0);
  for (const char* layer : MODEL_LAYERS)
    camera.CullingMask.Add(Layers::Named(layer));
  camera.GetNode().SetLocalPosition(modelCameraPosition);
  camera.GetNode().SetLocalRotation(FromEuler(modelCameraRotation));
  camera.GetNode().SetLocalScale(Vec3(1));
  camera.FieldOfView = modelCameraFieldOfView;
  camera.Viewport = modelCameraRect;
  if (descCamera) camera.Depth = descCamera->Depth + MODEL_CAMERA_DEPTH_OFFSET;
}

// The strings are taken by value because the routine goes on after the caller has returned.
Routine DescriptionScreen::LoadCharacterModel(std::string characterID, std::string skinID, int colorIndex) {
  // Busy from the request on: the player must not act on the model that is about to go.
  const PendingModel pending(*this);
  co_await NextFrame();
  // OnCharacterModelLoaded or a rejected result clears the flag. Each way out of a load has to do
  // so, or the next request would wait here for good.
  co_await While([this] { return loadingCharacter; });
  // Only the model is spared here. A different colorIndex is not painted on this path;
  // ChangeSelectedColor does that.
  if (loadedCharacterController && loadedSkin == skinID) co_return;
  if (loadedCharacterController) {
    // The clean-up takes the controller, so it comes before the node is destroyed. Clearing both
    // references then keeps PlaceModels and the moves away from the old model.
    BattleManager::instance()->CleanupCinematicElements(loadedCharacterController);
    loadedCharacterController->GetNode().Destroy();
    loadedCharacterController = nullptr;
    loadedCharacterModel = nullptr;
    // The new model's cut-scene backdrop would otherwise take over the old one while that still leaves.
    const double givenUp = Time::UnscaledElapsed() + UNDERLAY_EXIT_WAIT;
    // Waits until the old backdrop has gone, but for no more than UNDERLAY_EXIT_WAIT, so one that
    // stays cannot block the load. Unscaled time keeps the limit independent of the game's time
    // scale.
    co_await While([givenUp] {
      return UIManager::instance()->GetScreen(UNDERLAY_NAME) && Time::UnscaledElapsed() < givenUp;
    });
  }

  loadingCharacter = true;
  // loadingCharacter is still false during the wait above, so a second request can get this far
  // too. The number lets the latest win: if 4 and 5 are both running, the model of 4 is thrown
  // away when it arrives.
  const int request = ++modelRequest;
  Answer<std::shared_ptr<CharacterDefinition>> definition;
  CharacterLoader::LoadDefinition(characterID, CharacterLoader::DefinitionType::BattleDef, definition);
  configuredCharacterDef = co_await definition;

  const auto onModel = [self = Handle<DescriptionScreen>(this), request, skinID](Node* model) {
    // The result may come after the screen has gone, during its closing, or after a newer request.
    // The model then has no other owner and is destroyed here.
    if (!self || self->isClosing || request != self->modelRequest) {
      if (model) model->Destroy();
      if (model && (!self || self->isClosing)) Resources::UnloadUnusedAssets();
      // An outdated result leaves the flag alone, because the newer load is still running under
      // it.
      if (self && request == self->modelRequest) self->loadingCharacter = false;
      return;
    }
    self->OnCharacterModelLoaded(model, skinID);
  };
  if (!configuredCharacterDef) {
    Log::Warning("The description of {} has no battle definition", characterID);
    // Even without a definition the result goes through onModel, which clears loadingCharacter and
    // makes the screen usable again.
    co_return onModel(nullptr);
  }
  // The routine ends here and with it the pending count. Until onModel runs, loadingCharacter
  // alone marks the load.
  CharacterLoader::LoadModelWithAnimator(characterID, CharacterLoader::AnimType::Info, onModel, skinID,
                                         colorIndex);
}

void DescriptionScreen::OnCharacterModelLoaded(Node* model, const std::string& skinID) {
  // A failed load leaves the stage empty, but the screen usable: leaving must stay possible.
  if (model && configuredCharacterDef && descCamera) {
    auto& controller = BattleManager::instance()->BuildCharacter(
        StageParameters(true, CharacterId()), configuredCharacterDef, *model, true, 0, false);
    PutBeforeCamera(controller, *descCamera, 90);
    controller.OnAnimationStateEnter.Subscribe(this,
                                               &DescriptionScreen::OnPlayerCharacterAnimationStateEnter);
    controller.OnAnimationStateExit.Subscribe(this, &DescriptionScreen::OnPlayerCharacterAnimationStateExit);
    BattleManager::instance()->Player1BattleController = controller;
    loadedCharacterController = controller;
    loadedCharacterModel = *model;
    // Set only for a model that made it onto the stage, as LoadCharacterModel compares it to
    // decide whether to load again.
    loadedSkin = skinID;
    if (characterSkinLock) characterSkinLock->SetModel(controller.GetNode());
    ConfigureDistanceFromCamera(model);
    // The selection may have moved on since the request, so the current colour is painted over the
    // one loaded with the model. An index of -1 is raised to 0, and one past the end leaves the
    // model as it came.
    if (const auto* colors = ColorsOf(ColorKey()); colors && selectedColorIndex < std::ssize(*colors))
      CharacterLoader::UpdateModelColors(*model, (*colors)[std::max(0, selectedColorIndex)]);
  } else if (model) {
    // The model came, but there is no definition or camera to stage it with.
    model->Destroy();
  }
  loadingCharacter = false;
  if (Initialized) SetInteractable(true);
}

// The dummy is optional. If a step fails, its references stay empty, and the code that uses them
// tests for that.
Routine DescriptionScreen::LoadDummyModel() {
  Answer<std::shared_ptr<CharacterDefinition>> definitionAnswer;
  CharacterLoader::LoadDefinition(DUMMY_ID, CharacterLoader::DefinitionType::BattleDef, definitionAnswer);
  const std::shared_ptr<CharacterDefinition> definition = co_await definitionAnswer;
  if (!definition) co_return;

  Answer<Node*> modelAnswer;
  CharacterLoader::LoadModelWithAnimator(DUMMY_ID, CharacterLoader::AnimType::Battle, modelAnswer, "", 0);
  Node* model = co_await modelAnswer;
  if (!model) co_return;
  // The screen may have begun to close while the model was loading.
  if (isClosing || !descCamera) {
    model->Destroy();
    Resources::UnloadUnusedAssets();
    co_return;
  }

  auto& controller = BattleManager::instance()->BuildCharacter(StageParameters(false, DUMMY_ID), definition,
                                                               *model, true, 0, false);
  // The opposite turn to the character's 90, so that the two face each other.
  PutBeforeCamera(controller, *descCamera, -90);
  controller.SetVisibility(false);
  BattleManager::instance()->Player2BattleController = controller;
  loadedDummyController = controller;
  loadedDummyModel = *model;
  if (auto* events = model->GetInChildren<AnimationStateEventController>()) {
    loadedDummyAnimStateEventController = *events;
    // Its animation events stay off until the super move starts, when the enter handler switches
    // them on.
    events->SetEnabled(false);
  }
}

// Finds how far away the model must stand to fill the anchor's rectangle. The preset distance is
// set first and remains if neither fit is asked for, or if there is no camera or no mesh with
// "_body" in its name.
void DescriptionScreen::ConfigureDistanceFromCamera(Node* model) {
  configuredDistanceFromCamera = characterDistanceFromCamera;
  if (!fitSizeByHeight && !fitSizeByWidth) return;
  const SkinnedMeshRenderer* body = nullptr;
  if (model) {
    for (auto* mesh : model->GetAllInChildren<SkinnedMeshRenderer>()) {
      if (mesh->GetNode().Name().find("_body") != std::string::npos) {
        body = mesh;
        break;
      }
    }
  }
  if (!body || !descModelCamera) {
    Log::Error("No Skinned mesh renderer found in {}. Using default configured distance",
               model ? model->Name() : "");
    return;
  }
  // The definition's box is preferred. Otherwise the mesh bounds are enlarged by half, so a height
  // of 2 counts as 3.
  const Vec2 size = configuredCharacterDef ? configuredCharacterDef->boundingBoxSize
                                           : Vec2(body->LocalBounds().Size()) * 1.5f;
  const Vec2 anchor = RectOf(*characterAnchor).Size();
  const Vec2 screen = RectOf(GetNode()).Size();
  const float fov = descModelCamera->FieldOfView;
  const float aspect =
      static_cast<float>(Display::Width()) / static_cast<float>(std::max(1, Display::Height()));
  constexpr float DEGREES = std::numbers::pi_v<float> / 180;
  // The lowest value keeps a fit that is not asked for from winning the max below. At least one is
  // computed, as the early return has ruled out neither.
  float byWidth = std::numeric_limits<float>::lowest();
  float byHeight = std::numeric_limits<float>::lowest();
  if (fitSizeByWidth)
    byWidth =
        (size.x / (anchor.x / screen.x)) * 0.5f / std::tan(fov * fitFovAdjust * aspect * DEGREES * 0.5f);
  // Dividing by the anchor's share of the screen gives the height that the whole view must span;
  // half of that over the tangent of half the angle is the distance. A size of 2 in an anchor half
  // as high as the screen needs 4 units. With a field of view of 60 and an adjustment of 1, that
  // is 2 / tan(30°), about 3.46.
  if (fitSizeByHeight)
    byHeight = (size.y / (anchor.y / screen.y)) * 0.5f / std::tan(fov * DEGREES * fitFovAdjust * 0.5f);
  // The larger distance makes the model fit in both directions.
  configuredDistanceFromCamera = std::max(byWidth, byHeight);
}

void DescriptionScreen::PlaceModels() {
  // The overlay cameras are renumbered whenever one of them goes: the models stay right above this screen.
  if (descModelCamera && descCamera) descModelCamera->Depth = descCamera->Depth + MODEL_CAMERA_DEPTH_OFFSET;
  if (!loadedCharacterController || !descCamera) return;
  Node& character = loadedCharacterController->GetNode();
  const Vec3 point = descCamera->WorldToScreenPoint(characterAnchor->Position());
  // Keeps the anchor's place on the screen but swaps its depth for the configured distance. Moving
  // the anchor, as a skill preview does, therefore moves the character with it.
  character.SetPosition(descCamera->ScreenToWorldPoint({point.x, point.y, configuredDistanceFromCamera}));
  const Node* parent = characterAnchor->Parent();
  // The parent's angles are added so that the model turns along with the layout around the anchor.
  character.SetLocalEuler(Vec3(0, 90, 0) + (parent ? parent->LocalEuler() : Vec3(0)));
  if (loadedDummyController)
    loadedDummyController->GetNode().SetPosition(character.Position() + Vec3(DUMMY_OFFSET, 0, 0));
}

void DescriptionScreen::PlayCardSkill(const SkillFrame* card) {
  if (Busy() || !card || !card->ConfiguredSkill()) return;
  TryPlayCharacterAnimation(CharacterAnimTypeExtension::Parse(card->ConfiguredSkill()->AnimType));
}

void DescriptionScreen::Exposed_PlaySkill(int activeSkillFrameIndex) {
  // An index outside the list is ignored, as is an empty frame or one without a skill in
  // PlayCardSkill.
  if (activeSkillFrameIndex >= 0 && activeSkillFrameIndex < std::ssize(activeSkillFrames))
    PlayCardSkill(activeSkillFrames[activeSkillFrameIndex]);
}

void DescriptionScreen::Exposed_PlayInventorySkill(int inventorySkillFrameIndex) {
  if (inventorySkillFrameIndex >= 0 && inventorySkillFrameIndex < std::ssize(inventorySkillFrames))
    PlayCardSkill(inventorySkillFrames[inventorySkillFrameIndex]);
}

void DescriptionScreen::Exposed_PlayPeekSkill() {
  PlayCardSkill(peekSkillFrame);
}

void DescriptionScreen::Exposed_PlaySupport() {
  TryPlayCharacterAnimation(CharacterAnimType::Support);
}

void DescriptionScreen::Exposed_PlaySuper() {
  TryPlayCharacterAnimation(CharacterAnimType::Super_1);
}

// Returns false and changes nothing unless the character stands in one of its idle states, so a
// move cannot cut off another.
bool DescriptionScreen::TryPlayCharacterAnimation(CharacterAnimType type) {
  if (Busy() || !loadedCharacterController || !loadedCharacterController->StateMachine) return false;
  const auto state = loadedCharacterController->StateMachine->CurrentState();
  if (!state.IsName("Idle") && !state.IsName("Idle_2") && !state.IsName("Idle_3")) return false;
  if (configuredCharacterDef) {
    for (const auto& entry : configuredCharacterDef->skillPreviewOffsets) {
      if (entry.AnimType != type) continue;
      // The first entry for this move shifts the anchor to make room for it. The exit handler puts
      // it back to zero.
      RectOf(*characterAnchor).SetAnchoredPosition(entry.Offset);
      break;
    }
  }
  loadedCharacterController->PlayAnimation(type);
  SetAnimatingCharacter(true);
  return true;
}

// The flag is set before the listeners are told, so one that asks AnimatingCharacter() at the
// start of a move already gets true.
void DescriptionScreen::SetAnimatingCharacter(bool isAnimating) {
  SetStatusHudInteractability(!isAnimating);
  animatingCharacter = isAnimating;
  onCharacterAnimating(isAnimating);
}

bool DescriptionScreen::AnimatingCharacter() const {
  // The flag covers the time from the request until the controller's state follows; the state
  // below covers moves that were not started here.
  if (animatingCharacter) return true;
  if (!loadedCharacterController) return false;
  return !IsResting(loadedCharacterController->CurrentAnimationState);
}

void DescriptionScreen::OnPlayerCharacterAnimationStateEnter(CharacterAnimType type) {
  if (type != CharacterAnimType::Super_1) return;
  if (CinematicBlocker) {
    CinematicBlocker->SetActive(true);
    AudioManager::instance()->PlayOneShot(SUPER_SOUND);
  }
  // The dummy is needed only as the target of the super move, and the exit from Super_1 hides it
  // again.
  if (loadedDummyController) loadedDummyController->SetVisibleAfterFrames(true, 1);
  if (loadedDummyAnimStateEventController) loadedDummyAnimStateEventController->SetEnabled(true);
}

void DescriptionScreen::OnPlayerCharacterAnimationStateExit(CharacterAnimType type) {
  using enum CharacterAnimType;
  switch (type) {
    case Support:
    case Skill_1:
    case Skill_2:
    case Skill_3:
    case Skill_4:
    case Skill_5:
    // These exits end a preview. A move started by TryPlayCharacterAnimation has to reach one of
    // them, or the status bar stays locked and the character counts as busy. The super move ends
    // with its outro, not with Super_1.
    case Super_1_Outro:
      RectOf(*characterAnchor).SetAnchoredPosition(Vec2(0));
      SetAnimatingCharacter(false);
      break;
    case Super_1:
      // Undoes what the enter handler did for the dummy and the blocker. The preview itself goes
      // on until the outro is over.
      if (loadedDummyAnimStateEventController) loadedDummyAnimStateEventController->SetEnabled(false);
      if (loadedDummyController) loadedDummyController->SetVisibility(false);
      if (CinematicBlocker) CinematicBlocker->SetActive(false);
      break;
    default:
      break;
  }
}

void DescriptionScreen::PlayFadeEffect() {
  if (!LevelUpClosingEffectPrefab || !descCamera) return;
  Node& effect = Instantiate(*LevelUpClosingEffectPrefab, &GetNode());
  effect.SetActive(true);
  // Placed along the world's z axis from the camera, whichever way the camera is turned.
  effect.SetPosition(descCamera->GetNode().Position() + Vec3(0, 0, 1) * LEVEL_UP_EFFECT_DISTANCE);
}

}  // namespace tarvo
