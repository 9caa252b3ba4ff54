#pragma once

#include "engine/ui/pointer_event.h"
#include "game/shell/screens/tarvo_screen.h"

namespace tarvocore {
class PvpRank;
}

namespace tarvo {

class ParticleSystem;
class RankIcon;

/// The popup in which the old rank's emblem gives way to the new one's. A tap closes it.
///
/// Options: the old and the new `PvpRank`.
class RankUpScreen : public TarvoScreen, public ClickListener {
 public:
  void Describe(Fields& fields) override;
  void OnPointerClick(PointerEvent& /*pointer*/) override { Exit(); }

 protected:
  Routine Init(ScreenOptions options) override;

 private:
  using Effects = std::vector<Handle<ParticleSystem>>;

  void ShowChange(const tarvocore::PvpRank& oldRank, const tarvocore::PvpRank& newRank);
  static void ConfigureRankIcon(const tarvocore::PvpRank& rank, RankIcon& emblem, const Effects& swirlEffects,
                                const Effects& electricEffects);

  Handle<RankIcon> newRankIcon;
  Handle<Node> inEffectsObject;
  Effects swirls;
  Effects electrics;
  Handle<RankIcon> oldRankIcon;
  Handle<Node> outEffectsObject;
  Effects oldSwirls;
  Effects oldElectrics;
  Handle<Node> promotionTitle;
  Handle<Node> demotionTitle;
};

}  // namespace tarvo
