/*
 * Draws a tree of interface nodes and fits its root canvas to a camera's view or to the screen.
 * Drawing goes down from the canvas's node and hands on a draw state that the modifiers on the way
 * have changed. `RootOf` settles which canvas leads: `Fit` sizes just that one, while a canvas
 * below it is drawn as part of it or, on a layer of its own, separately for a camera that does not
 * see the root.
 */
#include "engine/ui/canvas.h"

#include "engine/os/display.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/renderer.h"
#include "engine/scene/behaviour.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_system.h"

namespace tarvo {
namespace {

const RegisterComponent<Canvas> REGISTRATION("Canvas");

// `state` is passed by value, so what a modifier changes holds for this node and those below it,
// not for its siblings.
void DrawBranch(Node& node, DrawState state, DrawList& list) {
  if (!node.IsActiveSelf()) return;
  if (const auto* canvas = node.Get<Canvas>(); canvas && !canvas->IsShownTo(list.GetCamera())) return;
  ForEachEnabled<DrawModifier>(node, [&](DrawModifier& modifier) { modifier.Modify(state, list); });
  if (state.Tint.a <= 0 || (state.Clip && state.Clip->IsEmpty())) return;

  // Set again for each node, because the branch drawn before may have left its own clip in the
  // list.
  list.SetClip(state.Clip);
  ForEachEnabled<Graphic>(node, [&](Graphic& graphic) { graphic.Draw(list, state); });
  ForEachEnabled<Renderer>(node, [&](Renderer& renderer) {
    // The camera of the overlay canvases sees no layer, only them.
    const Camera& camera = list.GetCamera();
    if (renderer.IsSeenBy(camera) || UiSystem::Current().IsOverlayCamera(camera))
      list.AddInPlace(renderer, state.Tint.a);
  });
  for (int i = 0; i < node.ChildCount(); ++i) {
    DrawBranch(node.Child(i), state, list);
  }
}

}  // namespace

Canvas* Canvas::RootOf(const Node& node) {
  Canvas* root = nullptr;
  for (const Node* above = &node; above; above = above->Parent()) {
    if (auto* canvas = above->Get<Canvas>()) root = canvas;
  }
  return root;
}

std::vector<Canvas*> Canvas::Roots() {
  std::vector<Canvas*> roots;
  for (Drawable* drawable : Drawable::All()) {
    if (drawable->IsGroup() && RootOf(drawable->GetNode()) == drawable) {
      // The match with `RootOf` shows that this drawable is a canvas, which the cast relies on.
      roots.push_back(static_cast<Canvas*>(drawable));
    }
  }
  // False sorts before true, so overlays come last, in front. The distance is negated to put the
  // farther plane first: 100 and 50 become -100 and -50. Equal canvases keep the order in which
  // they were found.
  std::ranges::stable_sort(roots, {}, [](const Canvas* canvas) {
    const Camera* viewer = canvas->EventCamera();
    return std::tuple(canvas->IsOverlay(), viewer ? viewer->Depth : 0, canvas->SortingLayer,
                      canvas->SortingOrder, -canvas->planeDistance);
  });
  return roots;
}

void Canvas::Describe(Fields& fields) {
  Drawable::Describe(fields);
  fields.Optional("mode", mode);
  fields.Optional("camera", camera);
  fields.Optional("planeDistance", planeDistance);
}

void Canvas::SetCamera(Camera* value) {
  camera = value;
  Fit();
}

void Canvas::SetPlaneDistance(float value) {
  planeDistance = value;
  Fit();
}

// Null for a screen canvas without a camera; a world canvas without one falls back to the main
// camera.
Camera* Canvas::EventCamera() const {
  return camera || mode == CanvasMode::Screen ? GetCamera() : Camera::Main();
}

Vec2 Canvas::PixelSize() const {
  return camera ? camera->PixelRect().Size() : Vec2(Display::Size());
}

float Canvas::ScaleFactor() const {
  const auto* scaler = Get<CanvasScaler>();
  return scaler && mode == CanvasMode::Screen ? scaler->ScaleFor(PixelSize()) : 1;
}

void Canvas::Fit() {
  const Vec2 pixels = PixelSize();
  // A view without pixels is left alone, since the scale below divides by its height.
  if (mode != CanvasMode::Screen || !IsRoot() || pixels.x <= 0 || pixels.y <= 0) return;
  Node& node = GetNode();
  RectTransform& rect = RectOf(node);
  const Vec2 size = pixels / ScaleFactor();
  rect.SetPivot(Vec2(0.5f));
  rect.SetSize(size);

  const Node* eye = camera ? &camera->GetNode() : nullptr;
  const float worldHeight = camera ? camera->ViewSizeAt(planeDistance).y : pixels.y;
  const Vec3 parentScale = node.Parent() ? node.Parent()->WorldScale() : Vec3(1);
  // The pivot is the middle, so an overlay of 1080 by 1920 pixels sits at (540, 960) and starts at
  // 0 on both axes.
  node.SetPosition(eye ? eye->Position() + eye->Forward() * planeDistance : Vec3(pixels / 2.0f, 0));
  node.SetRotation(eye ? eye->Rotation() : NO_ROTATION);
  // An overlay 2400 pixels high with a scale factor of 1.5 is 1600 units high and gets 2400 / 1600
  // = 1.5. The parent's scale is divided out because this one is local.
  node.SetLocalScale(worldHeight / size.y / parentScale);
}

bool Canvas::HasOwnLayer() const {
  return GetNode().Layer() != RootOf(GetNode())->GetNode().Layer();
}

bool Canvas::IsShownTo(const Camera& viewer) const {
  return IsEnabled() && (!HasOwnLayer() || Drawable::IsSeenBy(viewer));
}

bool Canvas::IsSeenBy(const Camera& viewer) const {
  // A camera that sees the root already draws this part along with it, and would draw it twice
  // without the last check.
  if (!IsRoot()) return HasOwnLayer() && IsShownTo(viewer) && !RootOf(GetNode())->IsSeenBy(viewer);
  if (IsOverlay()) return UiSystem::Current().IsOverlayCamera(viewer);
  return Drawable::IsSeenBy(viewer) && (mode == CanvasMode::World || camera == &viewer);
}

void Canvas::Draw(DrawList& list) {
  DrawBranch(GetNode(), {}, list);
}

void Canvas::OnEnable() {
  Drawable::OnEnable();
  UiSystem::Current();
  Fit();
}

void Canvas::OnParentChanged(bool) {
  if (IsActiveAndEnabled()) Fit();
}

}  // namespace tarvo
