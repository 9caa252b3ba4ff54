/*
 * Shows a change of rank by setting up two emblems and tinting their particle effects to match.
 * `Init` takes both ranks from the options, `ShowChange` tells a promotion from a demotion and
 * sets titles, effects and sound to suit, and `ConfigureRankIcon` does the same work for either
 * emblem.
 */
#include "game/battle/results/rank_up_screen.h"

#include "base/log.h"
#include "core/data/pvp_rank.h"
#include "engine/anim/animator.h"
#include "engine/particles/particle_system.h"
#include "game/battle/behaviours/rank_up_audio_behaviour.h"
#include "game/battle/definitions/puzzle_definition.h"
#include "game/battle/widgets/rank_icon.h"

namespace tarvo {
namespace {

using tarvocore::PvpRank;

const RegisterComponent<RankUpScreen> REGISTRATION("RankUpScreen");

constexpr const char* RAMP_PROPERTY_NAME = "_Ramp";

}  // namespace

void RankUpScreen::Describe(Fields& fields) {
  TarvoScreen::Describe(fields);
  fields.Required("NewRankIcon", newRankIcon);
  fields.Optional("InEffectsObject", inEffectsObject);
  fields.Optional("Swirls", swirls);
  fields.Optional("Electrics", electrics);
  fields.Required("OldRankIcon", oldRankIcon);
  fields.Optional("OutEffectsObject", outEffectsObject);
  fields.Optional("OldSwirls", oldSwirls);
  fields.Optional("OldElectrics", oldElectrics);
  fields.Required("PromotionTitle", promotionTitle);
  fields.Required("DemotionTitle", demotionTitle);
}

Routine RankUpScreen::Init(ScreenOptions options) {
  if (options.Count() < 2) {
    // The popup still opens, as its layout left it, and a tap still closes it.
    Log::Error("RankUpScreen: incorrect parameters");
  } else {
    ShowChange(options.Get<PvpRank>(0), options.Get<PvpRank>(1));
  }
  co_await NextFrame();
}

void RankUpScreen::ShowChange(const PvpRank& oldRank, const PvpRank& newRank) {
  ConfigureRankIcon(oldRank, *oldRankIcon, oldSwirls, oldElectrics);
  ConfigureRankIcon(newRank, *newRankIcon, swirls, electrics);

  // Ranks are ordered by their minimum points: 1000 to 1200 is a promotion. Equal minimums count
  // as a demotion.
  const bool isPromotion = oldRank.Min < newRank.Min;
  if (inEffectsObject) inEffectsObject->SetActive(isPromotion);
  if (outEffectsObject) outEffectsObject->SetActive(isPromotion);
  promotionTitle->SetActive(isPromotion);
  demotionTitle->SetActive(!isPromotion);
  // The animator and its behaviour are used without a test, so the popup's layout must have both.
  Get<Animator>()->GetBehaviour<RankUpAudioBehaviour>()->RankUp = isPromotion;
}

void RankUpScreen::ConfigureRankIcon(const PvpRank& rank, RankIcon& emblem, const Effects& swirlEffects,
                                     const Effects& electricEffects) {
  emblem.Configure(&rank, true);
  const auto ramp = PuzzleDefinition::Instance()->GetRampTextureFromRankId(rank.Id);
  // Without a ramp the emblem is already configured and the particles keep the texture they have.
  if (!ramp) return;
  for (const Effects* effects : {&swirlEffects, &electricEffects}) {
    for (const auto& effect : *effects) {
      effect->MaterialInstance()->SetTexture(RAMP_PROPERTY_NAME, ramp);
    }
  }
}

}  // namespace tarvo
