/*
 * Fills the description slots from the gacha definitions of the current wheel, matching the slot
 * at each index with the rarity at the same index.
 */
#include "game/shop/wheel/fortune_wheel_boat_info_screen.h"

#include "game/backend/player/fortune_wheel.h"
#include "game/backend/player/play_fab_user_data.h"
#include "game/shop/gacha_description.h"

namespace tarvo {
namespace {

const RegisterComponent<FortuneWheelBoatInfoScreen> REGISTRATION("FortuneWheelBoatInfoScreen");

}  // namespace

void FortuneWheelBoatInfoScreen::Describe(Fields& fields) {
  TarvoScreen::Describe(fields);
  fields.Optional("GachaDescriptions", GachaDescriptions);
}

Routine FortuneWheelBoatInfoScreen::Init(ScreenOptions) {
  const auto& context = PlayFabUserData::instance()->FortuneWheel().fortuneWheelContext;
  if (context) {
    // Stops at the shorter list, so a scene with fewer slots simply shows fewer rarities.
    for (std::size_t i = 0; i < RARITIES.size() && i < GachaDescriptions.size(); ++i) {
      const auto found = context->GachaDefinitions.find(RARITIES[i]);
      if (found != context->GachaDefinitions.end() && GachaDescriptions[i]) {
        // Passes a pointer into the wheel's context, not a copy.
        GachaDescriptions[i]->Initialize(&found->second, false);
      }
    }
  }
  co_return;
}

}  // namespace tarvo
