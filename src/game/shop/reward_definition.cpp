/*
 * Loads the chest templates from the "rewards" package, decodes them from JSON and finds one by
 * its node's name.
 */
#include "game/shop/reward_definition.h"

#include "game/content/packages/asset_bundle_manager.h"

namespace tarvo {

void RewardDefinition::Load(std::function<void(std::shared_ptr<RewardDefinition>)> callback) {
  AssetBundleManager::LoadAssetFromBundleAsync<RewardDefinition>("rewards", "RewardDefinition",
                                                                 std::move(callback));
}

std::shared_ptr<RewardDefinition> RewardDefinition::Decode(const AssetData& data) {
  return std::make_shared<RewardDefinition>(FromJson<RewardDefinition>(Json::Parse(data.Bytes)));
}

Handle<Node> RewardDefinition::Find(std::string_view chestName) const {
  // The projection reads the name through each handle it passes, so the entries up to the match
  // must point to a node.
  const auto found =
      std::ranges::find(GachaPrefabs, chestName, [](const auto& chest) { return chest->Name(); });
  return found == GachaPrefabs.end() ? nullptr : *found;
}

}  // namespace tarvo
