#pragma once

#include "engine/scene/behaviour.h"

namespace tarvo {

class Font;
class Label;
class PoolManager;

struct BoardDamageKickerInfo {
  enum class DamageType { Normal, NormalMulti, Ability, Diamond };

  DamageType TypeOfDamage = DamageType::Normal;
  /// In shown points; negative for damage.
  int Damage = 0;
  /// The size of the change, as a fraction of full health.
  float DamagePercent = 0;
  /// In the container of the numbers.
  Vec3 BoardPosition{0};
};

/// A number over the cell of the board from which a skill went off. It returns to its pool when it has
/// played.
class BoardDamageKickerDisplay : public Component {
 public:
  void Describe(Fields& fields) override;
  void Play(const BoardDamageKickerInfo& info, PoolManager& fromPool, bool delayed);

 private:
  void OnCreate() override;
  void DoneAnimating(int state, int tag);

  Handle<Label> textField;
  std::shared_ptr<Font> fontDamage;
  std::shared_ptr<Font> fontHeal;
  Handle<PoolManager> pool;
};

}  // namespace tarvo
