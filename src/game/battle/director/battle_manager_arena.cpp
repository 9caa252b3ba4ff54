/*
 * Loads the arena and draws it into an off-screen texture that is announced through
 * onArenaTextureReady. InitArenaRendering makes the texture, LoadArenaRoutine brings in the scene
 * and its camera, and RenderArena then fills the picture in the render phase until
 * StopArenaRendering lets go of both. The character light and the super backdrop are borrowed and
 * given back here too: each remembers what it changed, so that the arena can be restored.
 * InitArenaRendering has to run before the load ends, or the camera is started without a texture
 * and nothing is drawn.
 */
#include "engine/os/display.h"
#include "engine/render/camera.h"
#include "engine/render/render_texture.h"
#include "engine/scene/scene.h"
#include "game/backend/analytics/tarvo_event.h"
#include "game/battle/camera/arena_camera_reference.h"
#include "game/battle/camera/camera_manager.h"
#include "game/battle/character/battle_character_controller.h"
#include "game/battle/cinematics/cinematic_underlay_screen.h"
#include "game/battle/cinematics/super_bkgd_manager.h"
#include "game/battle/director/battle_manager.h"
#include "game/battle/hud/battle_hud.h"
#include "game/battle/rendering/character_ambient.h"
#include "game/content/quality/quality_manager.h"
#include "game/shell/screens/scene_loader.h"
#include "game/shell/transitions/overlay_screen_background.h"

