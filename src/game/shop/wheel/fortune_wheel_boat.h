#pragma once

#include <map>

#include "core/progression/reward.h"
#include "engine/scene/behaviour.h"

namespace tarvocore {
class CharacterDatabase;
}

namespace tarvo {

/// A boat of the prize wheel: it shows its rewards as small models sorted into the slots of one layout, and
/// a rarity effect; when it has won it plays its opening effect and then switches itself off. The wheel
/// scene clones one from the template for each box.
class FortuneWheelBoat : public Component {
 public:
  static constexpr const char* COLORSREWARDSUFFIX = "_col";
  static constexpr const char* CHARACTEROBJECTSID = "CH";
  static constexpr const char* SKINSOBJECTSID = "SK";
  static constexpr const char* COLORSOBJECTSID = "COL";
  static constexpr const char* VFXOBJECTSID = "VFX";
  static constexpr const char* OPENVFXOBJECTSID = "VFXEND";
  static const std::map<std::string, int, std::less<>> RarityPriority;

  /// One slot layout: the children of `RewardContainer` are its slots.
  struct RewardGroup {
    Handle<Node> RewardContainer;
    int NumberOfRewards() const;
    void Describe(Fields& fields);
  };
  struct RarityObject {
    std::string RarityName;
    Handle<Node> RarityModel;
    void Describe(Fields& fields);
  };
  /// The models of one display kind, by rarity.
  struct RewardRarityObjects {
    std::string ObjectId;
    std::vector<RarityObject> RarityObects;
    void Describe(Fields& fields);
  };

  void Describe(Fields& fields) override;

  void Configure(const std::vector<tarvocore::Reward>& rewards, const std::string& rarity);
  void OpenBoat();
  /// The opening effect has ended and the boat has switched itself off.
  bool BoatFinished() const { return !IsEnabled(); }

  /// One reward of each display kind, in the order of each kind's first reward: the rarest of that kind,
  /// the first among equals.
  static std::vector<tarvocore::Reward> GroupRewards(const std::vector<tarvocore::Reward>& rewards,
                                                     const tarvocore::CharacterDatabase& characters);
  static std::string GetSearchId(const std::string& rewardId, const tarvocore::CharacterDatabase& characters);
  /// A clone of the first model listed for that kind and rarity, or null.
  Node* GetRarityObject(std::string_view objectId, std::string_view rarity);
  Node* GetRewardObject(const tarvocore::Reward& reward);

  Handle<Node> VFXHook;
  float TimeToDisableObjects = 1;
  std::vector<RewardGroup> RewardGroups;
  std::vector<RewardRarityObjects> RewardObjects;
  Handle<Node> BoatVFX;
  Handle<Node> BoatRewardGroup;
  std::string BoatRarity;
  float DisableObjectsTime = 0;
  float ParticleEndTime = 0;
  bool Opened = false;

 protected:
  void Update() override;

 private:
  Node& Hook() { return VFXHook ? *VFXHook : GetNode(); }
  void HideRewardGroup();
};

}  // namespace tarvo
