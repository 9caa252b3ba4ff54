#pragma once

// What a marker and the tour panel show in the same way.

#include "core/progression/world_tour.h"
#include "engine/scene/behaviour.h"
#include "game/battle/character/character_loader.h"

namespace tarvo {

class Graphic;
class Image;

inline int StageCount(const tarvocore::Tour& tour) {
  return static_cast<int>(tour.Stages.size());
}

inline int StagesLeft(const tarvocore::Tour& tour) {
  return std::max(0, StageCount(tour) - tour.CompletedStages);
}

/// The text key of what the tour asks for. It takes the parameter "STAGES".
const char* ChallengeTerm(const tarvocore::Tour& tour);
/// The value of that parameter.
std::string StagesParameter(const tarvocore::Tour* tour);

void Tint(const std::vector<Handle<Graphic>>& graphics, Color color);

/// Empties both pictures, and fills them with the next opponent and arena. It ends when both loads have.
Routine LoadStagePictures(tarvocore::Tour tour, IconType iconType, Handle<Image> opponent,
                          Handle<Image> arena);

}  // namespace tarvo
