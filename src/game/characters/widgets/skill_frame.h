#pragma once

#include "engine/scene/behaviour.h"

namespace tarvocore {
class AbilityDatabaseElement;
}

namespace tarvo {

class Image;
class Label;

/// The card that shows one skill. It skips whatever its template leaves out.
class SkillFrame : public Component {
 public:
  struct Look {
    bool IsMini = false;
    /// Shows a normal skill even when the player has neither unlocked nor equipped it.
    bool SkipLock = false;
    bool UseRarityLabelColor = false;
  };

  void Describe(Fields& fields) override;

  /// `level` counts from 0. A card that has been locked stays so until `SetFilled`.
  void Configure(const tarvocore::AbilityDatabaseElement& skill, std::string characterId, int level,
                 Look look);
  void Lock() { SetFilled(false); }
  void SetFilled(bool state);

  const tarvocore::AbilityDatabaseElement* ConfiguredSkill() const { return configuredSkill; }
  const std::string& ConfiguredCharacterId() const { return configuredCharacterId; }
  int ConfiguredLevel() const { return configuredLevel; }

 private:
  bool IsHiddenFromPlayer(bool skipLock) const;
  void LoadIcon(bool isMini);

  Handle<Image> iconImage;
  Handle<Node> filledGroup;
  Handle<Node> emptyGroup;
  std::vector<Handle<Image>> rarityBackgroundImages;
  Handle<Label> nameLabel;
  Handle<Label> descLabel;

  const tarvocore::AbilityDatabaseElement* configuredSkill = nullptr;
  std::string configuredCharacterId;
  int configuredLevel = 0;
};

}  // namespace tarvo
