/*
 * Hands the mask texture and offset to the images at and below the node, through a copy of each
 * material that has both mask properties.
 */
#include "game/battle/effects/soft_mask.h"

#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "engine/ui/image.h"

namespace tarvo {
namespace {

const RegisterComponent<SoftMask> REGISTRATION("SoftMask");

}  // namespace

void SoftMask::Describe(Fields& fields) {
  fields.Required("softMaskTexture", softMaskTexture);
  fields.Optional("maskOffset", MaskOffset);
}

void SoftMask::SetMaskOnMaterials() {
  for (Image* image : GetNode().GetAllInChildren<Image>(Search::IncludeInactive)) {
    const auto& material = image->GetMaterial();
    if (!material || !material->HasProperty(ALPHA_MASK_PROPERTY) || !material->HasProperty(MASK_UVS_PROPERTY))
      continue;
    // The clone keeps the mask off other users of the same material, which would otherwise be
    // masked too.
    const auto masked = material->Clone();
    masked->SetTexture(ALPHA_MASK_PROPERTY, softMaskTexture);
    masked->SetVector(MASK_UVS_PROPERTY, {MaskOffset, 0, 0});
    image->SetMaterial(masked);
  }
}

}  // namespace tarvo
