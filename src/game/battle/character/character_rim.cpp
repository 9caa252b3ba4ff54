/*
 * Registers the rim component by name and exposes its colour, its alpha and the AddAlpha handler.
 */
#include "game/battle/character/character_rim.h"

namespace tarvo {
namespace {

const RegisterComponent<CharacterRim> REGISTRATION("CharacterRim");

}  // namespace

void CharacterRim::Describe(Fields& fields) {
  fields.Optional("color", color);
  fields.Optional("alpha", alpha);
  fields.Handler("AddAlpha", &CharacterRim::AddAlpha);
}

}  // namespace tarvo
