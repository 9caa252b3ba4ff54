#pragma once

#include "engine/scene/behaviour.h"

namespace tarvo {

class BattleHealthBar;
class Image;
class Label;
class RectTransform;
class SoftMask;
class SuperMeter;

/// The widgets of a main character on the battle screen. Any of them may be left out.
struct CharacterGroup {
  void Describe(Fields& fields);

  Handle<Label> nameText;
  Handle<Image> portrait;
  Handle<RectTransform> portraitOffset;
  Handle<SoftMask> characterPortraitMask;
  Handle<SuperMeter> superMeter;
  Handle<Node> characterLevel;
  Handle<Label> characterLevelText;
  Handle<BattleHealthBar> battleHealthBar;
};

/// Those of a support.
struct CharacterSupportGroup : CharacterGroup {
  void Describe(Fields& fields);

  Handle<Node> baseObject;
  Handle<Image> finalEffect;
  Handle<Image> supportSkillIcon;
  Handle<RectTransform> supportIconOffset;
  Handle<Image> supportSkillIconBg;
};

}  // namespace tarvo
