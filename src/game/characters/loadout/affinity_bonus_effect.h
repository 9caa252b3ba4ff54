#pragma once

#include <vector>

#include "core/rules/gem_color_code.h"
#include "engine/scene/behaviour.h"

namespace tarvo {

/// The light between the slots for the main character's gem colour: its left part when support 1 shares the
/// colour, its right part when support 2 does, and its middle when both do.
class AffinityBonusEffect : public Component {
 public:
  void Describe(Fields& fields) override;

  tarvocore::GemColorCode ColorCode() const { return colorCode; }
  bool HasLeftBonus() const { return hasLeftBonus; }
  void SetHasLeftBonus(bool value);
  bool HasRightBonus() const { return hasRightBonus; }
  void SetHasRightBonus(bool value);
  bool HasFullBonus() const { return hasLeftBonus && hasRightBonus; }
  void SetFullBonus(bool state);

 protected:
  void OnCreate() override;

 private:
  Handle<Node> leftObject;
  Handle<Node> rightObject;
  std::vector<Handle<Node>> centerObjects;
  tarvocore::GemColorCode colorCode = tarvocore::GemColorCode::N;
  bool hasLeftBonus = false;
  bool hasRightBonus = false;
};

}  // namespace tarvo
