/*
 * Measures how many bytes meshes, textures, clips, sprites, particle systems and audio hold. The
 * Compute methods store their results in members that the getters read, so a getter shows the last
 * measurement, not the present state. For scene objects, a Collect function gathers distinct
 * resources into a set and SumOf adds their sizes; the overall totals go over the loaded objects
 * instead. The character, arena and gem methods reset their totals before looking for their
 * objects, so a missing object reads as 0.
 */
#include "game/devtools/diagnostics/memory_usage.h"

#include <algorithm>
#include <limits>
#include <set>

#include "engine/anim/animator.h"
#include "engine/anim/clip.h"
#include "engine/audio/audio.h"
#include "engine/particles/particle_system.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/scene/scene.h"
#include "engine/ui/image.h"
#include "game/battle/director/battle_manager.h"

namespace tarvo {
namespace {

// Works on a set of pointers, so a resource reached through several components is added once.
template <class T>
std::int64_t SumOf(const std::set<const T*>& objects) {
  std::int64_t sum = 0;
  for (const T* object : objects)
    sum += static_cast<std::int64_t>(object->MemorySize());
  return sum;
}

// Takes the loaded objects themselves, whether or not a component uses them, so a total can exceed
// the sum of the scene categories.
template <class T>
std::int64_t SumOfLoaded() {
  std::int64_t sum = 0;
  for (const T* object : Counted<T>::All())
    sum += static_cast<std::int64_t>(object->MemorySize());
  return sum;
}

/// The enabled components of a kind on the active part of each tree.
template <class T, class Visit>
void ForEachActive(const std::vector<Node*>& objects, Visit visit) {
  // Trees that overlap visit a component twice; the callers insert into sets, which absorbs that.
  for (Node* object : objects) {
    for (T* component : object->GetAllInChildren<T>(Search::ActiveOnly)) {
      if (component->IsEnabled()) visit(*component);
    }
  }
}

std::set<const Mesh*> CollectMeshes(const std::vector<Node*>& objects) {
  std::set<const Mesh*> meshes;
  ForEachActive<MeshRenderer>(objects, [&meshes](MeshRenderer& renderer) {
    if (renderer.Mesh) meshes.insert(renderer.Mesh.get());
  });
  return meshes;
}

std::set<const Texture*> CollectTextures(const std::vector<Node*>& objects) {
  std::set<const Texture*> textures;
  ForEachActive<MeshRenderer>(objects, [&textures](MeshRenderer& renderer) {
    for (const auto& material : renderer.SharedMaterials()) {
      // Looks at the main texture only. The property is checked first because a material need not
      // have it.
      if (!material || !material->HasProperty(Material::MAIN_TEXTURE)) continue;
      if (const auto texture = material->GetTexture(Material::MAIN_TEXTURE)) textures.insert(texture.get());
    }
  });
  return textures;
}

std::set<const Clip*> CollectAnimationClips(const std::vector<Node*>& objects) {
  std::set<const Clip*> clips;
  ForEachActive<Animator>(objects, [&clips](Animator& animator) {
    // An animator without a controller adds nothing.
    if (!animator.Controller()) return;
    for (const auto& clip : animator.Controller()->Clips()) {
      if (clip) clips.insert(clip.get());
    }
  });
  return clips;
}

}  // namespace

std::string MemoryUsage::GetCharacterName(int i) const {
  // GetCharacterCount is the upper bound here and in the size getters, so before the first
  // measurement any index takes this branch.
  if (i < 0 || i >= GetCharacterCount()) return "Not Loaded";
  return charactersMemorySize[static_cast<std::size_t>(i)].name;
}

std::int64_t MemoryUsage::GetCharacterMeshSize(int i) const {
  if (i < 0 || i >= GetCharacterCount()) return 0;
  return charactersMemorySize[static_cast<std::size_t>(i)].meshMemorySize;
}

std::int64_t MemoryUsage::GetCharacterTextureSize(int i) const {
  if (i < 0 || i >= GetCharacterCount()) return 0;
  return charactersMemorySize[static_cast<std::size_t>(i)].textureMemorySize;
}

std::int64_t MemoryUsage::GetCharacterAnimationClipSize(int i) const {
  if (i < 0 || i >= GetCharacterCount()) return 0;
  return charactersMemorySize[static_cast<std::size_t>(i)].animationClipMemorySize;
}

std::string MemoryUsage::BytesToText(int, int) {
  return {};
}

void MemoryUsage::ComputeTotalMemoryUsage() {
  _totalMeshMemorySize = SumOfLoaded<Mesh>();
  _totalTextureMemorySize = SumOfLoaded<Texture>();
  _totalAnimationClipMemorySize = SumOfLoaded<Clip>();
  _totalVfxMemorySize = SumOfLoaded<ParticleSystem>();
}

// Measures each character by itself and adds the results. Sharing is removed within a character
// but not between characters: a 2 MB mesh used by two of them adds 4 MB to the total.
void MemoryUsage::ComputeCharacterMemoryUsage() {
  _characterMeshMemorySize = 0;
  _characterTextureMemorySize = 0;
  const Handle<BattleManager> battle = BattleManager::instance();
  // The totals are already 0 here, while the records of the last measurement remain.
  if (!battle) return;
  const std::map<std::string, Node*> characters = battle->GetCharacterObjects();
  if (characters.empty()) return;
  // Cleared only once there are characters to replace the old records.
  charactersMemorySize.clear();
  // The map is ordered by id, so the record indices follow that order and not the players' sides.
  for (const auto& [id, object] : characters) {
    if (!object) continue;
    // Clip sizes are kept in the record alone; there is no total for them.
    CharacterMemorySize record{.name = id,
                               .meshMemorySize = GetMeshMemoryUsage(*object),
                               .textureMemorySize = GetTextureMemoryUsage(*object),
                               .animationClipMemorySize = GetAnimationClipMemoryUsage(*object)};
    _characterMeshMemorySize += record.meshMemorySize;
    _characterTextureMemorySize += record.textureMemorySize;
    charactersMemorySize.push_back(std::move(record));
  }
}

void MemoryUsage::ComputeArenaMemoryUsage() {
  _arenaMeshMemorySize = 0;
  _arenaTextureMemorySize = 0;
  const Handle<BattleManager> battle = BattleManager::instance();
  // With no battle or no arena, both sizes stay at 0.
  Node* arena = battle ? battle->GetArenaObject() : nullptr;
  if (!arena) return;
  _arenaMeshMemorySize = GetMeshMemoryUsage(*arena);
  _arenaTextureMemorySize = GetTextureMemoryUsage(*arena);
}

void MemoryUsage::ComputeGemMemoryUsage() {
  _gemMeshMemorySize = 0;
  _gemTextureMemorySize = 0;
  std::vector<Node*> containers;
  for (const char* name : {"Gem Container 0", "Gem Container 1"}) {
    // A container that isn't found is left out, and with neither the sums over empty sets are 0.
    if (Node* container = Scene::Find(name)) containers.push_back(container);
  }
  // Both containers go in together, so a mesh that the two boards share counts once.
  _gemMeshMemorySize = GetMeshMemoryUsage(containers);
  _gemTextureMemorySize = GetTextureMemoryUsage(containers);
}

void MemoryUsage::ComputeUiMemoryUsage() {
  _uiImageMemorySize = 0;
  Node* interface = Scene::Find("UIManager");
  if (!interface) return;
  std::set<const Sprite*> sprites;
  std::set<const Texture*> textures;
  ForEachActive<Image>({interface}, [&sprites, &textures](Image& image) {
    const auto& sprite = image.GetSprite();
    // An image without a sprite, or whose sprite has no texture, is skipped whole.
    if (!sprite || !sprite->Texture) return;
    sprites.insert(sprite.get());
    // Sprites cut from one atlas share its texture, which the set then counts once.
    textures.insert(sprite->Texture.get());
  });
  _uiImageMemorySize = SumOf(sprites) + SumOf(textures);
}

void MemoryUsage::ComputeAudioMemoryUsage() {
  const std::size_t bytes = Audio::GetMixer().AllocatedBytes();
  // Capped because the member is 32 bits wide: 3 GB would not fit and is stored as 2147483647.
  _totalAudioMemorySize = static_cast<std::int32_t>(
      std::min<std::size_t>(bytes, static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())));
}

std::int64_t MemoryUsage::GetMeshMemoryUsage(Node& object) {
  return GetMeshMemoryUsage(std::vector<Node*>{&object});
}

std::int64_t MemoryUsage::GetMeshMemoryUsage(const std::vector<Node*>& objects) {
  return SumOf(CollectMeshes(objects));
}

std::int64_t MemoryUsage::GetTextureMemoryUsage(Node& object) {
  return GetTextureMemoryUsage(std::vector<Node*>{&object});
}

std::int64_t MemoryUsage::GetTextureMemoryUsage(const std::vector<Node*>& objects) {
  return SumOf(CollectTextures(objects));
}

std::int64_t MemoryUsage::GetAnimationClipMemoryUsage(Node& object) {
  return GetAnimationClipMemoryUsage(std::vector<Node*>{&object});
}

std::int64_t MemoryUsage::GetAnimationClipMemoryUsage(const std::vector<Node*>& objects) {
  return SumOf(CollectAnimationClips(objects));
}

}  // namespace tarvo
