/*
 * Turns anchors, pivot, offset and size into a node's local position and a rectangle around its
 * pivot. The setters write fields and end in `Place`, which caches the result in `placed` and goes
 * on to the rectangles below when the area has changed. Changes from the other side, a moved or
 * reparented node, come in through the `On...` methods, which work the offset back out of the
 * node's position. Hit tests and screen bounds are computed from `LocalRect` and the node's world
 * matrix.
 */
#include "engine/ui/rect_transform.h"

#include "engine/render/camera.h"
#include "engine/scene/behaviour.h"
#include "engine/ui/canvas.h"

namespace tarvo {
namespace {

const RegisterComponent<RectTransform> REGISTRATION("RectTransform", "rect");

}  // namespace

void RectTransform::Describe(Fields& fields) {
  fields.Optional("anchorMin", anchorMin);
  fields.Optional("anchorMax", anchorMax);
  fields.Optional("pivot", pivot);
  fields.Optional("anchoredPosition", anchoredPosition);
  fields.Optional("sizeDelta", sizeDelta);
  shorthand.Describe(fields);
}

void RectTransform::BuildNodes() {
  // Collected apart from `pivot`, because setting that inside the loop would make the second axis
  // look as if its pivot had been authored.
  Vec2 resolvedPivot = Pivot();
  for (const int axis : {HORIZONTAL, VERTICAL}) {
    const auto span = shorthand.Resolve(
        axis, {anchorMin[axis], anchorMax[axis], Pivot()[axis], anchoredPosition[axis], sizeDelta[axis]},
        pivot.has_value());
    anchorMin[axis] = span.AnchorMin;
    anchorMax[axis] = span.AnchorMax;
    resolvedPivot[axis] = span.Pivot;
    anchoredPosition[axis] = span.Position;
    sizeDelta[axis] = span.SizeDelta;
  }
  pivot = resolvedPivot;
  anchoredPosition += Vec2(GetNode().LocalPosition());
  shorthand = {};
}

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
  anchorMin = min;
  anchorMax = max;
  Place();
}

void RectTransform::SetPivot(Vec2 value) {
  pivot = value;
  Place();
}

void RectTransform::SetAnchoredPosition(Vec2 value) {
  anchoredPosition = value;
  Place();
}

void RectTransform::SetSizeDelta(Vec2 value) {
  sizeDelta = value;
  Place();
}

void RectTransform::SetOffsets(Vec2 min, Vec2 max) {
  sizeDelta = max - min;
  // The pivot lies its own fraction of the way between the two offsets: 10 and -30 give a size
  // delta of -40 and, with pivot 0.5, a position of -10.
  anchoredPosition = min + sizeDelta * Pivot();
  Place();
}

void RectTransform::SetSize(Vec2 size) {
  SetSizeDelta(size - ParentRect().Size() * (anchorMax - anchorMin));
}

void RectTransform::SetLength(int axis, float length) {
  sizeDelta[axis] = length - ParentRect().Size()[axis] * (anchorMax - anchorMin)[axis];
  Place();
}

void RectTransform::Assign(int axis, float start, float length) {
  const Rect parent = ParentRect();
  const Vec4 span{start, length, parent.Min()[axis], parent.Size()[axis]};
  // The parent's origin and size are part of the key, so the same span is applied again once the
  // parent's rectangle has changed.
  if (std::exchange(assigned[axis], span) == span) return;
  // In a parent from -100 to 100, with full anchors and pivot 0.5, a start of -100 and a length of
  // 50 give -100 + 25 - 0 = -75. `SetLength` then sets the size delta to 50 - 200 = -150 and
  // places both changes at once.
  anchoredPosition[axis] = start + length * Pivot()[axis] - AnchorPoint()[axis];
  SetLength(axis, length);
}

Rect RectTransform::ParentRect() const {
  const Node* parent = GetNode().Parent();
  const auto* above = parent ? parent->GetInParent<RectTransform>() : nullptr;
  if (!above) return {};
  // The cached area saves working out the size of every ancestor again, so an ancestor's `placed`
  // must be current before its children are placed.
  return above->placed ? above->placed->Area : above->LocalRect();
}

Vec2 RectTransform::AnchorPoint() const {
  const Rect parent = ParentRect();
  // The pivot also picks the point between the anchors: anchors 0.2 and 0.6 with pivot 0.5 meet at
  // 0.4 of the parent.
  return parent.Min() + parent.Size() * glm::mix(anchorMin, anchorMax, Pivot());
}

