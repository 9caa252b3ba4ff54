#pragma once

#include "core/data/pvp_rank.h"
#include "engine/scene/behaviour.h"

namespace tarvo {

class Image;
class Label;

/// A rank's emblem, with its title bar, stars and name.
class RankIcon : public Component {
 public:
  enum class VFXSize { NONE, BIG, MEDIUM, SMALL };

  void Describe(Fields& fields) override;

  /// No rank shows a plain emblem alone. Each call with `enableVFX` adds an effect, and the grey of a rank
  /// that is not open yet stays.
  void Configure(const tarvocore::PvpRank* rank, bool enableVFX);

  const std::optional<tarvocore::PvpRank>& ConfiguredRank() const { return configuredRank; }
  Image* RankImage() const { return currentRankImage; }

  Color LockedTint{0.53f, 0.53f, 0.53f, 1};

 private:
  void SpawnEffect(const tarvocore::PvpRank& rank);
  void ShowAsLocked();

  Handle<Label> rankingNameText;
  Handle<Image> currentRankImage;
  Handle<Image> titleBarImage;
  Handle<Image> superUltraImage;
  Handle<Node> vfxHook;
  VFXSize sizeOfVFX = VFXSize::NONE;
  Handle<Node> comingSoon;
  std::optional<tarvocore::PvpRank> configuredRank;
};

}  // namespace tarvo
