/*
 * Puts new reward cards on a fixed row of hooks, one for each reward in order, and later plays and
 * credits them. Populate does not remove earlier cards, so Clear comes first when a panel is
 * filled again.
 */
#include "game/battle/rewards/reward_panel.h"

namespace tarvo {

const RegisterComponent<RewardPanel> REGISTRATION("RewardPanel");

void RewardPanel::Describe(Fields& fields) {
  fields.Required("RewardTemplate", rewardTemplate);
  fields.Required("RewardHooks", rewardHooks);
}

void RewardPanel::Populate(const std::vector<tarvocore::Reward>& rewards) {
  for (std::size_t index = 0; index < rewardHooks.size(); ++index) {
    rewardHooks[index]->SetActive(index < rewards.size());
    if (index >= rewards.size()) continue;
    RewardFrame::Create(*rewardTemplate, *rewardHooks[index])
        .Setup(rewards[index], true, false, RewardFrame::UNSET_SOURCE);
  }
}

void RewardPanel::ApplyRewards() {
  for (RewardFrame* card : GetNode().GetAllInChildren<RewardFrame>()) {
    card->PlayEffect();
    card->ApplyReward();
  }
}

void RewardPanel::Clear() {
  // Inactive cards are included, because a card may sit under a hook that was switched off.
  for (RewardFrame* card : GetNode().GetAllInChildren<RewardFrame>(Search::IncludeInactive)) {
    card->GetNode().Destroy();
  }
}

}  // namespace tarvo
