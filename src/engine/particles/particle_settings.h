#pragma once

#include <memory>
#include <vector>

#include "engine/anim/curve.h"
#include "engine/particles/emitter_shape.h"
#include "engine/particles/gradient.h"
#include "engine/render/mesh.h"
#include "engine/render/sprite.h"

namespace tarvo {

/// A number that each particle draws anew. Written as one number or as `[min, max]`.
struct Spread {
  Spread(float value = 0) : Min(value), Max(value) {}
  Spread(float min, float max) : Min(min), Max(max) {}

  float Min;
  float Max;
};

template <>
struct FieldTraits<Spread> {
  static void Read(Spread& spread, const Json& json, ReadContext& context);
};

enum class ParticleSpace {
  Local,  ///< The particles move with the node.
  World,  ///< They stay behind when it moves.
};

enum class ParticleRenderMode {
  Billboard,   ///< Facing the camera.
  Stretched,   ///< Facing the camera, with the picture's top pointing the way it flies.
  Horizontal,  ///< Lying on the floor.
  Vertical,    ///< Upright, turned towards the camera.
  Mesh,
};

/// What is authored of a `ParticleSystem`. Lengths are in its node's units, so below a canvas they are canvas
/// units; times are seconds and angles degrees.
struct ParticleSettings {
  struct Burst {
    float Time = 0;
    int Count = 0;
    int MaxCount = 0;  ///< When above `Count`, each burst draws its size between the two.

    void Describe(Fields& fields);
  };

  void DescribeSettings(Fields& fields);

  float Duration = 1;  ///< Of the emission, or of one loop of it.
  bool Looping = false;
  bool Prewarm = false;  ///< A looping system starts as if it had been running.
  bool PlayOnEnable = true;
  bool UseUnscaledTime = false;
  float SimulationSpeed = 1;
  float StartDelay = 0;
  ParticleSpace Space = ParticleSpace::Local;

  float Rate = 0;              ///< Particles a second.
  float RateOverDistance = 0;  ///< Particles for each unit that the node moves.
  std::vector<Burst> Bursts;
  int MaxParticles = 500;
  EmitterShape Shape;

  Spread Lifetime = 1;
  Spread Speed = 0;
  Spread Size = 1;  ///< The width; the height follows from the sprite's proportions.
  Spread Rotation = 0;
  Spread Spin = 0;
  Gradient StartColor;  ///< Each particle takes a colour from a random place along it.

  Vec3 Gravity{0};  ///< An acceleration along the world's axes.
  float Drag = 0;   ///< At 1, speed falls to about a third each second.
  Vec3 Orbit{0};    ///< Degrees a second about the node's axes; local space only.
  Curve SizeOverLifetime = Curve::Constant(1);
  Gradient ColorOverLifetime;

  ParticleRenderMode RenderMode = ParticleRenderMode::Billboard;
  float Stretch = 0;  ///< A stretched particle is longer by the way it flies in this many seconds.
  /// Each particle takes one at random. With none it shows the material's whole texture.
  std::vector<std::shared_ptr<Sprite>> Sprites;
  std::shared_ptr<tarvo::Mesh> Mesh;
};

}  // namespace tarvo
