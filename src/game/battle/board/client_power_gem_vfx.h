#pragma once

#include "engine/particles/particle_system.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/behaviour.h"

namespace tarvo {

/// The root of the effect on a power gem that can charge a skill.
class ClientPowerGemVFX : public Component {
 public:
  void Describe(Fields& fields) override;

  /// Lays the borders around a power gem of that many cells, and fills it with the particles.
  void Fit(Vec2 cells);

  Handle<MeshRenderer> BorderSkillVFX;
  /// Its parent also holds the particles, and is hidden unless one of the side's characters has the colour.
  Handle<MeshRenderer> BorderAffinityVFX;
  Handle<ParticleSystem> CenterAffinityVFX;

 private:
  std::shared_ptr<Sprite> borderPicture;
  /// How far the picture reaches beyond the power gem, in cells.
  float borderMargin = 0;
};

}  // namespace tarvo
