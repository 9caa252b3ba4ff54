#pragma once

#include <optional>

#include "engine/scene/behaviour.h"
#include "game/battle/setup/battle_parameters.h"

namespace tarvo {

class Label;
class RankIcon;

/// A player's name, rank points and rank.
class RankInfoComponent : public Component {
 public:
  void Describe(Fields& fields) override;
  /// Without a record it shows the local player. `logMatchmakeEvent` reports how far below the local player
  /// the record's points are.
  void SetupRankInfo(const std::optional<BattleParameters::UserInfo>& userInfo, bool logMatchmakeEvent);

 private:
  Handle<Label> rankNameText;
  Handle<Label> rankAmount;
  Handle<RankIcon> rankIcon;
};

}  // namespace tarvo
