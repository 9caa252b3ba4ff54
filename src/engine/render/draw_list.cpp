/*
 * Collects what one camera sees and turns it into sorted batches, to need few draw calls. `Gather`
 * walks the visible drawables, whose `Draw` calls back into `AddTriangles` or `AddMesh`. `Push`
 * culls each piece and gives it a sort key, and triangles are then copied in world space into
 * shared buffers. `MakeBatches` sorts the pieces and merges them where that leaves the overlaps in
 * order. The members `source`, `group`, `clip`, `alpha` and `run` describe the drawable being
 * added, so they must be set before it draws.
 */
#include "engine/render/draw_list.h"

#include <numeric>

#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/scene/node.h"

namespace tarvo {
namespace {

/// Up to this size, transforming a mesh here is cheaper than a draw call of its own.
constexpr std::size_t MAX_BATCHED_VERTICES = 300;
/// Room in the bounds for vertices that thicken their outline.
constexpr float MAX_OUTLINE_SCALE = 3;
/// How many draw calls back a piece looks for one to join.
constexpr std::size_t MAX_LOOK_BACK = 32;
/// Neighbours that only touch, give or take rounding, do not overlap.
constexpr float OVERLAP_TOLERANCE = 0.25f;

Rect Shrunk(const Rect& area) {
  // Takes at most a quarter from each side, so a thin area never vanishes: a width of 10 becomes
  // 9.5, and 0.4 becomes 0.2.
  const Vec2 margin = glm::min(Vec2(OVERLAP_TOLERANCE), area.Size() / 4.0f);
  return Rect::FromMinMax(area.Min() + margin, area.Max() - margin);
}

bool CanJoin(const DrawList::Batch& a, const DrawList::Batch& b) {
  return !a.Mesh && !b.Mesh && a.Material == b.Material && a.Texture == b.Texture && a.Clip == b.Clip &&
         a.Alpha == b.Alpha && a.UsesDepth == b.UsesDepth;
}

}  // namespace

void DrawList::Gather(const Camera& viewer) {
  camera = &viewer;
  view = viewer.ViewMatrix();
  viewProjection = viewer.ProjectionMatrix() * view;
  viewport = viewer.PixelRect();
  items.clear();
  vertices.clear();
  indices.clear();

  // A copy, because a render callback may switch renderers on and off.
  std::vector<Drawable*> seen;
  std::ranges::copy_if(Drawable::All(), std::back_inserter(seen),
                       [&viewer](const Drawable* drawable) { return drawable->IsSeenBy(viewer); });
  groups.clear();
  // The groups must be complete before the loop below, which asks for each drawable whether one of
  // them places it.
  std::ranges::copy_if(seen, std::back_inserter(groups), &Drawable::IsGroup);
  for (Drawable* drawable : seen) {
    if (!IsPlacedByGroup(*drawable)) Add(*drawable);
  }
  MakeBatches();
}

bool DrawList::IsPlacedByGroup(const Drawable& drawable) const {
  // Groups and renderers with their own sorting are added by `Gather` itself, even below another
  // group.
  if (groups.empty() || drawable.IsGroup() || drawable.HasOwnSorting()) return false;
  if (!dynamic_cast<const Renderer*>(&drawable)) return false;
  return std::ranges::any_of(groups, [&drawable](const Drawable* candidate) {
    return drawable.GetNode().IsChildOf(candidate->GetNode());
  });
}

void DrawList::Add(Drawable& drawable) {
  group = drawable.IsGroup() ? &drawable : nullptr;
  // All pieces of a group share this key, so nothing with another key can sort in between them.
  if (group) groupKey = KeyOf(drawable, RenderState::BLENDED_QUEUE, drawable.GetNode().Position());
  clip = viewport;
  alpha = 1;
  ++run;
  Draw(drawable);
}

void DrawList::Draw(Drawable& drawable) {
  source = &drawable;
  if (const auto* renderer = dynamic_cast<const Renderer*>(&drawable)) renderer->onWillRender(*camera);
  drawable.Draw(*this);
}

void DrawList::AddInPlace(Renderer& renderer, float groupAlpha) {
  // Renderers with their own sorting are left out here because `Gather` adds them separately.
  if (!renderer.IsActiveAndEnabled() || renderer.HasOwnSorting()) return;
  alpha = groupAlpha;
  Draw(renderer);
  alpha = 1;
  // Pieces that the group draws next must count as its own again; `Push` tells them by `source ==
  // group`.
  source = group;
}

void DrawList::SetClip(const std::optional<Rect>& pixels) {
  clip = pixels
             ? Rect::FromMinMax(glm::round(pixels->Min()), glm::round(pixels->Max())).Intersection(viewport)
             : viewport;
}

void DrawList::AddTriangles(const Triangles& triangles) {
  Bounds bounds;
  for (const Vertex& vertex : triangles.Vertices)
    bounds.Include(vertex.Position);
  const Batch draw{.Material = triangles.Material,
                   .Texture = triangles.Texture,
                   .FirstIndex = static_cast<std::uint32_t>(indices.size())};
  // Pushed before anything is copied, so a culled piece leaves nothing in the buffers.
  if (!triangles.Material || !Push(draw, bounds, triangles.Transform)) return;
  // Must come before the vertices are copied, as the present vertex count is what the new indices
  // start from.
  CopyIndices(triangles, static_cast<std::uint32_t>(vertices.size()));
  CopyVertices(triangles);
  // The quads and dropped leftovers make the count known only after copying.
  items.back().Draw.IndexCount = static_cast<std::uint32_t>(indices.size()) - draw.FirstIndex;
}

void DrawList::AddMesh(const Mesh& mesh, std::size_t submesh, const Material& material,
                       const Mat4& transform) {
  const auto [firstIndex, indexCount] = mesh.Submeshes().at(submesh);
  if (indexCount == 0) return;
  // Outlined shaders measure in the mesh's own space, which batching would lose.
  if (mesh.Vertices().size() <= MAX_BATCHED_VERTICES && !material.GetShader()->HasOutline()) {
    AddTriangles({.Vertices = mesh.Vertices(),
                  .Indices = std::span(mesh.Indices()).subspan(firstIndex, indexCount),
                  .Transform = transform,
                  .Material = &material});
    return;
  }
  const Vec3 margin(material.OutlineWidth() * MAX_OUTLINE_SCALE);
  const Bounds bounds{mesh.GetBounds().Min - margin, mesh.GetBounds().Max + margin};
  Push({.Material = &material,
        .Mesh = &mesh,
        .FirstIndex = firstIndex,
        .IndexCount = indexCount,
        .Transform = transform},
       bounds, transform);
}

bool DrawList::Push(Batch draw, const Bounds& bounds, const Mat4& toWorld) {
  draw.Area = ToPixels(bounds, toWorld).Intersection(clip);
  if (draw.Area.IsEmpty() || alpha <= 0) return false;
  // Replaced before the state is read, so that sorting and batching follow the material really
  // drawn.
  if (camera && camera->ReplacementMaterial) draw.Material = camera->ReplacementMaterial.get();

  const RenderState& state = draw.Material->State;
  const bool isOfGroup = source == group;
  draw.Clip = clip;
  draw.Alpha = alpha;
  draw.UsesDepth = !isOfGroup && (state.DepthTest || state.DepthWrite);
  draw.IsSolid = draw.UsesDepth && state.DepthWrite;

  const SortKey key = KeyOf(*source, state.Queue, Vec3(toWorld * Vec4(bounds.Center(), 1)));
  // A group's own piece is a run by itself, which ends the row of renderers before it.
  if (isOfGroup) ++run;
  // Suppose a group's own piece gets run 5. The renderers that follow share run 6 and sort among
  // themselves by `KeyInRun`, and the next own piece gets run 7, after all of them.
  items.push_back({.Draw = draw, .Key = group ? groupKey : key, .Run = run, .KeyInRun = key});
  if (isOfGroup) ++run;
  return true;
}

DrawList::SortKey DrawList::KeyOf(const Drawable& drawable, int queue, Vec3 position) const {
  const bool isBlended = queue > RenderState::LAST_SOLID_QUEUE;
  const float distance = (view * Vec4(position, 1)).z;
  // Solids come first, nearest first, so that they hide what lies behind. Blended pieces go from
  // far to near: distances 5 and 9 become -5 and -9, which puts 9 first. NaN is replaced because
  // it has no place in an ordering, and sorting requires one.
  return {isBlended, static_cast<int>(drawable.SortingLayer), drawable.SortingOrder, queue,
          std::isnan(distance) ? 0
          : isBlended          ? -distance
                               : distance};
}

Rect DrawList::ToPixels(const Rect& rect, const Mat4& toWorld) const {
  return ToPixels(Bounds{Vec3(rect.Min(), 0), Vec3(rect.Max(), 0)}, toWorld);
}

[[gnu::flatten]] Rect DrawList::ToPixels(const Bounds& bounds, const Mat4& toWorld) const {
  if (bounds.IsEmpty()) return {};
  const Mat4 toClip = viewProjection * toWorld;
  // A flat box has only four different corners.
  const int cornerCount = bounds.Min.z == bounds.Max.z ? 4 : 8;
  Bounds projected;
  int cornersBehind = 0;
  for (int corner = 0; corner < cornerCount; ++corner) {
    const Vec4 point = toClip * Vec4(bounds.Corner(corner), 1);
    if (point.w > 0) {
      projected.Include(Vec3(point) / point.w);
    } else {
      ++cornersBehind;
    }
  }
  // A corner behind the camera cannot be projected. If only some are, the box may cover anything,
  // so the whole viewport is assumed.
  if (cornersBehind > 0) return cornersBehind == cornerCount ? Rect() : viewport;
  // Entirely beyond the far plane or before the near one, as clip depth runs from -1 to 1.
  if (projected.Min.z > 1 || projected.Max.z < -1) return {};
  const auto toPixel = [this](Vec3 point) {
    // Maps -1..1 to the viewport: 0 in a viewport that starts at 100 and is 800 wide gives 500.
    return viewport.Min() + (Vec2(point) + 1.0f) / 2.0f * viewport.Size();
  };
  return Rect::FromMinMax(toPixel(projected.Min), toPixel(projected.Max));
}

[[gnu::flatten]] void DrawList::CopyVertices(const Triangles& triangles) {
  const std::size_t first = vertices.size();
  vertices.insert(vertices.end(), triangles.Vertices.begin(), triangles.Vertices.end());
  const glm::mat3 turn(triangles.Transform);
  const Vec3 offset(triangles.Transform[3]);
  const bool isTinted = triangles.Tint != Color::White();
  for (Vertex& vertex : std::span(vertices).subspan(first)) {
    vertex.Position = turn * vertex.Position + offset;
    vertex.Normal = turn * vertex.Normal;
    if (!isTinted) continue;
    vertex.Color = vertex.Color.ToColor() * triangles.Tint;
    // Adding 0.5 rounds, as the cast cuts off: 255 at half alpha gives 128.
    vertex.Color2.a = static_cast<std::uint8_t>(vertex.Color2.a * Clamp01(triangles.Tint.a) + 0.5f);
  }
}

void DrawList::CopyIndices(const Triangles& triangles, std::uint32_t firstVertex) {
  const bool isMirrored = IsMirroring(triangles.Transform);
  const auto add = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    // Mirroring reverses the winding, which would turn front faces into back faces; swapping two
    // corners restores it.
    if (isMirrored) std::swap(b, c);
    for (const std::uint32_t index : {a, b, c})
      indices.push_back(firstVertex + index);
  };
  const auto& given = triangles.Indices;
  for (std::size_t i = 0; i + 2 < given.size(); i += 3)
    add(given[i], given[i + 1], given[i + 2]);
  if (!given.empty()) return;
  // Without indices, each four vertices form a quad: 0, 1, 2 and 0, 2, 3.
  for (std::uint32_t i = 0; i + 3 < triangles.Vertices.size(); i += 4) {
    add(i, i + 1, i + 2);
    add(i, i + 2, i + 3);
  }
}

