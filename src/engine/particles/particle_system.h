#pragma once

#include "engine/particles/particle_settings.h"
#include "engine/render/counted.h"
#include "engine/render/renderer.h"

namespace tarvo {

/// Whether an operation also reaches the systems on active nodes below.
enum class Reach { ThisOnly, WithChildren };

/// Emits, moves and draws particles: it is its own renderer. It runs with or without a graphics context, and
/// loses its particles when it is disabled.
class ParticleSystem : public Renderer, public ParticleSettings, public Counted<ParticleSystem> {
 public:
  struct Particle {
    Vec3 Position;  ///< In the system's `Space`, like its velocity and size.
    Vec3 Velocity;
    float Size;
    float Rotation;
    float Spin;
    float Age;
    float Lifetime;
    tarvo::Color Color;
    std::size_t Sprite;
  };

  /// The largest `Duration` on or below the node, inactive systems included; 0 when there is none.
  static float LongestDuration(Node& effect);

  void Describe(Fields& fields) override;

  /// Resumes a paused system and restarts one that is no longer emitting. Does nothing on an inactive node.
  void Play(Reach reach = Reach::WithChildren);
  void Pause(Reach reach = Reach::WithChildren);
  /// Ends the emission; the particles live out their time.
  void Stop(Reach reach = Reach::WithChildren);
  /// Removes the particles.
  void Clear(Reach reach = Reach::WithChildren);

  /// From `Play` until it is paused or stopped, or its last particle has died.
  bool IsPlaying() const { return IsAlive(Reach::ThisOnly) && !isPaused && !isStopped; }
  bool IsPaused() const { return isPaused; }
  /// It has particles, or is going to emit some.
  bool IsAlive(Reach reach = Reach::WithChildren) const;
  const std::vector<Particle>& Particles() const { return particles; }
  int ParticleCount() const { return static_cast<int>(particles.size()); }
  /// Its own bytes and room for its particles.
  std::size_t MemorySize() const { return sizeof(ParticleSystem) + particles.capacity() * sizeof(Particle); }

  Bounds LocalBounds() const override;
  void Draw(DrawList& list) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  std::shared_ptr<Material> DefaultMaterial() const override { return Material::Default("sprite"); }

 private:
  std::vector<ParticleSystem*> Within(Reach reach) const;
  void Restart();
  void Tick();
  void Simulate(float seconds);
  void Move(float seconds);
  int AdvanceEmission(float seconds);
  int BurstsBetween(float from, float to) const;
  void Spawn(Vec3 worldOffset);
  /// How many units of the particles' space one unit of the node is.
  float UnitScale() const;

  void DrawQuads(DrawList& list, const Mat4& toWorld);
  void DrawMeshes(DrawList& list, const Mat4& toWorld);

  std::vector<Particle> particles;
  bool isEmitting = false;
  bool isPaused = false;
  bool isStopped = false;
  bool needsPrewarm = false;
  float time = 0;  // Within the loop; negative during the start delay.
  float owed = 0;  // The part of a particle that the rates have yet to make whole.
  std::optional<Vec3> lastPosition;
};

}  // namespace tarvo
