#pragma once

#include <functional>
#include <memory>

#include "engine/anim/curve.h"
#include "engine/scene/behaviour.h"
#include "game/battle/character/character_definition.h"

namespace tarvo {

class Image;
class Label;
struct BattleCharacterParameters;

/// The panel that announces a super with its character's portrait and its name. It is off except while the
/// animator beside it plays through once.
class SkillCutSceneController : public Component {
 public:
  using CutSceneFinishEvent = std::function<void()>;

  void Describe(Fields& fields) override;

  void Setup(const CharacterDefinition& definition, const BattleCharacterParameters& characterParams);
  void StartAnimating(bool isPlayerOne);
  /// `callback` runs once, when the panel has finished.
  void ExitCutSceneEvent(CutSceneFinishEvent callback) { cutSceneEvent = std::move(callback); }

  Node* Player1Transition() const { return player1.transition; }
  Node* Player2Transition() const { return player2.transition; }

 private:
  /// The panel as one side shows it.
  struct Panel {
    void Describe(Fields& fields);

    Handle<Node> transition;
    Handle<Image> image;
    Handle<Image> backgroundImage;
    Handle<Label> text1;
    Handle<Label> text2;
  };

  void Update() override;
  void SetupRects(const SuperTransitionData& layout);
  void TintBackgrounds();

  Panel player1;
  Panel player2;
  /// The background's way from `startColor` to the character's colour, over `colorCurveTime` seconds.
  Curve colorCurve;
  float colorCurveTime = 1;
  Color startColor = Color::White();
  Color endColor = Color::White();

  CutSceneFinishEvent cutSceneEvent;
  bool isFinished = true;
  float time = 0;
};

}  // namespace tarvo