void DrawList::MakeBatches() {
  order.resize(items.size());
  std::iota(order.begin(), order.end(), 0);
  // Sorts positions, not the items, so that chains can refer to items by index. The index comes
  // last in the key and keeps equal pieces in the order in which they were added.
  std::ranges::sort(order, {}, [this](int index) {
    const Item& item = items[index];
    return std::tuple_cat(std::tie(item.Key, item.Run, item.KeyInRun), std::tuple(index));
  });

  batches.clear();
  chains.clear();
  for (const int index : order) {
    const Batch& draw = items[index].Draw;
    if (const auto joined = FindBatchFor(draw)) {
      batches[*joined].Area = Union(batches[*joined].Area, draw.Area);
      // Appends to the chain: when 9 joins 3, 7, `Last` changes from 7 to 9 and item 7 now points
      // to 9.
      items[std::exchange(chains[*joined].Last, index)].NextInBatch = index;
    } else {
      batches.push_back(draw);
      chains.push_back({index, index});
    }
  }

  batchedIndices.clear();
  for (std::size_t i = 0; i < batches.size(); ++i) {
    // A mesh batch keeps its range in the mesh's own indices.
    if (batches[i].Mesh) continue;
    batches[i].FirstIndex = static_cast<std::uint32_t>(batchedIndices.size());
    // The pieces of a batch may lie apart in `indices`, so their ranges are copied one after
    // another to make a single range.
    for (int index = chains[i].First; index >= 0; index = items[index].NextInBatch) {
      const auto own = std::span(indices).subspan(items[index].Draw.FirstIndex, items[index].Draw.IndexCount);
      batchedIndices.insert(batchedIndices.end(), own.begin(), own.end());
    }
    batches[i].IndexCount = static_cast<std::uint32_t>(batchedIndices.size()) - batches[i].FirstIndex;
  }
}

