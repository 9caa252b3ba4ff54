/*
 * Tints images with the affinity colours of a drop pattern, matching the two lists by position.
 */
#include "game/battle/widgets/drop_gem_display.h"

#include "engine/ui/image.h"
#include "game/battle/definitions/affinity_definition.h"

namespace tarvo {
namespace {

const RegisterComponent<DropGemDisplay> REGISTRATION("DropGemDisplay");

}  // namespace

void DropGemDisplay::SetDropGemDisplay(const std::vector<tarvocore::GemColorCode>& dropPattern) {
  const auto definition = AffinityDefinition::Instance();
  const auto images = GetNode().GetAllInChildren<Image>();
  // The order in which the node yields its images is thus the order in which the pattern reads.
  for (std::size_t i = 0; i < std::min(images.size(), dropPattern.size()); ++i)
    images[i]->SetColor(definition->AffinityColors().GetByColorCode(dropPattern[i]));
}

}  // namespace tarvo
