/*
 * Publishes the ambient colour as a shader global when enabled, and again when it changes.
 */
#include "game/battle/rendering/character_ambient.h"

#include "engine/render/shader.h"

namespace tarvo {

const RegisterComponent<CharacterAmbient> REGISTRATION("CharacterAmbient");

void CharacterAmbient::Describe(Fields& fields) {
  fields.Optional("characterAmbientColor", characterAmbientColor);
}

void CharacterAmbient::Update() {
  if (characterAmbientColor != lastColor) Publish();
}

void CharacterAmbient::Publish() {
  // Remembered so that Update stays idle until the next change.
  lastColor = characterAmbientColor;
  Shader::SetGlobalColor("_CharAmbient", lastColor);
}

}  // namespace tarvo
