#pragma once

#include "core/data/pvp_rank.h"
#include "engine/scene/behaviour.h"

namespace tarvo {

class Button;
class Label;
class RankIcon;

/// One rank of the lobby's carousel: its emblem and point range, and on the player's own rank the points
/// against the next threshold. It fades and stops taking taps away from the carousel's middle.
class RankProgressObject : public Component {
 public:
  static constexpr float HIDE_THRESHOLD = 3.5f;
  static constexpr float DISABLE_THRESHOLD = 0.5f;

  void Describe(Fields& fields) override;

  /// True when this element shows the player's rank.
  bool Configure(const tarvocore::PvpRank& rank, int playerPoints, const std::string& playerRankId);
  void OnScrollDeltaUpdate(float delta, int sign);
  void OnRankRewardClicked();
  void OnRankIconClicked();

  const tarvocore::PvpRank& ConfiguredRank() const { return configuredRank; }

  Event<const tarvocore::PvpRank&> onRankRewardClicked;
  Event<const tarvocore::PvpRank&> onRankIconClicked;

 private:
  Handle<RankIcon> RankIconObject;
  Handle<Node> progressDecoration;
  Handle<Label> PlayerRankProgressText;
  Handle<Label> RankRangeText;
  std::vector<Handle<Node>> renderObjects;
  Handle<Button> rewardButton;
  Handle<Button> rankIcon;
  tarvocore::PvpRank configuredRank;
};

/// Beside the carousel: one celebratory effect for a rank at a time.
class RankParticlesContainer : public Component {
 public:
  void Describe(Fields& fields) override;

  void ShowParticle(int rankIndex);
  void HideParticles();

 private:
  Handle<Node> spawnContainer;
  std::vector<Handle<Node>> rankParticles;
  Handle<Node> currentSpark;
};

}  // namespace tarvo
