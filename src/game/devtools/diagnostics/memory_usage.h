#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tarvo {

class Node;

/// Adds up what the characters, the arena, the gem boards, the interface, the sound and all loaded meshes,
/// textures, clips and particle systems hold, each category against a budget. It is a measuring aid for
/// diagnostic tools: every measurement walks scene trees or every loaded object, so run it on demand.
class MemoryUsage {
 public:
  static constexpr std::int64_t kb = 1024;
  static constexpr std::int64_t mb = 1'048'576;
  static constexpr std::int64_t budgetCharacterMeshMemorySize = 4 * mb;
  static constexpr std::int64_t budgetCharacterTextureMemorySize = 5 * mb;
  static constexpr std::int64_t budgetCharacterAnimationClipMemorySize = 40 * mb;
  static constexpr std::int64_t budgetArenaMeshMemorySize = 50 * mb;
  static constexpr std::int64_t budgetArenaTextureMemorySize = 300 * mb;
  static constexpr std::int64_t budgetUiImageMemorySize = 120 * mb;

  struct CharacterMemorySize {
    std::string name;
    std::int64_t meshMemorySize = 0;
    std::int64_t textureMemorySize = 0;
    std::int64_t animationClipMemorySize = 0;
  };

  std::int64_t CharacterMeshMemorySize() const { return _characterMeshMemorySize; }
  std::int64_t CharacterTextureMemorySize() const { return _characterTextureMemorySize; }
  std::int64_t ArenaMeshMemorySize() const { return _arenaMeshMemorySize; }
  std::int64_t ArenaTextureMemorySize() const { return _arenaTextureMemorySize; }
  std::int64_t GemMeshMemorySize() const { return _gemMeshMemorySize; }
  std::int64_t GemTextureMemorySize() const { return _gemTextureMemorySize; }
  std::int64_t TotalMeshMemorySize() const { return _totalMeshMemorySize; }
  std::int64_t TotalTextureMemorySize() const { return _totalTextureMemorySize; }
  std::int64_t TotalAnimationClipMemorySize() const { return _totalAnimationClipMemorySize; }
  std::int32_t TotalAudioMemorySize() const { return _totalAudioMemorySize; }
  std::int64_t UiImageMemorySize() const { return _uiImageMemorySize; }
  std::int64_t TotalVfxMemorySize() const { return _totalVfxMemorySize; }

  /// 0 until characters have been measured once.
  int GetCharacterCount() const { return static_cast<int>(charactersMemorySize.size()); }
  /// "Not Loaded" for an index outside the records.
  std::string GetCharacterName(int i) const;
  /// 0 for an index outside the records.
  std::int64_t GetCharacterMeshSize(int i) const;
  std::int64_t GetCharacterTextureSize(int i) const;
  std::int64_t GetCharacterAnimationClipSize(int i) const;
  /// Reserved for a read-out against a budget; it gives no text yet.
  static std::string BytesToText(int size, int budget);

  /// Every loaded mesh, texture, clip and particle system, in a scene or not.
  void ComputeTotalMemoryUsage();
  /// Each character on the battle's stage. With none there, the earlier records stay.
  void ComputeCharacterMemoryUsage();
  void ComputeArenaMemoryUsage();
  /// The objects named "Gem Container 0" and "Gem Container 1".
  void ComputeGemMemoryUsage();
  /// The sprites and textures of the images under the "UIManager" object.
  void ComputeUiMemoryUsage();
  void ComputeAudioMemoryUsage();

  // What active components under one or more objects hold; what several share counts once.

  static std::int64_t GetMeshMemoryUsage(Node& object);
  static std::int64_t GetMeshMemoryUsage(const std::vector<Node*>& objects);
  /// The main textures of the materials of the mesh renderers.
  static std::int64_t GetTextureMemoryUsage(Node& object);
  static std::int64_t GetTextureMemoryUsage(const std::vector<Node*>& objects);
  /// The clips of the animators' controllers.
  static std::int64_t GetAnimationClipMemoryUsage(Node& object);
  static std::int64_t GetAnimationClipMemoryUsage(const std::vector<Node*>& objects);

 private:
  std::int64_t _characterMeshMemorySize = 0;
  std::int64_t _characterTextureMemorySize = 0;
  std::int64_t _arenaMeshMemorySize = 0;
  std::int64_t _arenaTextureMemorySize = 0;
  std::int64_t _gemMeshMemorySize = 0;
  std::int64_t _gemTextureMemorySize = 0;
  std::int64_t _totalMeshMemorySize = 0;
  std::int64_t _totalTextureMemorySize = 0;
  std::int64_t _totalAnimationClipMemorySize = 0;
  std::int32_t _totalAudioMemorySize = 0;
  std::int64_t _uiImageMemorySize = 0;
  std::int64_t _totalVfxMemorySize = 0;
  std::vector<CharacterMemorySize> charactersMemorySize;
};

}  // namespace tarvo
