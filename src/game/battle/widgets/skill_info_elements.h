#pragma once

#include "base/fields.h"
#include "engine/scene/handle.h"
#include "engine/scene/maths.h"

namespace tarvo {

class Image;
class Label;
class Node;

/// One effect row of a skill card or of the level-up popup: an icon, an amount and what it does, with the
/// gain of the next level beside it.
struct SkillInfoElements {
  void Describe(Fields& fields);

  Handle<Node> root;
  Handle<Image> icon;
  Handle<Label> amountText;
  Handle<Label> descText;
  Handle<Image> background;
  Color onColor{1, 1, 1, 1};
  Color offColor{1, 1, 1, 0.4f};
  Handle<Node> nextLevelBonusBg;
  Handle<Label> nextLevelBonusText;
};

}  // namespace tarvo
