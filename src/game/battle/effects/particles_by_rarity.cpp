/*
 * Shows one entry of a list laid out by rarity and hides the others. The overloads that take a
 * name look up its index and pass it to the overloads that take an index, which end in ShowOnly.
 * Effects and pictures are separate lists, so each falls back to its first block on its own.
 */
#include "game/battle/effects/particles_by_rarity.h"

#include "core/progression/reward.h"
#include "engine/particles/particle_system.h"
#include "engine/ui/image.h"

namespace tarvo {
namespace {

const RegisterComponent<ParticlesByRarity> REGISTRATION("ParticlesByRarity");

constexpr auto& RARITIES = tarvocore::Reward::RewardRarity;

// The index is the name's place in RARITIES, matched exactly. An unknown name gives no index, and
// the callers then leave the lists untouched.
std::optional<int> RarityIndex(std::string_view rarity) {
  const auto found = std::ranges::find(RARITIES, rarity);
  if (found == RARITIES.end()) return std::nullopt;
  return static_cast<int>(found - RARITIES.begin());
}

template <class T>
T* ShowOnly(const std::vector<Handle<T>>& entries, int index, int offset) {
  // With blocks of four, index 2 and offset 1 select entry 6. A list of only four entries has no
  // such place, so entry 2 is shown instead. If the index itself lies past the end, everything is
  // hidden and the result is null.
  const auto inBlock = index + offset * std::ssize(RARITIES);
  const auto selected = inBlock < std::ssize(entries) ? inBlock : index;
  T* shown = nullptr;
  for (int position = 0; position < std::ssize(entries); ++position) {
    // An empty entry is skipped but still takes up its place, which keeps the later rarities in
    // position.
    if (entries[position]) entries[position]->GetNode().SetActive(position == selected);
    if (position == selected) shown = entries[position];
  }
  return shown;
}

}  // namespace

void ParticlesByRarity::Describe(Fields& fields) {
  fields.Optional("RarityParticleSystems", rarityParticleSystems);
  fields.Optional("RarityImages", rarityImages);
}

ParticleSystem* ParticlesByRarity::SelectRarity(int index, int offset) {
  return ShowOnly(rarityParticleSystems, index, offset);
}

Image* ParticlesByRarity::SelectImageRarity(int index, int offset) {
  return ShowOnly(rarityImages, index, offset);
}

void ParticlesByRarity::ActivateObjectsForRarity(int index, int offset) {
  SelectRarity(index, offset);
  SelectImageRarity(index, offset);
}

void ParticlesByRarity::Play(int index, int offset) {
  // Selecting comes first because it activates the node that the system is to play on. The
  // pictures are not touched.
  if (ParticleSystem* selected = SelectRarity(index, offset)) selected->Play();
}

ParticleSystem* ParticlesByRarity::SelectRarity(std::string_view rarity, int offset) {
  const auto index = RarityIndex(rarity);
  return index ? SelectRarity(*index, offset) : nullptr;
}

Image* ParticlesByRarity::SelectImageRarity(std::string_view rarity, int offset) {
  const auto index = RarityIndex(rarity);
  return index ? SelectImageRarity(*index, offset) : nullptr;
}

void ParticlesByRarity::ActivateObjectsForRarity(std::string_view rarity, int offset) {
  if (const auto index = RarityIndex(rarity)) ActivateObjectsForRarity(*index, offset);
}

void ParticlesByRarity::Play(std::string_view rarity, int offset) {
  if (const auto index = RarityIndex(rarity)) Play(*index, offset);
}

}  // namespace tarvo
