#pragma once

#include "engine/scene/behaviour.h"

namespace tarvo {

class Image;
class Label;

/// The icon of one lasting effect on a side.
class BattleStatusIcon : public Component {
 public:
  virtual void UpdateDuration(int /*currentTurn*/, int /*maxTurn*/) {}
  virtual void UpdateStack(int /*value*/) {}
  virtual void SetActive(bool isActive) { GetNode().SetActive(isActive); }
};

/// Shows while the effect has stacks: their number, and the time left as a fill.
class BattleStatusIconBasic : public BattleStatusIcon {
 public:
  void Describe(Fields& fields) override;
  void UpdateDuration(int currentTurn, int maxTurn) override;
  void UpdateStack(int value) override;

 private:
  Handle<Image> countDownImage;
  Handle<Label> stackCount;
};

/// Shows while the stun has turns left, and their number.
class BattleStatusIconStun : public BattleStatusIcon {
 public:
  void Describe(Fields& fields) override;
  void UpdateDuration(int currentTurn, int maxTurn) override;
  void SetActive(bool isActive) override;

 private:
  Handle<Node> sideStunBackground;
  Handle<Label> stackCount;
};

}  // namespace tarvo