namespace tarvo {
namespace {

constexpr std::string_view ARENA_CAMERA_TEMPLATE = "battle/arena_camera";
constexpr std::string_view SUPER_BACKGROUND_TEMPLATE = "battle/super_background";
// The picture's width over the screen's, from which smoothing is left out. On a screen 1920 wide,
// a picture of 2879 is still smoothed and one of 2880 is not.
constexpr float SMOOTHING_REDUCTION = 1.5f;

// The defaults are static because the result is a reference that must outlive the call.
const QualityModel& Quality() {
  static const QualityModel DEFAULTS;
  const QualityModel* chosen = QualityManager::ActiveQuality();
  return chosen ? *chosen : DEFAULTS;
}

}  // namespace

void BattleManager::InitArenaRendering(Vec2 imageSize, Camera* opponentBoardCamera) {
  opponentBoardcamera = opponentBoardCamera;
  activeSupportCharactersLayer1 = activeSupportCharactersLayer2 = 0;
  // The product is cut to whole pixels and held to at least one each way: 801 x 333 at a
  // multiplier of 0.5 gives 400 x 166, and an image without size gives 1 x 1.
  const IVec2 size = glm::max(IVec2(imageSize * Quality().GameplayRenderTextureMultiplier), IVec2(1));
  arenaRenderTexture =
      std::make_shared<RenderTexture>(size.x, size.y, OverlayScreenBackground::GetRenderTextureFormat());
}

void BattleManager::StopArenaRendering() {
  if (arenaCamera) arenaCamera->TargetTexture = nullptr;
  arenaCamera = nullptr;
  arenaRenderTexture = nullptr;
}

// Needs the parameters from SetupBattleParameters and a callback that is not empty, for the
// wrapper calls it unchecked. LoadArena itself accepts an empty handler.
void BattleManager::SetupArena(LoadCompletedCallback callback) {
  battleResultData.reset();
  battleRewardData.clear();
  LoadArena(*battleParameters, [callback](const std::string&) { callback(); });
}

void BattleManager::LoadArena(const BattleParameters& parameters, ArenaLoadedHandler callback) {
  BattleMode = parameters.BattleMode;
  Arena = parameters.Arena;
  StartRoutine(LoadArenaRoutine(std::move(callback)));
}

// The arena's root is looked up by name, so the scene must be loaded first. The callback and
// onArenaLoaded run once the camera and light are known, but before the texture is announced. The
// animation test bed uses its own camera and skips the texture altogether.
Routine BattleManager::LoadArenaRoutine(ArenaLoadedHandler callback) {
  TarvoEvent::instance()->TagScreen(Arena);
  co_await SceneLoader::instance()->TryLoadArena(Arena, /*asMenu=*/false, /*active=*/true);
  arenaGeometryRoot = GetArenaObject();
  InitializeSuperBackground(Vec3(0));

  const bool isTestBed = BattleMode == tarvo::BattleMode::AnimationTest;
  if (isTestBed) {
    CameraManager::instance()->SetupAnimTestBedCamera();
  } else {
    CreateArenaCamera();
  }
  RegisterCharacterDirectionalLight();
  if (callback) callback(Arena);
  onArenaLoaded(Arena);
  if (!isTestBed) StartArenaRendering();
}

Node* BattleManager::GetArenaObject() const {
  // Inactive nodes count, because EnableSuperBackground switches the arena's root off.
  return Scene::Find(Arena, Search::IncludeInactive);
}

// Only forgets, without showing the arena again. A later DisableSuperBackground does nothing, as
// no look matches a null pointer.
void BattleManager::ClearSceneReferences() {
  arenaGeometryRoot = nullptr;
  currentSuperBackgroundData = nullptr;
}

void BattleManager::CreateArenaCamera() {
  auto& reference = Instantiate<ArenaCameraReference>(ARENA_CAMERA_TEMPLATE);
  arenaCamera = reference.MainCam();
  CameraManager::instance()->AddMainCamera(*arenaCamera);
  reference.GetNode().Destroy();
}

void BattleManager::StartArenaRendering() {
  if (!arenaCamera) return;
  // Switched off as a camera of the scene; DrawArena calls Render on it by hand, which lets
  // RenderArena choose the frames.
  arenaCamera->GetNode().SetActive(false);
  arenaCamera->SetEnabled(false);
  arenaCamera->TargetTexture = arenaRenderTexture;
  // A picture that is shown much reduced has smooth edges already, and multisampling it is dear.
  arenaCamera->SmoothEdges =
      arenaRenderTexture && arenaRenderTexture->Size().x < SMOOTHING_REDUCTION * Display::Size().x;
  onArenaTextureReady(arenaRenderTexture);
}

/// Runs just before the screen is drawn, so that both pictures show this very frame.
void BattleManager::RenderArena() {
  if (!arenaCamera || !arenaCamera->TargetTexture) return;
  // When taking turns, frame 10 draws the arena and frame 11 the opponent's board, so each picture
  // is renewed every second frame. Otherwise both are drawn in every frame. SkipArenaFrames stops
  // the arena and gives the board every frame.
  const bool takeTurns = Quality().EnableOffsetRendering && !SkipArenaFrames;
  const bool isArenasTurn = Time::FrameCount() % 2 == 0;
  if (!SkipArenaFrames && (!takeTurns || isArenasTurn)) DrawArena();
  if (opponentBoardcamera && (!takeTurns || !isArenasTurn)) opponentBoardcamera->Render();
}

void BattleManager::DrawArena() {
  // Behind a super's own view the last picture will do, and saves drawing the super twice.
  for (const auto& fighter : {Player1BattleController, Player2BattleController}) {
    if (fighter && fighter->CinematicUnderlay && fighter->CinematicUnderlay->GetNode().IsActiveSelf()) return;
  }

  const int supportLayers[] = {Layers::Named("SupportCharacter_1"), Layers::Named("SupportCharacter_2")};
  Camera& camera = *arenaCamera;
  const LayerSet mask = camera.CullingMask;
  const CameraClearFlags clearFlags = camera.ClearFlags;

  camera.ClearFlags = CameraClearFlags::SolidColor;
  for (const int layer : supportLayers)
    camera.CullingMask.Remove(layer);
  camera.Render();

  // A pass of their own puts the supports in front of everything, and is paid for only while one is on stage.
  camera.ClearFlags = CameraClearFlags::Depth;
  for (const auto& [layer, active] : {std::pair(supportLayers[0], activeSupportCharactersLayer1),
                                      std::pair(supportLayers[1], activeSupportCharactersLayer2)}) {
    if (active < 1) continue;
    camera.CullingMask = Layers::Mask(layer);
    camera.Render();
  }
  // Without this, the next frame would start from a lone support layer, remove it for the main
  // pass and draw no arena.
  camera.CullingMask = mask;
  camera.ClearFlags = clearFlags;
}

// A count and not a flag: when one of two supports leaves, it falls from 2 to 1 and the layer is
// still drawn. Each true therefore needs one matching false.
void BattleManager::OnSupportCharacterLayer1ActiveChange(bool state) {
  activeSupportCharactersLayer1 += state ? 1 : -1;
}

void BattleManager::OnSupportCharacterLayer2ActiveChange(bool state) {
  activeSupportCharactersLayer2 += state ? 1 : -1;
}

void BattleManager::ShakeGame(Vec3 shakePosition, float /*fov*/) {
  CameraManager::instance()->UpdateOffset(shakePosition);
  // The camera takes the shake as it is; with the default multiplier of 300, a shake of 0.01 moves
  // the background by 3.
  if (Hud) Hud->BackgroundOffset(shakePosition * ShakeMultiplier);
}

// Has to run before any reparenting, since the parent and pose found here are what
// ResetCharacterDirectionalLight returns to.
void BattleManager::RegisterCharacterDirectionalLight() {
  const auto* ambient = Scene::FindComponent<CharacterAmbient>();
  if (!ambient) return;
  CharacterDirectionalLight = ambient->GetNode();
  characterDirLightParent = CharacterDirectionalLight->Parent();
  characterDirLightStartPos = CharacterDirectionalLight->Position();
  characterDirLightStartRot = CharacterDirectionalLight->Euler();
}

void BattleManager::ReparentCharacterDirectionalLight(Node& parent) {
  if (!CharacterDirectionalLight) return;
  CharacterDirectionalLight->SetParent(&parent);
  CharacterDirectionalLight->ResetLocalTransform();
}

void BattleManager::ResetCharacterDirectionalLight() {
  if (!CharacterDirectionalLight) return;
  // The parent is set first, so that the pose written afterwards is the one that stays.
  CharacterDirectionalLight->SetParent(characterDirLightParent);
  CharacterDirectionalLight->SetPosition(characterDirLightStartPos);
  CharacterDirectionalLight->SetEuler(characterDirLightStartRot);
}

void BattleManager::InitializeSuperBackground(Vec3 offset) {
  if (!SuperBackground) SuperBackground = Instantiate<SuperBkgdManager>(SUPER_BACKGROUND_TEMPLATE);
  Node& backdrop = SuperBackground->GetNode();
  backdrop.ResetLocalTransform();
  backdrop.SetLocalPosition(offset);
  backdrop.SetActive(false);
}

// A second look may replace the first without a disable between them. After enabling A and then B,
// disabling A is ignored, and disabling B brings the arena back.
void BattleManager::EnableSuperBackground(const SuperBackgroundData& data) {
  if (!SuperBackground) return;
  SuperBackground->GetNode().SetActive(true);
  SuperBackground->Enable(data);
  currentSuperBackgroundData = &data;
  if (arenaGeometryRoot) arenaGeometryRoot->SetActive(false);
}

void BattleManager::DisableSuperBackground(const SuperBackgroundData& data) {
  if (&data != currentSuperBackgroundData) return;
  if (SuperBackground) SuperBackground->GetNode().SetActive(false);
  if (arenaGeometryRoot) arenaGeometryRoot->SetActive(true);
  currentSuperBackgroundData = nullptr;
}

}  // namespace tarvo