std::optional<std::size_t> DrawList::FindBatchFor(const Batch& draw) const {
  if (draw.Mesh) return std::nullopt;
  // For such pieces the depth test decides what is in front, so they may be drawn in either order
  // even where they overlap.
  const auto isOrderedByDepth = [](const Batch& batch) {
    const RenderState& state = batch.Material->State;
    return batch.IsSolid && state.DepthTest && state.Blend == BlendMode::Opaque && batch.Alpha == 1;
  };
  const Rect area = Shrunk(draw.Area);
  // The inner minimum keeps the unsigned subtraction from wrapping: 5 batches give 0, and 100 give
  // 68.
  const std::size_t earliest = batches.size() - std::min(batches.size(), MAX_LOOK_BACK);
  for (std::size_t i = batches.size(); i-- > earliest;) {
    if (CanJoin(batches[i], draw)) return i;
    // Joining an earlier batch draws the piece before all later ones. The search must therefore
    // end at a batch that it overlaps, unless depth settles their order.
    if (!(isOrderedByDepth(draw) && isOrderedByDepth(batches[i])) && Overlaps(i, area)) break;
  }
  return std::nullopt;
}

bool DrawList::Overlaps(std::size_t batch, const Rect& area) const {
  if (!batches[batch].Area.Overlaps(area)) return false;
  // The batch's area is the union of its pieces, so it also covers gaps. Two pieces in opposite
  // corners do not block one in the middle, which only checking them singly can show.
  for (int index = chains[batch].First; index >= 0; index = items[index].NextInBatch) {
    if (items[index].Draw.Area.Overlaps(area)) return true;
  }
  return false;
}

}  // namespace tarvo
