/*
 * Decides what lies over the character's model from three flags: shown, in the costume menu and
 * skin locked. Each setter stores its flag and calls Refresh, which derives every visible part
 * again, so the setters may come in any order.
 */
#include "game/characters/widgets/character_skin_lock.h"

#include "engine/ui/image.h"
#include "game/battle/definitions/puzzle_definition.h"

namespace tarvo {

const RegisterComponent<CharacterSkinLock> REGISTRATION("CharacterSkinLock");

void CharacterSkinLock::Describe(Fields& fields) {
  TarvoScreen::Describe(fields);
  fields.Required("lockIcon", lockIcon);
  fields.Required("costumeIcon", costumeIcon);
  fields.Handler("Exposed_ShowCostumes", &CharacterSkinLock::Exposed_ShowCostumes);
}

Routine CharacterSkinLock::Init(ScreenOptions /*options*/) {
  Refresh();
  co_await NextFrame();
}

void CharacterSkinLock::SetSkinLocked(bool value) {
  isSkinLocked = value;
  Refresh();
}

void CharacterSkinLock::SetInCostumeMenu(bool value) {
  isInCostumeMenu = value;
  Refresh();
}

void CharacterSkinLock::SetShown(bool value) {
  isShown = value;
  Refresh();
}

void CharacterSkinLock::SetModel(Node& model) {
  // Hung under the model so that it moves with it; the reset then puts it at the model's own
  // origin.
  Fader().SetParent(&model, Keep::Local);
  Fader().ResetLocalTransform();
  Refresh();
}

Node& CharacterSkinLock::Fader() {
  if (!skinFader) skinFader = &Instantiate(*PuzzleDefinition::Instance()->CharacterSkinFader, &GetNode());
  return *skinFader;
}

void CharacterSkinLock::Refresh() {
  SetInteractable(true);
  // The whole button, so that it takes no taps while unseen.
  costumeIcon->GetNode().SetActive(isShown && !isInCostumeMenu);
  // The lock needs all three flags, while the costume button needs the screen shown outside the
  // menu, so the two never appear together.
  const bool showsLock = isSkinLocked && isInCostumeMenu && isShown;
  lockIcon->SetEnabled(showsLock);
  Fader().SetActive(showsLock);
}

}  // namespace tarvo
