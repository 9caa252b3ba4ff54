#pragma once

#include "game/battle/rewards/reward_frame.h"

namespace tarvo {

/// A row of reward cards on fixed hooks.
class RewardPanel : public Component {
 public:
  void Describe(Fields& fields) override;

  /// Rewards beyond the hooks are not shown.
  void Populate(const std::vector<tarvocore::Reward>& rewards);
  void ApplyRewards();
  void Clear();

 private:
  Handle<RewardFrame> rewardTemplate;
  std::vector<Handle<Node>> rewardHooks;
};

}  // namespace tarvo
