/*
 * Puts a new copy of the effect template under its own node on each play, if one is set.
 */
#include "game/battle/screens/vs_logo.h"

namespace tarvo {
namespace {

const RegisterComponent<VsLogo> REGISTRATION("VsLogo");

}  // namespace

void VsLogo::Describe(Fields& fields) {
  fields.Optional("vsVfxTemplate", vsVfxTemplate);
}

void VsLogo::PlayLogoSequence() {
  if (vsVfxTemplate) Instantiate(*vsVfxTemplate, &GetNode());
}

}  // namespace tarvo
