/*
 * Pairs the members of a character's definition with the keys they are stored under and marks them
 * as optional or required. The keys are plain strings beside the members, so renaming a member
 * leaves the key as it is, while changing a string changes the format.
 * CharacterDefinition::Describe lists the top level, and the nested types have a Describe of their
 * own for their part. At the top level id is the one required key; below it, just the entries of
 * the two per-animation lists require theirs.
 */
#include "game/battle/character/character_definition.h"

#include "engine/render/texture.h"

namespace tarvo {

void SuperBackgroundData::Describe(Fields& fields) {
  fields.Optional("noiseTexture", noiseTexture);
  fields.Optional("rampTexture", rampTexture);
  fields.Optional("bkgdColorBright", bkgdColorBright);
  fields.Optional("bkgdColorDark", bkgdColorDark);
  fields.Optional("uTile", uTile);
  fields.Optional("vTile", vTile);
  fields.Optional("vortexSpeed", vortexSpeed);
  fields.Optional("spinSpeed", spinSpeed);
  fields.Optional("darkenCenter", darkenCenter);
  fields.Optional("centerContrast", centerContrast);
}

void SuperTransitionData::TextTransforms::Describe(Fields& fields) {
  fields.Optional("Left", Left);
  fields.Optional("Right", Right);
  fields.Optional("Top", Top);
  fields.Optional("Bottom", Bottom);
  fields.Optional("FontSize", FontSize);
}

void SuperTransitionData::Describe(Fields& fields) {
  fields.Optional("P1Text1Transform", P1Text1Transform);
  fields.Optional("P1Text2Transform", P1Text2Transform);
  fields.Optional("P2Text1Transform", P2Text1Transform);
  fields.Optional("P2Text2Transform", P2Text2Transform);
}

void CharacterDefinition::AnimCutScenes::Describe(Fields& fields) {
  fields.Optional("superIntro", superIntro);
  fields.Optional("superOutro", superOutro);
}

void CharacterDefinition::PersistEffect::Describe(Fields& fields) {
  // LoadPersistentEffects skips an effect without a template, and an attachment whose attachName
  // is empty.
  fields.Optional("effectTemplate", effectTemplate);
  fields.Optional("dependsOnGameObject", dependsOnGameObject);
  fields.Optional("attachment", attachment);
}

void CharacterDefinition::Offset::Describe(Fields& fields) {
  fields.Optional("Pos", Pos);
  fields.Optional("Rot", Rot);
}

void CharacterDefinition::SkillPreviewOffset::Describe(Fields& fields) {
  fields.Required("AnimType", AnimType);
  fields.Required("Offset", Offset);
}

void CharacterDefinition::AnimComboStartOffset::Describe(Fields& fields) {
  // The same keys as in SkillPreviewOffset, but Offset is a single number here, a time, and not a
  // Vec2.
  fields.Required("AnimType", AnimType);
  fields.Required("Offset", Offset);
}

void CharacterDefinition::Describe(Fields& fields) {
  fields.Required("id", id);
  fields.Optional("tweakOffset", tweakOffset);
  fields.Optional("superBackgroundData", superBackgroundData);
  fields.Optional("superTransitionData", superTransitionData);
  fields.Optional("characterEffectColor", characterEffectColor);
  fields.Optional("cutScenes", cutScenes);
  fields.Optional("persistEffects", persistEffects);
  // LoadCharacterBank picks supportAudioBank for AnimType::Support and audioBank for the other
  // types.
  fields.Optional("audioBank", audioBank);
  fields.Optional("supportAudioBank", supportAudioBank);
  fields.Optional("deathSound", deathSound);
  fields.Optional("selectSound", selectSound);
  fields.Optional("selectSupportSound", selectSupportSound);
  fields.Optional("boundingBoxSize", boundingBoxSize);
  fields.Optional("battleHudPortraitOffset", battleHudPortraitOffset);
  fields.Optional("battleHudSupportOffset", battleHudSupportOffset);
  fields.Optional("skillPreviewOffsets", skillPreviewOffsets);
  fields.Optional("animComboStartOffsets", animComboStartOffsets);
}

}  // namespace tarvo
