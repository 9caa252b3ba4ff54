#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/particles/gradient.h"
#include "engine/scene/references.h"
#include "game/battle/character/character_anim_type.h"
#include "game/battle/definitions/effect_attachment.h"

namespace tarvo {

class Texture;

/// The look of the vortex behind a character's super.
class SuperBackgroundData {
 public:
  void Describe(Fields& fields);

  /// Where one is absent, the backdrop's own serves.
  std::shared_ptr<Texture> noiseTexture;
  std::shared_ptr<Texture> rampTexture;
  Color bkgdColorBright{0.07f, 0.28f, 0.655f, 0.5f};
  Color bkgdColorDark{0.02f, 0.09f, 0.215f, 0.5f};
  float uTile = 2;
  float vTile = 0.2f;
  float vortexSpeed = 1;
  float spinSpeed = 0;
  float darkenCenter = 0.05f;
  float centerContrast = 2;
};

/// Where the two parts of a super's name sit on each side's cut-scene panel.
struct SuperTransitionData {
  /// Insets from the panel's text area.
  struct TextTransforms {
    void Describe(Fields& fields);

    float Left = 0;
    float Right = 0;
    float Top = 0;
    float Bottom = 0;
    int FontSize = 0;
  };

  void Describe(Fields& fields);

  TextTransforms P1Text1Transform;
  TextTransforms P1Text2Transform;
  TextTransforms P2Text1Transform;
  TextTransforms P2Text2Transform;
};

/// How one character is presented: the asset "<id>_def" of its package. Read-only to the code.
class CharacterDefinition : public Asset {
 public:
  static constexpr std::string_view KIND = "character_definition";

  struct AnimCutScenes {
    void Describe(Fields& fields);

    Handle<Node> superIntro;
    Handle<Node> superOutro;
  };

  /// An effect that stays on the model from the moment it is loaded.
  struct PersistEffect {
    void Describe(Fields& fields);

    Handle<Node> effectTemplate;
    /// The part of the model without which the effect is left out; empty for none.
    std::string dependsOnGameObject;
    std::vector<EffectAttachment> attachment;
  };

  struct Offset {
    void Describe(Fields& fields);

    Vec3 Pos{0};
    Vec3 Rot{0};
  };

  /// How far the description screen moves its camera for a skill.
  struct SkillPreviewOffset {
    void Describe(Fields& fields);

    CharacterAnimType AnimType = CharacterAnimType::None;
    Vec2 Offset{0};
  };

  /// The normalized time at which an attack starts when it continues a combo.
  struct AnimComboStartOffset {
    void Describe(Fields& fields);

    CharacterAnimType AnimType = CharacterAnimType::None;
    float Offset = 0;
  };

  void Describe(Fields& fields);

  std::string id;
  Vec3 tweakOffset{0};
  SuperBackgroundData superBackgroundData;
  SuperTransitionData superTransitionData;
  /// Tints the particles tagged "UseCharacterColor", unless it has no stops.
  Gradient characterEffectColor;
  AnimCutScenes cutScenes;
  std::vector<PersistEffect> persistEffects;

  std::string audioBank;
  std::string supportAudioBank;
  std::string deathSound;
  std::string selectSound;
  std::string selectSupportSound;

  Vec2 boundingBoxSize{1};
  Offset battleHudPortraitOffset;
  Offset battleHudSupportOffset;
  std::vector<SkillPreviewOffset> skillPreviewOffsets;
  std::vector<AnimComboStartOffset> animComboStartOffsets;
};

}  // namespace tarvo
