/*
 * Runs pointer input and interface layout in their phases of the frame. After all root canvases
 * are fitted and rebuilt, `LayOut` switches one shared camera on or off, depending on whether an
 * overlay canvas is among them. That camera is created on first need and kept across scenes.
 */
#include "engine/ui/ui_system.h"

#include "engine/os/display.h"
#include "engine/render/camera.h"
#include "engine/scene/engine.h"
#include "engine/scene/node.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/layout/layout.h"

namespace tarvo {
namespace {

constexpr float OVERLAY_DEPTH = 1000;
constexpr float OVERLAY_DISTANCE = 1000;

Camera& CreateOverlayCamera() {
  Node& node = Node::Create("OverlayCanvasCamera");
  node.KeepAcrossScenes();
  auto& camera = node.Add<Camera>();
  camera.Orthographic = true;
  // Standing 1000 units before the plane at depth 0, the camera reaches equally far beyond it.
  camera.FarPlane = 2 * OVERLAY_DISTANCE;
  camera.CullingMask = 0;
  camera.ClearFlags = CameraClearFlags::Nothing;
  camera.Depth = OVERLAY_DEPTH;
  return camera;
}

}  // namespace

UiSystem& UiSystem::Current() {
  return Engine::Service<UiSystem>();
}

UiSystem::UiSystem() {
  Engine::On(Phase::Pointers).Subscribe(this, [] { EventSystem::Current().ProcessInput(); });
  Engine::On(Phase::Layout).Subscribe(this, &UiSystem::LayOut);
}

void UiSystem::LayOut() {
  bool hasOverlay = false;
  for (Canvas* canvas : Canvas::Roots()) {
    canvas->Fit();
    Layout::Rebuild(canvas->GetNode());
    hasOverlay = hasOverlay || canvas->IsOverlay();
  }
  UpdateOverlayCamera(hasOverlay);
}

void UiSystem::UpdateOverlayCamera(bool isNeeded) {
  if (!overlayCamera && isNeeded) overlayCamera = CreateOverlayCamera();
  if (!overlayCamera) return;
  const Vec2 center = Vec2(Display::Size()) / 2.0f;
  overlayCamera->SetEnabled(isNeeded);
  // Half the height, seen from the screen's centre, makes one world unit one pixel: a height of
  // 1080 gives 540 and covers y from 0 to 1080.
  overlayCamera->OrthographicSize = center.y;
  overlayCamera->GetNode().SetPosition({center, -OVERLAY_DISTANCE});
}

}  // namespace tarvo
