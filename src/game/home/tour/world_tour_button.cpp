/*
 * Shows one tour in brief from values that the caller has already worked out, sprite and colour
 * included, so nothing is looked up here but the translated unit.
 */
#include "game/home/tour/world_tour_button.h"

#include "engine/localization/localization.h"
#include "engine/text/label.h"
#include "engine/ui/image.h"
#include "game/home/tour/tour_display.h"

namespace tarvo {

const RegisterComponent<WorldTourButton> REGISTRATION("WorldTourButton");

void WorldTourButton::Describe(Fields& fields) {
  fields.Optional("difficultyColoredGraphics", difficultyColoredGraphics);
  fields.Required("cpText", cpText);
  fields.Required("rewardImage", rewardImage);
  fields.Required("timeLimitedTimerText", timeLimitedTimerText);
  fields.Required("countdownFrame", countdownFrame);
  fields.Required("activeFrame", activeFrame);
}

void WorldTourButton::UpdateData(const tarvocore::Tour& tour, std::shared_ptr<Sprite> reward,
                                 Color difficultyColor) {
  // One frame replaces the other: with two stages left the active frame shows, and with none left
  // the countdown does. A negative count would hide both.
  activeFrame->SetActive(StagesLeft(tour) > 0);
  countdownFrame->SetActive(StagesLeft(tour) == 0);
  timeLimitedTimerText->SetActive(tour.TimeLimited());
  cpText->SetText(fmt::format("+{}{}", tour.CP, Localization::Translate("CP")));
  rewardImage->SetSprite(std::move(reward));
  Tint(difficultyColoredGraphics, difficultyColor);
}

}  // namespace tarvo
