/*
 * Turns the living particles into triangles for a `DrawList` and reports the box they fill. Both
 * start from `LookOf`, which applies the lifetime curves to the stored size and colour and leaves
 * the particle itself as it is. Quads are built directly in the world, in one piece for each
 * sprite because a piece has a single texture, while meshes are handed over with a transform each.
 * `Space` decides whether positions still have to pass through the node's matrix.
 */
#include "engine/particles/particle_system.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/scene/node.h"

namespace tarvo {
namespace {

/// A particle's look at its present age.
struct Look {
  float Size;
  Color Tint;
};

Look LookOf(const ParticleSettings& settings, const ParticleSystem::Particle& particle) {
  const float progress = particle.Age / particle.Lifetime;
  return {particle.Size * settings.SizeOverLifetime.Evaluate(progress),
          particle.Color * settings.ColorOverLifetime.Evaluate(progress)};
}

/// The directions of a quad's width and height in the world.
struct Axes {
  Vec3 Right;
  Vec3 Up;

  Axes Turned(float degrees) const {
    const float sine = std::sin(glm::radians(degrees));
    const float cosine = std::cos(glm::radians(degrees));
    return {Right * cosine + Up * sine, Up * cosine - Right * sine};
  }

  /// Turned within its plane so that up follows the velocity, and longer by `stretch` times its speed.
  Axes Along(Vec3 velocity, float stretch) const {
    const Vec2 inPlane(glm::dot(velocity, Right), glm::dot(velocity, Up));
    const float speed = glm::length(inPlane);
    // With no movement in the plane, as when flying straight at the camera, there is no heading,
    // and the division would give NaN.
    if (speed == 0) return *this;
    const Vec2 heading = inPlane / speed;
    // Velocity (3, 4) in the plane has speed 5 and heading (0.6, 0.8). With `stretch` 0.1, up
    // becomes that heading times 1.5, and right stays at a right angle to it.
    return {Right * heading.y - Up * heading.x, (Right * heading.x + Up * heading.y) * (1 + speed * stretch)};
  }
};

Axes FacingAxes(ParticleRenderMode mode, const Node& camera) {
  if (mode == ParticleRenderMode::Horizontal) return {AXIS_RIGHT, AXIS_FORWARD};
  if (mode == ParticleRenderMode::Vertical) return {Normalized(camera.Right() * Vec3(1, 0, 1)), AXIS_UP};
  return {camera.Right(), camera.Up()};
}

}  // namespace

Bounds ParticleSystem::LocalBounds() const {
  Bounds bounds;
  for (const Particle& particle : particles) {
    const float radius = LookOf(*this, particle).Size / 2;
    bounds.Include(particle.Position - radius);
    bounds.Include(particle.Position + radius);
  }
  // The result must be in the node's space, so the box of world particles is brought back into it.
  return Space == ParticleSpace::Local ? bounds : bounds.Transformed(GetNode().WorldToLocal());
}

void ParticleSystem::Draw(DrawList& list) {
  if (particles.empty()) return;
  const Mat4 toWorld = Space == ParticleSpace::Local ? GetNode().LocalToWorld() : Mat4(1);
  if (RenderMode == ParticleRenderMode::Mesh) {
    DrawMeshes(list, toWorld);
  } else {
    DrawQuads(list, toWorld);
  }
}

void ParticleSystem::DrawQuads(DrawList& list, const Mat4& toWorld) {
  const Axes facing = FacingAxes(RenderMode, list.GetCamera().GetNode());
  const float scale = LargestScale(toWorld);
  std::vector<Vertex> vertices;
  // Runs at least once, so that a system without sprites still draws plain quads for particles of
  // sprite 0.
  for (std::size_t spriteIndex = 0; spriteIndex < std::max<std::size_t>(Sprites.size(), 1); ++spriteIndex) {
    const Sprite* sprite = spriteIndex < Sprites.size() ? Sprites[spriteIndex].get() : nullptr;
    const float tallness = sprite && sprite->Size.x > 0 ? sprite->Size.y / sprite->Size.x : 1;
    // One wide and `tallness` high about the centre: a sprite of 32 by 64 reaches from (-0.5, -1)
    // to (0.5, 1).
    const auto corners =
        QuadCorners({-0.5f, -tallness / 2, 1, tallness}, sprite ? sprite->Uv : Rect{0, 0, 1, 1}, {});
    vertices.clear();
    for (const Particle& particle : particles) {
      if (particle.Sprite != spriteIndex) continue;
      const auto [size, tint] = LookOf(*this, particle);
      const float width = size * scale;
      // This also keeps a width of zero out of the division below.
      if (width <= 0 || tint.a <= 0) continue;
      const Vec3 center(toWorld * Vec4(particle.Position, 1));
      const Axes axes =
          RenderMode == ParticleRenderMode::Stretched
              ? facing.Along(glm::mat3(toWorld) * particle.Velocity, Stretch / (width * tallness))
              : facing.Turned(particle.Rotation);
      const Color32 color = tint;
      for (const Vertex& corner : corners) {
        const Vec3 offset = (axes.Right * corner.Position.x + axes.Up * corner.Position.y) * width;
        vertices.push_back({center + offset, corner.Uv, color});
      }
    }
    // Without indices, the list reads every four vertices as a quad. It copies them, so the vector
    // can be reused for the next sprite.
    list.AddTriangles({.Vertices = vertices,
                       .Material = &MaterialFor(0),
                       .Texture = sprite ? sprite->Texture.get() : nullptr});
  }
}

void ParticleSystem::DrawMeshes(DrawList& list, const Mat4& toWorld) {
  if (!Mesh) return;
  for (const Particle& particle : particles) {
    const auto [size, tint] = LookOf(*this, particle);
    // Tumbling about two axes shows a solid for what it is.
    const Quat turn = FromEuler(0, particle.Rotation, particle.Rotation);
    list.AddTriangles({.Vertices = Mesh->Vertices(),
                       .Indices = Mesh->Indices(),
                       .Transform = toWorld * ComposeMatrix(particle.Position, turn, Vec3(size)),
                       .Material = &MaterialFor(0),
                       .Tint = tint});
  }
}

}  // namespace tarvo
