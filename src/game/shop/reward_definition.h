#pragma once

#include "engine/assets/asset.h"
#include "engine/scene/behaviour.h"

namespace tarvo {

/// The chests' templates, from the plainest to the richest. They live as long as the package "rewards".
class RewardDefinition : public Asset {
 public:
  static constexpr std::string_view KIND = "reward_definition";

  /// Answers null when the package cannot be loaded.
  static void Load(std::function<void(std::shared_ptr<RewardDefinition>)> callback);
  static std::shared_ptr<RewardDefinition> Decode(const AssetData& data);
  void Describe(Fields& fields) { fields.Required("GachaPrefabs", GachaPrefabs); }

  /// Empty for a name that no chest has.
  Handle<Node> Find(std::string_view chestName) const;

  std::vector<Handle<Node>> GachaPrefabs;
};

}  // namespace tarvo
