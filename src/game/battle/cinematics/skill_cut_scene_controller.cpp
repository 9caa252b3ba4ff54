/*
 * Prepares a super's announcement panel and plays it on demand. Setup fills both sides' panels
 * with the same portrait and texts, takes the end colour from the character's affinity and leaves
 * the node off. StartAnimating turns the node on with one side's transition showing, and Update
 * then follows the animator until it has played through. The node is switched off before the
 * stored callback hands control back.
 */
#include "game/battle/cinematics/skill_cut_scene_controller.h"

#include "engine/anim/animator.h"
#include "engine/text/label.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/backend/game_data.h"
#include "game/battle/character/character_loader.h"
#include "game/battle/definitions/affinity_definition.h"
#include "game/battle/setup/battle_parameters.h"

namespace tarvo {
namespace {

const RegisterComponent<SkillCutSceneController> REGISTRATION("SkillCutSceneController");

// The right and top margins are negated because they are insets from the far corner: a Left of 10
// and a Right of 40 give x offsets of 10 and -40.
void SetupRect(Label& text, const SuperTransitionData::TextTransforms& place) {
  RectOf(text.GetNode()).SetOffsets({place.Left, place.Bottom}, {-place.Right, -place.Top});
  text.SetFontSize(static_cast<float>(place.FontSize));
}

}  // namespace

void SkillCutSceneController::Panel::Describe(Fields& fields) {
  fields.Required("transition", transition);
  fields.Required("image", image);
  fields.Required("backgroundImage", backgroundImage);
  fields.Required("text1", text1);
  fields.Required("text2", text2);
}

void SkillCutSceneController::Describe(Fields& fields) {
  fields.Required("player1", player1);
  fields.Required("player2", player2);
  fields.Optional("colorCurve", colorCurve);
  fields.Optional("colorCurveTime", colorCurveTime);
  fields.Optional("startColor", startColor);
}

void SkillCutSceneController::Setup(const CharacterDefinition& definition,
                                    const BattleCharacterParameters& characterParams) {
  const std::string& modelId =
      characterParams.SkinId.empty() ? characterParams.CharacterId : characterParams.SkinId;
  // The portrait may arrive after Setup has returned, so WhileAlive ties the callback, which
  // captures `this`, to the component's life.
  CharacterLoader::LoadIcon(modelId, IconType::CharacterPortrait,
                            WhileAlive(this, [this](std::shared_ptr<Sprite> portrait) {
                              player1.image->SetSprite(portrait);
                              player2.image->SetSprite(portrait);
                            }));

  // The lookup goes by character id even when a skin supplied the portrait. An unknown character
  // or ability leaves the texts empty.
  const auto* character = GameData::CharacterDB().GetCharacter(characterParams.CharacterId);
  const auto* super = character ? GameData::CharacterDB().GetAbility(character->Super) : nullptr;
  for (const Panel* panel : {&player1, &player2}) {
    panel->text1->SetTerm(super ? super->DisplayNamePart1 : "");
    panel->text2->SetTerm(super ? super->DisplayNamePart2 : "");
    panel->transition->SetActive(false);
  }
  SetupRects(definition.superTransitionData);
  endColor = AffinityDefinition::Instance()->AffinityColors().GetByColorCode(
      character ? character->GetPrimaryAffinity() : tarvocore::GemColorCode::N);
  GetNode().SetActive(false);
}

void SkillCutSceneController::SetupRects(const SuperTransitionData& layout) {
  SetupRect(*player1.text1, layout.P1Text1Transform);
  SetupRect(*player1.text2, layout.P1Text2Transform);
  SetupRect(*player2.text1, layout.P2Text1Transform);
  SetupRect(*player2.text2, layout.P2Text2Transform);
}

void SkillCutSceneController::StartAnimating(bool isPlayerOne) {
  isFinished = false;
  time = 0;
  GetNode().SetActive(true);
  player1.transition->SetActive(isPlayerOne);
  player2.transition->SetActive(!isPlayerOne);
  // Needs the `time` reset above; otherwise a second showing would open in the colour the last one
  // ended on.
  TintBackgrounds();
}

void SkillCutSceneController::Update() {
  if (isFinished) return;
  const auto* animator = Get<Animator>();
  // NormalizedTime counts in lengths of the state, so a value above 1 means it has played through.
  // Without an animator the panel closes on its first update.
  if (animator && animator->CurrentState().NormalizedTime <= 1) {
    time += Time::DeltaTime();
    TintBackgrounds();
    return;
  }
  isFinished = true;
  GetNode().SetActive(false);
  // The member is emptied before the call, so the callback may register a successor without losing
  // it.
  if (const auto callback = std::exchange(cutSceneEvent, nullptr)) callback();
}

void SkillCutSceneController::TintBackgrounds() {
  // With a colorCurveTime of 2, half a second in, the curve is read at 0.25; its result is the
  // blend weight.
  const Color color = Lerp(startColor, endColor, colorCurve.Evaluate(time / colorCurveTime));
  player1.backgroundImage->SetColor(color);
  player2.backgroundImage->SetColor(color);
}

}  // namespace tarvo
