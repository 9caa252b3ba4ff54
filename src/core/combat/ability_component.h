#pragma once

#include <memory>

namespace tarvocore {

class CombatRoom;
class Player;

/// The rule of one effect of a skill. An Ability keeps one as a template, and every firing works on a clone:
/// when the skill fires, the clone is calculated, multiplied, cached and queued, so that the games can be
/// told the outcome; it is performed when a game reports that the animation has hit.
class AbilityComponent {
 public:
  virtual ~AbilityComponent() = default;

  /// An affinity skill's effect follows this one in its queue.
  bool WithAffinity = false;
  /// The amounts have been calculated for one firing.
  bool ContainsStatefulInfo = false;

  /// A copy with the same binding, of no firing yet.
  std::unique_ptr<AbilityComponent> Clone() const;

  /// Binds the component to its match; `calling` owns the skill. Everything below needs the binding.
  virtual void CacheInfo(CombatRoom& room, Player& calling, Player& other);

  /// Fixes the amounts against the effects that are active now.
  void CalculateEffects();
  /// Scales the effect for several uses that fire as one.
  void Multiply(int uses) { MultiplyImpl(uses); }
  /// Records on the sides the health changes that performing will bring.
  void CacheHealthChanges() { CacheHealthChangesImpl(); }
  virtual void PerformAction() = 0;

 protected:
  virtual std::unique_ptr<AbilityComponent> CloneImpl() const = 0;
  virtual void CalculateEffectsImpl() {}
  virtual void MultiplyImpl(int uses) = 0;
  virtual void CacheHealthChangesImpl() {}

  CombatRoom* GameRoom = nullptr;
  Player* CallingPlayer = nullptr;
  Player* OtherPlayer = nullptr;
};

/// The base of every concrete component: one whose amounts can be scaled.
class AbilityComponentTriggered : public AbilityComponent {
 public:
  /// In PercentMultiplier units, set by whoever builds the component: one whole, or more for a support skill.
  int ExtraMultiplier = 0;
};

/// Gives the concrete component `Self` its clone.
template <typename Self, typename Base>
class Cloneable : public Base {
 public:
  using Base::Base;

 private:
  std::unique_ptr<AbilityComponent> CloneImpl() const override {
    return std::make_unique<Self>(static_cast<const Self&>(*this));
  }
};

}  // namespace tarvocore
