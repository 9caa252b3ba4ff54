/*
 * Supplies the texts, tints and pictures for displaying a tour. The text helpers work from the
 * stage count, and the loading routine fills two images over time from the tour's current stage.
 */
#include "game/home/tour/tour_display.h"

#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "game/content/packages/asset_bundle_manager.h"
#include "game/content/resource_constants.h"

namespace tarvo {

const char* ChallengeTerm(const tarvocore::Tour& tour) {
  return StageCount(tour) > 1 ? "IDS_TARVO_D01_UI_WORLDTOUR_CHALLENGE_DEFEAT_X"
                              : "IDS_TARVO_D01_UI_WORLDTOUR_CHALLENGE_DEFEAT_X_SINGLE";
}

std::string StagesParameter(const tarvocore::Tour* tour) {
  // Without a tour the placeholder stands in for the number.
  return tour ? std::to_string(StageCount(*tour)) : "??";
}

void Tint(const std::vector<Handle<Graphic>>& graphics, Color color) {
  for (const auto& graphic : graphics) {
    graphic->SetColor(color);
  }
}

// The tour is taken by value so that the coroutine owns it: stage points into this copy and must
// stay valid across the waits.
Routine LoadStagePictures(tarvocore::Tour tour, IconType iconType, Handle<Image> opponent,
                          Handle<Image> arena) {
  // Clearing first keeps old pictures from showing during the load, or when there is no current
  // stage.
  opponent->SetSprite(nullptr);
  arena->SetSprite(nullptr);
  const tarvocore::TourStage* stage = tour.GetCurrentStage();
  if (!stage) co_return;

  const Answer<std::shared_ptr<Sprite>> opponentLoad;
  const Answer<std::shared_ptr<Sprite>> arenaLoad;
  // Both loads are requested before the first wait, so the arena's does not have to wait for the
  // opponent's to finish.
  CharacterLoader::LoadIcon(stage->CharacterID, iconType, opponentLoad);
  AssetBundleManager::LoadAssetFromBundleAsync<Sprite>(ResourceConstants::ARENA_ICONS_ASSET_BUNDLE,
                                                       stage->ArenaID + "_bg_pve", arenaLoad);
  const auto opponentPicture = co_await opponentLoad;
  opponent->SetSprite(opponentPicture);
  const auto arenaPicture = co_await arenaLoad;
  arena->SetSprite(arenaPicture);
}

}  // namespace tarvo
