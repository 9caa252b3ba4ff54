/*
 * Loads the reward definition, picks a chest from it by index and opens the rewards screen with
 * it, handing that screen to the caller.
 */
#include "game/home/chest_presentation.h"

#include "game/battle/rewards/gacha_rewards_screen.h"
#include "game/shell/screens/ui_manager.h"
#include "game/shop/reward_definition.h"

namespace tarvo {

void ShowChest(Component& opener, int chestIndex, bool asksForTap,
               std::function<void(Handle<GachaRewardsScreen>)> onShown) {
  RewardDefinition::Load(WhileAlive(&opener, [=](const auto& definition) {
    Handle<Node> chest;
    if (definition && !definition->GachaPrefabs.empty()) {
      const auto& chests = definition->GachaPrefabs;
      // Three chests and an index of 7 give chest 2; -1 gives chest 0. An empty list is excluded
      // above because its upper bound would be -1, below the lower one.
      chest = chests[std::clamp(chestIndex, 0, static_cast<int>(chests.size()) - 1)];
    }
    UIManager::instance()->ShowScreen<GachaRewardsScreen>(
        ScreenNames::GachaRewards, {chest, asksForTap},
        [onShown](GachaRewardsScreen& screen) { onShown(&screen); });
  }));
}

}  // namespace tarvo
