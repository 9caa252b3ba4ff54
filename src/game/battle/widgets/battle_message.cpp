/*
 * Feeds queued texts into a fixed set of labels and plays an animator state for each batch. Play
 * appends to the queue and starts a batch at once; when the state exits, EndAnimation starts
 * another if texts remain. With two fields, five texts take three rounds.
 */
#include "game/battle/widgets/battle_message.h"

#include "base/log.h"
#include "engine/anim/animator.h"
#include "engine/text/label.h"
#include "game/shell/transitions/generic_animation_callback.h"

namespace tarvo {
namespace {

const RegisterComponent<BattleMessage> REGISTRATION("BattleMessage");

}  // namespace

void BattleMessage::Describe(Fields& fields) {
  fields.Optional("TextFields", textFields);
  fields.Required("msgStateName", msgStateName);
}

void BattleMessage::OnCreate() {
  Get<GenericAnimationCallback>()->onStateExit.Subscribe(this, &BattleMessage::EndAnimation);
}

void BattleMessage::Play(const std::vector<std::string>& texts) {
  GetNode().SetActive(true);
  msgQueue.insert(msgQueue.end(), texts.begin(), texts.end());
  ActivateAnimation();
}

void BattleMessage::PlayState(std::string stateName, const std::vector<std::string>& texts) {
  msgStateName = std::move(stateName);
  Play(texts);
}

void BattleMessage::ActivateAnimation() {
  // An inactive parent can still hide the banner after Play; the texts then stay queued.
  if (!GetNode().IsActiveInHierarchy()) {
    return Log::Warning("Battle message cannot be activated: False\n Field Count: {} \nMsg Count: {}",
                        textFields.size(), msgQueue.size());
  }
  for (const auto& field : textFields) {
    // Fields beyond the last text keep what they showed before.
    if (msgQueue.empty()) break;
    field->SetText(std::move(msgQueue.front()));
    msgQueue.pop_front();
  }
  Get<Animator>()->Play(msgStateName);
}

void BattleMessage::EndAnimation(int, int) {
  if (!msgQueue.empty()) ActivateAnimation();
}

// Texts kept in the queue come before the new ones at the next Play.
void BattleMessage::Stop(bool clearQueue) {
  if (!GetNode().IsActiveSelf()) return;
  if (clearQueue) msgQueue.clear();
  GetNode().SetActive(false);
}

}  // namespace tarvo
