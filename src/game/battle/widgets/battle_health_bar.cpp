/*
 * Plays signed health changes on two fill images, each with its own queue, speed and delay.
 * SetHealth queues a change for both, and Enqueue starts PlayChanges only where none is running,
 * so a layer's changes never overlap. A queued change counts from wherever the fill stands when
 * its turn comes.
 */
#include "game/battle/widgets/battle_health_bar.h"

#include "engine/ui/image.h"

namespace tarvo {
namespace {

const RegisterComponent<BattleHealthBar> REGISTRATION("BattleHealthBar");

}  // namespace

void BattleHealthBar::Describe(Fields& fields) {
  fields.Required("healthBarTopLayer", top.image);
  fields.Required("healthBarBottomLayer", bottom.image);
  fields.Optional("healthBarFirstSpeed", top.speed);
  fields.Optional("healthBarSecondSpeed", bottom.speed);
  fields.Optional("catchUpDelayMS", bottom.delayMS);
}

float BattleHealthBar::BarPercentTop() const {
  return top.image->FillAmount();
}

float BattleHealthBar::BarPercentBot() const {
  return bottom.image->FillAmount();
}

// Waiting changes are dropped with the routine, or the next Enqueue would play them on top of the
// new fill.
void BattleHealthBar::Initialize(float startingPercent) {
  for (Layer* layer : {&top, &bottom}) {
    layer->routine.Stop();
    layer->changes.clear();
    layer->image->SetFillAmount(startingPercent);
  }
}

void BattleHealthBar::UpdateHealthImmediate(float change) {
  for (Layer* layer : {&top, &bottom}) {
    layer->image->SetFillAmount(layer->image->FillAmount() + change);
    // Without this, a running PlayChanges would pull the fill back to its old goal.
    layer->target += change;
  }
}

void BattleHealthBar::SetHealth(float change) {
  SetHealthTop(change);
  SetHealthBottom(change);
}

void BattleHealthBar::Enqueue(HealthBarLayer layer, float change) {
  Layer& state = LayerOf(layer);
  state.changes.push_back(change);
  if (!state.routine) state.routine = StartRoutine(PlayChanges(layer));
}

Routine BattleHealthBar::PlayChanges(HealthBarLayer which) {
  Layer& layer = LayerOf(which);
  Image& image = *layer.image;
  while (!layer.changes.empty()) {
    layer.target = image.FillAmount() + layer.changes.front();
    layer.changes.pop_front();
    if (layer.delayMS > 0) co_await Seconds(layer.delayMS / 1000);
    if (layer.speed <= 0) image.SetFillAmount(layer.target);

    while (image.FillAmount() != Clamp01(layer.target)) {
      co_await EndOfFrame();
      const float step = Time::DeltaTime() * layer.speed;
      const float fill = image.FillAmount();
      // Moves by at most one step and lands exactly on the target, which ends the loop: from 0.8,
      // a change of -0.3 at speed 0.3 takes about a second.
      image.SetFillAmount(std::clamp(layer.target, fill - step, fill + step));
    }
  }
}

}  // namespace tarvo
