/*
 * Each frame takes every waiting operation out of a keyed queue and runs its action, and a Failed
 * status reported through the operation's event puts it back.
 */
#include "game/devtools/screens/async_update_behaviour.h"

namespace tarvo {

void AsyncUpdateBehaviour::AddUpdateOperation(std::string key, UpdateOperation::UpdateAction action) {
  auto operation = std::make_shared<UpdateOperation>(std::move(key), std::move(action));
  for (const auto& queued : updateQueue) {
    if (*queued == *operation) return;
  }
  // A shared pointer in this handler would make the operation own itself through its event and
  // never be freed.
  std::weak_ptr<UpdateOperation> weak = operation;
  operation->onStatusChanged.Subscribe(this, [this, weak](UpdateStatus status) {
    if (const auto again = weak.lock(); again && status == UpdateStatus::Failed) updateQueue.push_back(again);
  });
  updateQueue.push_back(std::move(operation));
}

void AsyncUpdateBehaviour::OnUpdate() {
  // The count is taken first, so an operation that rejoins waits for the next frame.
  for (std::size_t count = updateQueue.size(); count > 0 && !updateQueue.empty(); --count) {
    const auto operation = updateQueue.front();
    updateQueue.pop_front();
    operation->SetStatus(UpdateStatus::Running);
    operation->Action(*operation);
  }
}

}  // namespace tarvo
