/*
 * Records where a node has been and draws the way as a ribbon turned to the camera. While the
 * component is enabled, `Tick` runs in the effects phase, ages the points, drops expired ones from
 * the back and adds new ones at the front. Drawing and bounds only read that deque. Points are
 * kept in the world, so the ribbon stays behind when the node moves.
 */
#include "engine/particles/trail_renderer.h"

#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/engine.h"

namespace tarvo {
namespace {

const RegisterComponent<TrailRenderer> REGISTRATION("TrailRenderer");

/// In widths. Points closer together than this would make the ribbon's direction jitter.
constexpr float MIN_STEP = 0.1f;

}  // namespace

void TrailRenderer::Describe(Fields& fields) {
  Renderer::Describe(fields);
  fields.Optional("lifetime", Lifetime);
  fields.Optional("emitting", Emitting);
  fields.Optional("width", Width);
  fields.Optional("widthAlongTrail", WidthAlongTrail);
  fields.Optional("colorAlongTrail", ColorAlongTrail);
  fields.Optional("sprite", Sprite);
}

void TrailRenderer::OnEnable() {
  Renderer::OnEnable();
  Engine::On(Phase::Effects).Subscribe(this, &TrailRenderer::Tick);
}

void TrailRenderer::OnDisable() {
  Renderer::OnDisable();
  Engine::On(Phase::Effects).Unsubscribe(this);
  Clear();
}

void TrailRenderer::Tick() {
  for (Point& point : points)
    point.Age += Time::DeltaTime();
  // Ages rise towards the back, so the loop can stop at the first point that is still young
  // enough.
  while (!points.empty() && points.back().Age >= Lifetime)
    points.pop_back();
  // Ageing comes first, so a trail that no longer emits still fades away.
  if (!Emitting || Time::DeltaTime() == 0) return;

  const Vec3 position = GetNode().Position();
  const float minStep = MIN_STEP * Width * LargestScale(GetNode().LocalToWorld());
  // At width 1 and scale 2 the node must move more than 0.2 units. One at rest adds nothing, and
  // its trail shrinks as points expire.
  if (points.empty() || glm::distance(position, points.front().Position) > minStep)
    points.push_front({position, 0});
}

Bounds TrailRenderer::LocalBounds() const {
  Bounds bounds;
  for (const Point& point : points)
    bounds.Include(point.Position);
  return bounds.Transformed(GetNode().WorldToLocal());
}

void TrailRenderer::Draw(DrawList& list) {
  // One point has no direction, and `last` would be 0 in the division below.
  if (points.size() < 2) return;
  const Vec3 viewDirection = list.GetCamera().GetNode().Forward();
  const float halfWidth = Width * LargestScale(GetNode().LocalToWorld()) / 2;
  const Rect uv = Sprite ? Sprite->Uv : Rect{0, 0, 1, 1};
  const std::size_t last = points.size() - 1;

  std::vector<Vertex> vertices;
  std::vector<std::uint32_t> indices;
  for (std::uint32_t i = 0; i <= last; ++i) {
    const float along = static_cast<float>(i) / static_cast<float>(last);
    // From the older neighbour to the newer one, which smooths the bends; an end point stands in
    // for the neighbour that it lacks.
    const Vec3 heading = points[i == 0 ? 0 : i - 1].Position - points[i == last ? last : i + 1].Position;
    const Vec3 side = Normalized(glm::cross(Normalized(heading), viewDirection)) * halfWidth *
                      WidthAlongTrail.Evaluate(along);
    const Color32 color = ColorAlongTrail.Evaluate(along);
    const float u = uv.x + along * uv.width;
    vertices.push_back({points[i].Position - side, {u, uv.Min().y}, color});
    vertices.push_back({points[i].Position + side, {u, uv.Max().y}, color});
    if (i == last) break;
    // Two triangles join this pair of vertices to the next: for `i` = 1 they are 2, 3, 5 and 2, 5,
    // 4. The last point has no next pair, hence the break above.
    for (const std::uint32_t corner : {0, 1, 3, 0, 3, 2})
      indices.push_back(2 * i + corner);
  }
  list.AddTriangles({.Vertices = vertices,
                     .Indices = indices,
                     .Material = &MaterialFor(0),
                     .Texture = Sprite ? Sprite->Texture.get() : nullptr});
}

}  // namespace tarvo
