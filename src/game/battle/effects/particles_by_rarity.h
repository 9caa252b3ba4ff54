#pragma once

#include <string_view>
#include <vector>

#include "engine/scene/behaviour.h"

namespace tarvo {

class Image;
class ParticleSystem;

/// Shows the effect or picture of one rarity and hides the others. Each list holds blocks of four, from
/// "Common" to "Legendary"; `offset` picks the block, or the first when the list has no such block.
class ParticlesByRarity : public Component {
 public:
  void Describe(Fields& fields) override;

  /// These return the entry that is shown, or null.
  ParticleSystem* SelectRarity(int index, int offset = 0);
  Image* SelectImageRarity(int index, int offset = 0);
  void ActivateObjectsForRarity(int index, int offset = 0);
  void Play(int index, int offset = 0);

  /// A name that is no rarity changes nothing.
  ParticleSystem* SelectRarity(std::string_view rarity, int offset = 0);
  Image* SelectImageRarity(std::string_view rarity, int offset = 0);
  void ActivateObjectsForRarity(std::string_view rarity, int offset = 0);
  void Play(std::string_view rarity, int offset = 0);

 private:
  std::vector<Handle<ParticleSystem>> rarityParticleSystems;
  std::vector<Handle<Image>> rarityImages;
};

}  // namespace tarvo
