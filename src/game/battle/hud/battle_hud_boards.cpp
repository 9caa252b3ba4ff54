/*
 * Handles the two boards, the minimap of the opponent's board and the fade that covers the screen.
 * A peek only sets a direction; UpdateBoardFlip then moves a point along the curve from frame to
 * frame, and RotateBoards180 turns that point into an angle and picks the layer the UI camera
 * draws. That camera mask is also what tells which board is at full size. The minimap has its own
 * camera, whose framing and texture are checked again in each update.
 */
#include "base/enum_names.h"
#include "base/log.h"
#include "engine/render/camera.h"
#include "engine/render/render_texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "game/backend/game_data.h"
#include "game/battle/hud/battle_hud.h"
#include "game/battle/hud/client_board_reference.h"
#include "game/battle/screens/battle_info_overlay.h"
#include "game/battle/widgets/peek_button.h"
#include "game/content/audio/audio_manager.h"
#include "game/shell/screens/ui_manager.h"

namespace tarvo {
namespace {

constexpr float GAME_BOARD_FLIP_DEGREE = 180;
constexpr float GAME_BOARD_HALF_FLIP_DEGREE = 90;
/// Texels of the minimap to a pixel of the screen: its counter gems' numbers need the extra.
constexpr float MINIMAP_OVERSAMPLING = 1.5f;

}  // namespace

ClientBoardReference* BattleHud::GetBoardContainer(int boardIndex) const {
  if (boardIndex >= 0 && boardIndex < std::ssize(boardReference)) return boardReference[boardIndex];
  Log::Error("Board Reference not set for player: {}", boardIndex);
  return nullptr;
}

bool BattleHud::IsPlayerBoardVisible(int playerID) const {
  // Modes that show two boards answer yes for either player, whatever the camera draws.
  return GameData::Mode().ShowTwoBoards() ||
         IsHudCameraSetToLayer(playerID == 0 ? LayerNames::GameBoard1 : LayerNames::GameBoard2);
}

bool BattleHud::IsHudCameraSetToLayer(LayerNames layerName) {
  return UIManager::UICamera()->CullingMask.Contains(Layers::Named(EnumName(layerName)));
}

void BattleHud::SetHudCameraCullingMaskToBoard(int layer) {
  // Replaces the whole mask, so the board drawn before drops out and the UI layer has to be added
  // back.
  UIManager::UICamera()->CullingMask = Layers::Mask(EnumName(LayerNames::UI)) | Layers::Mask(layer);
}

void BattleHud::UpdateBoardFlip() {
  // A turn needs a second board to bring forward and a curve with at least two keys to span some
  // time.
  if (boardReference.size() < 2 || peekRotaionCurve.Keys.size() < 2) return;
  const bool isTurning = isPeekActivated ? currentPeekCurvePoint < GetPeekFlipDuration()
                                         : currentPeekCurvePoint > peekRotaionCurve.StartTime();
  if (!isTurning) return;
  // Letting go halfway runs the same curve backwards from the point reached. The limit is tested
  // before the step, so the last step can overshoot: at 0.49 of 0.5 seconds, a frame of 0.02 ends
  // at 0.51.
  currentPeekCurvePoint += isPeekActivated ? Time::DeltaTime() : -Time::DeltaTime();
  RotateBoards180(currentPeekCurvePoint);
}

// The opponent's board hangs back to back with the local one, so half a turn of both brings it to the front.
void BattleHud::RotateBoards180(float time) {
  const float angle = peekRotaionCurve.Evaluate(time) * GAME_BOARD_FLIP_DEGREE;
  for (const auto& board : boardReference)
    board->BoardGroup().SetLocalEuler({0, angle, 0});
  // The layers swap when the boards stand edge on, which hides the change. A curve value of 0.4
  // gives 72 degrees and still the local board; 0.6 gives 108 and the opponent's.
  const int front = angle < GAME_BOARD_HALF_FLIP_DEGREE ? 0 : 1;
  SetHudCameraCullingMaskToBoard(boardReference[front]->BoardGroup().Layer());
}

void BattleHud::FrameOpponentBoard() {
  Node& board = boardReference.back()->BoardGroup();
  // An orthographic size is half the visible height: a board 1000 units high at a world scale of
  // 0.01 gives 5.
  opponentBoardCamera->OrthographicSize = RectOf(board).Height() * board.WorldScale().y / 2;

  const float texelsPerUnit = ScreenCanvas()->ScaleFactor() * MINIMAP_OVERSAMPLING;
  // An image of 200 by 400 units at a scale factor of 2 gets 600 by 1200 texels. The lower bound
  // of 1 keeps a collapsed image from asking for an empty texture.
  const IVec2 size = glm::max(IVec2(RectOf(*opponentBoardImage).Size() * texelsPerUnit), IVec2(1));
  auto& texture = opponentBoardCamera->TargetTexture;
  // This runs in each update, so a new texture is made only when the size has changed.
  if (texture && IVec2(texture->Size()) == size) return;
  texture = std::make_shared<RenderTexture>(size.x, size.y);
  opponentBoardImage->SetTexture(texture);
}

void BattleHud::ShowPeekScreen(std::function<void(TarvoScreen&)> callback) {
  isPeekActivated = true;
  UIManager::instance()->ShowScreen(*infoOverlayTemplate, {battleParams}, std::move(callback));
  AudioManager::instance()->PlayOneShot("event:/UI/SFX_BoardPeekIn");
}

void BattleHud::HidePeekScreen(BattleInfoOverlay& overlay) {
  isPeekActivated = false;
  overlay.Exit();
  AudioManager::instance()->PlayOneShot("event:/UI/SFX_BoardPeekOut");
}

void BattleHud::ChangeMinimapContentsVisibility(bool show) {
  showOpponentBoardFeedback = show;
  opponentBoardImage->SetEnabled(show);
  if (opponentBoardCaption) opponentBoardCaption->SetActive(show);
  if (peekButton) peekButton->GetNode().SetActive(show);
}

void BattleHud::ActivateOpponentBoardEffect() {
  if (opponentBoardEffect) opponentBoardEffect->SetActive(true);
}

void BattleHud::BackgroundOffset(Vec3 shift) {
  // Takes x and y from the shift but keeps the container's own depth, so shift.z has no effect.
  backgroundContainer->SetLocalPosition({shift.x, shift.y, backgroundContainer->LocalPosition().z});
}

void BattleHud::SetFadeOverlayVisibility(bool show, float duration, float showAlpha) {
  // Two fades at once would both write the alpha. The new one starts from the alpha the old one
  // had reached, so there is no jump.
  fadeOverlayRoutine.Stop();
  fadeOverlayRoutine = StartRoutine(AnimateFadeOverlay(show, duration, showAlpha));
}

Routine BattleHud::AnimateFadeOverlay(bool show, float duration, float showAlpha) {
  if (show) fadeOverlay->GetNode().SetActive(true);
  const float end = show ? showAlpha : 0;
  const Curve fade = Curve::EaseInOut(0, fadeOverlay->Alpha, 1, end);
  // A duration of 0 never enters the loop, which also avoids the division by it. With 0.5 seconds
  // and frames of 0.025, t grows by 0.05 and the fade takes about 20 frames.
  for (float t = 0; duration > 0 && t < 1;) {
    fadeOverlay->Alpha = fade.Evaluate(t);
    t += Time::DeltaTime() / duration;
    co_await NextFrame();
  }
  // The loop stops short of the end value, so it is set here. When hiding, the node stays active
  // until this point, or the fade could not be seen.
  fadeOverlay->Alpha = end;
  fadeOverlay->GetNode().SetActive(show);
}

}  // namespace tarvo
