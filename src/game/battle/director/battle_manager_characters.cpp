/*
 * Loads both sides' characters, builds a node tree on the stage for each and answers questions
 * about who stands where. SetupCharacters starts the loads and waits; a loaded character goes from
 * LoadCharacter to BuildCharacter, which places the model and then either registers a support or
 * adds a main character's cinematic underlay and camera. The results land in the two main
 * controller handles and the two support arrays, which the lookup methods read. cleanupCount ties
 * the asynchronous steps to one battle: a load that finishes after the count has changed is
 * discarded.
 */
#include "base/log.h"
#include "engine/anim/animator.h"
#include "game/battle/camera/camera_manager.h"
#include "game/battle/camera/drive_camera_from_transforms.h"
#include "game/battle/character/battle_character_controller.h"
#include "game/battle/character/character_definition.h"
#include "game/battle/character/character_loader.h"
#include "game/battle/cinematics/cinematic_underlay_screen.h"
#include "game/battle/definitions/puzzle_definition.h"
#include "game/battle/director/battle_manager.h"
#include "game/battle/rendering/character_shadow.h"
#include "game/battle/rendering/mirror_animation.h"
#include "game/shell/screens/ui_manager.h"
#include "game/shell/utils/transform_extensions.h"

namespace tarvo {
namespace {

using tarvocore::SkillID;

constexpr std::string_view SHADOW_TEMPLATE = "CharacterShadow";
// The layers the cinematic camera draws. The support layers from StageLayer are absent, so support
// characters do not appear in it.
constexpr std::string_view CINEMATIC_LAYERS[] = {"Characters", "Cinematic",     "Default",
                                                 "StaticGeo",  "TransparentFX", "Water"};

int PlayerNumber(const BattleCharacterController& controller) {
  return controller.PlayerSideLeft ? 1 : 2;
}

// The main characters of both sides share one layer. Supports are split by index and not by side,
// so both players' first supports share a layer too.
int StageLayer(bool isMain, int supportIndex) {
  if (isMain) return Layers::Named("Characters");
  return Layers::Named(supportIndex == 0 ? "SupportCharacter_1" : "SupportCharacter_2");
}

void AddShadow(Node& parent, Node& model) {
  const Node* original = Templates::Find(SHADOW_TEMPLATE);
  // A missing template costs the shadow alone; the character is still built.
  if (!original) return;
  Node& shadow = Instantiate(*original, &parent);
  shadow.ResetLocalTransform();
  shadow.Get<CharacterShadow>()->Init(model, /*localMode=*/false, /*localScale=*/1);
}

}  // namespace

// Starts the loads, waits until they have reported back, then sets up effects. A missing main
// character fails the setup, whereas a missing support just leaves its slot empty.
Routine BattleManager::SetupCharacters() {
  // One of the CharacterCount slots is the main character, so a count of 3 would give two support
  // slots.
  DebugInitializeSupportCharacterArray(BattleParameters::CharacterCount - 1);
  const auto parameters = battleParameters;
  // Shared, because load callbacks can still hold the counter after this routine has ended early.
  const auto pendingLoads = std::make_shared<int>(0);
  const auto load = [&](const std::optional<BattleCharacterParameters>& character, int slot) {
    if (!character || character->CharacterId.empty()) return;
    ++*pendingLoads;
    // Slot 0 is the main character, slot 1 becomes support index 0 and so on. The max keeps the
    // main character's unused index at 0 instead of -1.
    LoadCharacter(*character, slot == 0, std::max(slot - 1, 0), [pendingLoads](Node*) { --*pendingLoads; });
  };
  for (const int side : {0, 1})
    load(parameters->CharactersOf(side)[0], 0);
  for (const int side : {0, 1}) {
    for (int slot = 1; slot < BattleParameters::CharacterCount; ++slot) {
      load(parameters->CharactersOf(side)[slot], slot);
    }
  }

  const int battle = cleanupCount;
  // Loads of an abandoned battle do not call back, so the counter alone could keep this waiting
  // for good; the change in cleanupCount is what ends the wait then.
  co_await Until([&] { return *pendingLoads == 0 || battle != cleanupCount; });
  if (battle != cleanupCount) co_return;
  if (!Player1BattleController || !Player2BattleController)
    co_return FailSetup("a main character is missing");
  SetupCharacterEffects();
  IsCharactersLoaded = true;
}

// Loads the definition, then the model, then builds the character. The callback gets the model, or
// null after a failed load, and is not called at all if the battle was cleaned up meanwhile. The
// lambdas capture characterParams by value, so the caller's object may end before the loads do.
void BattleManager::LoadCharacter(const BattleCharacterParameters& characterParams, bool isMain,
                                  int supportIndex, std::function<void(Node* model)> callback) {
  // The handle covers a manager that is gone, the count a manager that has moved on to another
  // battle. Both are tested again after each load.
  const auto isWanted = [self = Handle<BattleManager>(this), battle = cleanupCount] {
    return self && self->cleanupCount == battle;
  };
  const auto giveUp = [callback, id = characterParams.CharacterId] {
    Log::Warning("The character {} could not be loaded", id);
    if (callback) callback(nullptr);
  };
  const auto onDefinition = [=, this](std::shared_ptr<CharacterDefinition> definition) {
    if (!isWanted()) return;
    if (!definition) return giveUp();
    const auto onModel = [=, this](Node* model) {
      // An unwanted model has not been placed on the stage yet, so it is destroyed here rather
      // than left behind.
      if (!isWanted()) return model ? model->Destroy() : void();
      if (!model) return giveUp();
      BuildCharacter(characterParams, definition, *model, isMain, supportIndex, /*skipUnderlayLoad=*/false);
      if (callback) callback(model);
    };
    CharacterLoader::LoadModelWithAnimator(
        characterParams.CharacterId,
        isMain ? CharacterLoader::AnimType::Battle : CharacterLoader::AnimType::Support, onModel,
        characterParams.SkinId, characterParams.ColorIndex, /*mirrored=*/!characterParams.IsPlayer1);
  };
  CharacterLoader::LoadDefinition(characterParams.CharacterId, CharacterLoader::DefinitionType::BattleDef,
                                  onDefinition);
}

// Replacing a main character tears the old one down first, cinematic parts included, while its
// controller can still be reached. Supports return early and get neither underlay nor camera.
BattleCharacterController& BattleManager::BuildCharacter(const BattleCharacterParameters& characterParams,
                                                         std::shared_ptr<CharacterDefinition> characterDef,
                                                         Node& model, bool isMain, int supportIndex,
                                                         bool skipUnderlayLoad) {
  auto& mainCharacter = characterParams.IsPlayer1 ? Player1BattleController : Player2BattleController;
  if (isMain && mainCharacter) {
    ResetCharacterDirectionalLight();  // It may hang below the character.
    CleanupCinematicElements(mainCharacter);
    mainCharacter->GetNode().Destroy();
  }

  auto& controller =
      PlaceOnStage(characterParams, std::move(characterDef), model, StageLayer(isMain, supportIndex));
  if (!isMain) {
    RegisterSupport(controller, characterParams, supportIndex);
    return controller;
  }
  controller.SetSuperTransitions(characterParams);
  for (const auto& [slot, skill] : characterParams.Skills)
    controller.SetAnimTypeForSkill(slot, skill.AnimType);
  if (BattleMode != tarvo::BattleMode::AnimationTest && !skipUnderlayLoad) LoadCinematicUnderlay(controller);
  CreateCinematicCamera(controller, model);
  mainCharacter = controller;
  return controller;
}

// Builds the chain Player, tweak, jitterer, vfx_root, model. The stage pose sits on the root and
// the definition's offset on tweak, so moving jitterer shifts model and shadow without disturbing
// either.
BattleCharacterController& BattleManager::PlaceOnStage(const BattleCharacterParameters& characterParams,
                                                       std::shared_ptr<CharacterDefinition> characterDef,
                                                       Node& model, int layer) {
  const auto& puzzle = *PuzzleDefinition::Instance();
  const auto& pose = characterParams.IsPlayer1 ? puzzle.Player1Position : puzzle.Player2Position;
  Node& root = Node::Create("Player");
  root.SetLayer(layer);
  root.SetPosition(pose.StartPosition);
  root.SetEuler(pose.StartRotation);
  root.SetLocalScale(pose.StartScale);

  Node& tweak = root.CreateChild("tweak");
  // Has to be read here, because characterDef is moved into the controller further down and must
  // not be used after that.
  tweak.SetLocalPosition(characterDef->tweakOffset);
  Node& jitterer = tweak.CreateChild("jitterer");
  model.SetLayerRecursively(layer);
  model.SetParent(&jitterer.CreateChild("vfx_root"));
  // Clears any offset the model kept from loading, so that it sits exactly on vfx_root.
  model.ResetLocalTransform();

  auto& controller = root.Add<BattleCharacterController>();
  controller.PlayerSideLeft = characterParams.IsPlayer1;
  controller.Definition = std::move(characterDef);
  controller.Jitterer = jitterer;
  controller.SetHealth(characterParams.MaxHealth, characterParams.StartingHealth);
  // The same condition as the mirrored flag that LoadCharacter passes to the loader.
  if (!characterParams.IsPlayer1) model.Add<MirrorAnimation>();
  controller.SetShaderParamsOnLoad();
  if (characterParams.UseShadow) AddShadow(jitterer, model);
  // Without an Animator the controller's StateMachine is left unset.
  if (auto* animator = model.Get<Animator>()) {
    controller.StateMachine = animator;
    animator->SetBool("Player1", characterParams.IsPlayer1);
  }
  // This signal keeps the attack queues moving: main and support characters alike report the end
  // of an animation through it.
  controller.OnAnimationStateExit.Subscribe(this, &BattleManager::OnCharacterExitSkillAnimation);
  return controller;
}

// Fills one support slot and grows the array if needed. Index 1 arriving in an empty array resizes
// it to 2 and leaves index 0 empty, so readers must expect gaps.
void BattleManager::RegisterSupport(BattleCharacterController& controller,
                                    const BattleCharacterParameters& characterParams, int supportIndex) {
  Supports& supports = characterParams.IsPlayer1 ? Player1SupportControllers : Player2SupportControllers;
  if (std::ssize(supports) <= supportIndex) supports.resize(supportIndex + 1);
  supports[supportIndex] = controller;
  if (characterParams.SupportSkill) {
    controller.SetAnimTypeForSkill(supportIndex == 0 ? SkillID::SkillSupportA : SkillID::SkillSupportB,
                                   characterParams.SupportSkill->AnimType);
  }
  controller.GetNode().SetName(
      fmt::format("Player{}SupportCharacter{}", PlayerNumber(controller), supportIndex + 1));
  // Subscribed before SetActive(false), so a change raised by that call is heard as well.
  controller.OnActiveChanged.Subscribe(this, supportIndex == 0
                                                 ? &BattleManager::OnSupportCharacterLayer1ActiveChange
                                                 : &BattleManager::OnSupportCharacterLayer2ActiveChange);
  // ProcessSupportQueues reads an inactive node as ready for its next move, and DoAttack switches
  // it on.
  controller.GetNode().SetActive(false);
}

// The screen may open after its character is gone; the handle is then empty and the screen exits.
// Otherwise the controller keeps it, inactive at first.
void BattleManager::LoadCinematicUnderlay(BattleCharacterController& controller) {
  const auto onSetUp = [owner = Handle<BattleCharacterController>(controller)](TarvoScreen& screen) {
    if (!owner) return screen.Exit();
    // Casting to a reference throws std::bad_cast if the screen is of another type.
    owner->CinematicUnderlay = dynamic_cast<CinematicUnderlayScreen&>(screen);
    owner->CinematicUnderlay->SetActive(false);
  };
  UIManager::instance()->ShowScreen(fmt::format("battle/cinematic_underlay_p{}", PlayerNumber(controller)),
                                    {}, onSetUp);
}

void BattleManager::CreateCinematicCamera(BattleCharacterController& controller, Node& model) {
  const auto& settings = PuzzleDefinition::Instance()->CinematicCameraSettings;
  Camera& camera =
      CameraManager::instance()->CreateOverlayCamera(fmt::format("Player{}Camera", PlayerNumber(controller)));
  camera.ClearFlags = CameraClearFlags::SolidColor;
  camera.BackgroundColor = Color::Black();
  camera.NearPlane = settings.NearPlane;
  camera.FarPlane = settings.FarPlane;
  camera.Viewport = settings.Rect;
  // Starts from an empty mask, so the camera draws the listed layers and nothing else.
  camera.CullingMask = LayerMask(0);
  for (const auto layer : CINEMATIC_LAYERS)
    camera.CullingMask.Add(Layers::Named(layer));
  camera.GetNode().SetParent(&controller.GetNode());
  camera.SetEnabled(false);
  controller.CinematicCamera = camera;

  // Two nodes of the model steer the camera: one named camera gives its transform and misc_1 its
  // field of view. The controller keeps both as well.
  auto& driver = camera.GetNode().Add<DriveCameraFromTransforms>();
  driver.TransformDriver = controller.CameraTransDriver =
      TransformExtensions::FindInHierarchy(model, "camera");
  driver.FieldOfViewDriver = controller.CameraFieldOfViewDriver =
      TransformExtensions::FindInHierarchy(model, "misc_1");

  // The pivot hangs below the camera, which hangs below the character. Anything parented to it is
  // destroyed with the character unless it is moved away first.
  Node& lightPivot = camera.GetNode().CreateChild("Light Pivot");
  lightPivot.SetPosition(characterDirLightStartPos);
  lightPivot.SetEuler(characterDirLightStartRot);
  controller.CharacterLightPivot = lightPivot;
}

// Each side gets its own loadout first and the opponent's second. Nothing is set up unless both
// main characters exist.
void BattleManager::SetupCharacterEffects() {
  if (!Player1BattleController || !Player2BattleController || !battleParameters) return;
  for (const int side : {0, 1}) {
    GetBattleController(side)->InitializeStateEffectsController(battleParameters->LoadoutOf(side),
                                                                battleParameters->LoadoutOf(1 - side));
  }
}

// Accepts null. The underlay handle is emptied before the screen exits, so a second call does not
// exit it again.
void BattleManager::CleanupCinematicElements(BattleCharacterController* controller) {
  if (!controller) return;
  if (const auto underlay = std::exchange(controller->CinematicUnderlay, nullptr)) {
    underlay->SetActive(true);
    underlay->Exit();
  }
  if (const auto cameras = CameraManager::instance())
    cameras->DeleteOverlayCamera(controller->CinematicCamera);
}

void BattleManager::CleanupAllCinematicElements() {
  CleanupCinematicElements(Player2BattleController);
  CleanupCinematicElements(Player1BattleController);
}

// Leaves underlays and overlay cameras alone. CleanupAllCinematicElements reaches those through
// the controllers, so it has to run before the handles are cleared here.
void BattleManager::DestroyCharacters() {
  for (auto* character : MainCharacters())
    character->GetNode().Destroy();
  for (auto* character : SupportCharacters())
    character->GetNode().Destroy();
  Player1BattleController = Player2BattleController = nullptr;
  DebugInitializeSupportCharacterArray(0);
}

// Replaces both arrays with count empty slots. The old handles are dropped without destroying
// their nodes, which is why DestroyCharacters destroys those first.
void BattleManager::DebugInitializeSupportCharacterArray(int count) {
  Player1SupportControllers = Player2SupportControllers = Supports(count);
}

// An index other than 0 or 1 gives null, which lets GetMainCharacter pass on the -1 that SideOf
// returns for an unknown controller.
BattleCharacterController* BattleManager::GetBattleController(int playerIndex) const {
  if (playerIndex == 0) return Player1BattleController;
  return playerIndex == 1 ? Player2BattleController.Get() : nullptr;
}

// Missing characters are left out, so a position in the result is not a side: with player 1
// missing, element 0 is player 2.
std::vector<BattleCharacterController*> BattleManager::MainCharacters() const {
  std::vector<BattleCharacterController*> characters{Player1BattleController, Player2BattleController};
  std::erase(characters, nullptr);
  return characters;
}

std::vector<BattleCharacterController*> BattleManager::SupportCharacters() const {
  std::vector<BattleCharacterController*> characters(Player1SupportControllers.begin(),
                                                     Player1SupportControllers.end());
  characters.insert(characters.end(), Player2SupportControllers.begin(), Player2SupportControllers.end());
  std::erase(characters, nullptr);
  return characters;
}

// A support counts towards its player's side just like the main character. Null and unknown
// controllers give -1.
int BattleManager::SideOf(const BattleCharacterController* controller) const {
  if (!controller) return -1;
  const auto isAmong = [controller](const Supports& supports) {
    return std::ranges::count(supports, controller, &Handle<BattleCharacterController>::Get) > 0;
  };
  if (controller == Player1BattleController || isAmong(Player1SupportControllers)) return 0;
  if (controller == Player2BattleController || isAmong(Player2SupportControllers)) return 1;
  return -1;
}

BattleCharacterController* BattleManager::GetMainCharacter(
    const BattleCharacterController* controller) const {
  return GetBattleController(SideOf(controller));
}

BattleCharacterController* BattleManager::GetOtherCharacter(
    const BattleCharacterController* controller) const {
  const int side = SideOf(controller);
  // Tested before the flip, since 1 - side would turn -1 into 2.
  return side < 0 ? nullptr : GetBattleController(1 - side);
}

// Keyed by definition id, and emplace keeps the first entry. If both players bring the same main
// character, player 1's node is the one returned.
std::map<std::string, Node*> BattleManager::GetCharacterObjects() const {
  std::map<std::string, Node*> objects;
  for (const auto& group : {MainCharacters(), SupportCharacters()}) {
    for (const auto* character : group)
      objects.emplace(character->Definition->id, &character->GetNode());
  }
  return objects;
}

void BattleManager::PlayCharacterAnimation(bool self, CharacterAnimType animType) {
  if (auto* character = GetBattleController(self ? 0 : 1)) character->PlayAnimation(animType);
}

}  // namespace tarvo
