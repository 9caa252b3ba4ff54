#pragma once

#include "engine/scene/behaviour.h"

namespace tarvo {

class Animator;

/// On the root of a chest's template: drives every animator below it.
class AnimatedChest : public Component {
 public:
  void Describe(Fields& fields) override;

  void Open(bool on);
  /// The restless pose of a chest that is yet to be opened.
  void Prepurchase(bool on);
  /// The jolt of an open chest as another item comes out.
  void Loop();
  /// Shows the group of that rarity and hides the others.
  void SetParticles(std::string_view particleGroupName);

 private:
  struct RarityConfiguration {
    void Describe(Fields& fields);

    std::string RarityName;
    Handle<Node> ParticlesForRarity;
  };

  void Update() override;
  void SetParameter(std::string_view name, bool value);

  std::vector<Handle<Animator>> animators;
  // Switches for a template or a clip; a change takes effect on the next frame.
  bool open = false;
  bool prePurchase = false;
  bool loop = false;
  std::vector<RarityConfiguration> vfxConfig;
  bool lastOpen = false;
  bool lastPrePurchase = false;
};

}  // namespace tarvo
