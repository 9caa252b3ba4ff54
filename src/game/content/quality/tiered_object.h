#pragma once

#include <cstdint>
#include <vector>

#include "game/content/quality/quality_manager.h"

namespace tarvo {

class ParticleSystem;

/// Switches its node, or some others, off on devices of one quality tier. It acts when first enabled and then
/// removes itself.
class TieredObject : public Component {
 public:
  void Describe(Fields& fields) override;
  /// Tiers the objects when `activeTier` is the component's own.
  void UpdateFromTier(QualityTier activeTier, bool destroyAfter);
  virtual void RunTiering();

 private:
  void OnEnable() override;

  QualityTier tier = QualityTier::defaultQuality;
  bool deactivateSelf = false;
  std::vector<Handle<Node>> childrenToDeactivate;
};

/// Also thins out particle systems on that tier.
class TieredParticleSystem : public TieredObject {
 public:
  struct ParticleBurst {
    float Time = 0;
    std::int16_t Min = 0;
    std::int16_t Max = 0;

    void Describe(Fields& fields);
  };

  struct ParticleParameters {
    Handle<ParticleSystem> particleSystem;
    int maxParticles = 1000;
    int rateOverTime = 0;
    int rateOverDistance = 0;
    /// With none, the system keeps its own.
    std::vector<ParticleBurst> bursts;

    void Describe(Fields& fields);
  };

  void Describe(Fields& fields) override;
  void RunTiering() override;

 private:
  std::vector<ParticleParameters> particleParameters;
};

}  // namespace tarvo
