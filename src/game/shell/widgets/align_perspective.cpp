/*
 * Turns an element's place on a canvas into a world position and a scale at the element's own
 * depth. Initialize finds the canvas among the parents, projects canvas points through its camera
 * and works out both results before it changes the node.
 */
#include "game/shell/widgets/align_perspective.h"

#include "base/log.h"
#include "engine/os/display.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace tarvo {
namespace {

const RegisterComponent<AlignPerspective> REGISTRATION("AlignPerspective");

// A quaternion and its negative are the same rotation, so the sign of w is ignored.
bool IsUntransformed(const Node& node) {
  constexpr float TOLERANCE = 1e-5f;
  return glm::length(node.LocalPosition()) < TOLERANCE &&
         glm::distance(node.LocalScale(), Vec3(1)) < TOLERANCE &&
         std::abs(node.LocalRotation().w) > 1 - TOLERANCE;
}

}  // namespace

void AlignPerspective::OnEnable() {
  // Until Initialize has succeeded once, enabling does nothing and the work is left to Start.
  if (initialized) Initialize();
}

void AlignPerspective::Initialize() {
  Node& node = GetNode();
  Canvas* canvas = FindCanvas();
  const Camera* camera = canvas ? canvas->GetCamera() : nullptr;
  AllConstrainsWereMet = camera && node.LocalScale() == Vec3(1);
  if (!AllConstrainsWereMet) return;

  // The point of the view, at the element's depth, that a point of the canvas stands for.
  const float depth = node.Position().z - camera->GetNode().Position().z;
  const Rect area = RectOf(*canvas).LocalRect();
  const auto atOwnDepth = [&](Vec2 onCanvas) {
    // In an area from -400 to 400, an x of 200 lies at 0.75 of the width, or pixel 750 of 1000.
    return camera->ScreenToWorldPoint({(onCanvas - area.Min()) / area.Size() * Vec2(Display::Size()), depth});
  };
  // The nodes in between are untransformed, so the local position is also the place on the canvas.
  const Vec2 place(node.LocalPosition());
  const float viewHeight = glm::distance(atOwnDepth(area.Min()), atOwnDepth({area.x, area.Max().y}));

  FinalPosition = atOwnDepth(place);
  // A canvas 600 high at scale 0.01 measures 6 in the world; a view height of 12 then gives a
  // scale of 2.
  FinalLocalScale = Vec3(viewHeight / (area.height * canvas->GetNode().LocalScale().z));
  initialized = true;
  node.SetPosition(FinalPosition);
  node.SetLocalScale(FinalLocalScale);
}

Canvas* AlignPerspective::FindCanvas() const {
  for (const Node* above = GetNode().Parent(); above; above = above->Parent()) {
    // Looked for before the transform is tested, so the canvas itself may be moved or scaled.
    if (auto* canvas = above->Get<Canvas>()) return canvas;
    if (!IsUntransformed(*above)) {
      Log::Error("AlignPerspective is the child of {}, an object with a non-identity transform.",
                 above->Path());
      return nullptr;
    }
  }
  Log::Error("AlignPerspective failed to find a parent with a Canvas component.");
  return nullptr;
}

}  // namespace tarvo