void RectTransform::Place() {
  Node& node = GetNode();
  if (node.IsTemplate()) return;
  const Vec2 size = Size();
  const Placement now{node.Parent(), AnchorPoint() + anchoredPosition,
                      Rect{-Pivot().x * size.x, -Pivot().y * size.y, size.x, size.y}};
  const bool areaChanged = !placed || placed->Area != now.Area;
  // Stored before the node moves and before the children are placed: `OnLocalPositionChanged`
  // compares against it to recognise this move, and the children read its area through
  // `ParentRect`.
  placed = now;
  if (Vec2(node.LocalPosition()) != now.Position)
    node.SetLocalPosition({now.Position, node.LocalPosition().z});
  // Children depend only on the area, which is relative to the pivot, so a mere move ends here.
  if (areaChanged) PlaceChildren(node);
}

void RectTransform::PlaceChildren(const Node& node) {
  for (int i = 0; i < node.ChildCount(); ++i) {
    if (auto* rect = node.Child(i).Get<RectTransform>()) {
      rect->Place();
    } else {
      // A node without a rectangle is looked through, since those below it hang from the same
      // ancestor.
      PlaceChildren(node.Child(i));
    }
  }
}

void RectTransform::OnAttached() {
  if (!GetNode().IsTemplate()) anchoredPosition = GetNode().LocalPosition();
}

void RectTransform::OnParentChanged(bool keptWorld) {
  if (!placed || placed->Parent != GetNode().Parent()) {
    // Forgotten so that a layout group in the new parent is obeyed even if it gives the same span
    // as the old one.
    assigned = {};
    // The offset is recomputed so that the node stays where it was in the world; otherwise the old
    // offset is applied to the new parent's anchors.
    if (keptWorld && placed) anchoredPosition = Vec2(GetNode().LocalPosition()) - AnchorPoint();
  }
  Place();
}

void RectTransform::OnLocalPositionChanged() {
  const Vec2 position = GetNode().LocalPosition();
  if (GetNode().IsTemplate() || (placed && placed->Position == position)) return;
  anchoredPosition = position - AnchorPoint();
  if (placed) placed->Position = position;
}

std::array<Vec3, 4> RectTransform::WorldCorners() const {
  const Rect rect = LocalRect();
  const auto corner = [&](float x, float y) { return GetNode().TransformPoint({x, y, 0}); };
  return {corner(rect.x, rect.y), corner(rect.x, rect.Max().y), corner(rect.Max().x, rect.Max().y),
          corner(rect.Max().x, rect.y)};
}

std::optional<Vec2> RectTransform::ScreenToLocal(Vec2 screenPoint, const Camera* camera) const {
  const Ray ray = camera ? camera->ScreenPointToRay(screenPoint) : Ray{{screenPoint, 0}, AXIS_FORWARD};
  // Solved from the plane's own axes, so that a node whose depth is scaled to nothing can still be hit.
  const Mat4& toWorld = GetNode().LocalToWorld();
  // Solves x * right + y * up - t * direction = origin - position; x and y are the local point and
  // t is the distance along the ray.
  const glm::mat3 system{Vec3(toWorld[0]), Vec3(toWorld[1]), -ray.Direction};
  if (glm::determinant(system) == 0) return std::nullopt;
  const Vec3 solution = glm::inverse(system) * (ray.Origin - Vec3(toWorld[3]));
  // A negative t lies behind the camera. Without a camera the ray starts at depth 0 and the plane
  // may lie on either side, so t is ignored.
  if (camera && solution.z < 0) return std::nullopt;
  return Vec2(solution);
}

std::optional<Vec3> RectTransform::ScreenToWorld(Vec2 screenPoint, const Camera* camera) const {
  const auto local = ScreenToLocal(screenPoint, camera);
  if (!local) return std::nullopt;
  return GetNode().TransformPoint({*local, 0});
}

bool RectTransform::ContainsScreenPoint(Vec2 screenPoint, const Camera* camera) const {
  const auto local = ScreenToLocal(screenPoint, camera);
  return local && LocalRect().Contains(*local);
}

Rect RectTransform::ScreenRect() const {
  const Canvas* canvas = Canvas::RootOf(GetNode());
  const Camera* camera = canvas ? canvas->EventCamera() : nullptr;
  Bounds bounds;
  for (const Vec3& corner : WorldCorners()) {
    // All four corners are included, so a rotated rectangle yields the upright box around it.
    bounds.Include(camera ? camera->WorldToScreenPoint(corner) : corner);
  }
  return Rect::FromMinMax(bounds.Min, bounds.Max);
}

RectTransform& RectOf(Node& node) {
  return node.GetOrAdd<RectTransform>();
}

}  // namespace tarvo
