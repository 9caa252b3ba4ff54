/*
 * Sizes the two borders and the particle area of a power gem's effect from the cells that `Fit` is
 * given.
 */
#include "game/battle/board/client_power_gem_vfx.h"

#include "game/battle/definitions/gem_meshes.h"

namespace tarvo {
namespace {

const RegisterComponent<ClientPowerGemVFX> REGISTRATION("ClientPowerGemVFX");

}  // namespace

void ClientPowerGemVFX::Describe(Fields& fields) {
  fields.Required("borderSkillVFX", BorderSkillVFX);
  fields.Required("borderAffinityVFX", BorderAffinityVFX);
  fields.Required("centerAffinityVFX", CenterAffinityVFX);
  fields.Required("borderPicture", borderPicture);
  fields.Optional("borderMargin", borderMargin);
}

// With a margin of 0.25, a 2 x 3 power gem gets borders of 2.5 x 3.5 and particles over 1 x 2.
void ClientPowerGemVFX::Fit(Vec2 cells) {
  BorderSkillVFX->Mesh = BorderAffinityVFX->Mesh = MakePictureMesh(*borderPicture, cells + 2 * borderMargin);
  CenterAffinityVFX->Shape.Size = {cells - 4 * borderMargin, 0};
}

}  // namespace tarvo
