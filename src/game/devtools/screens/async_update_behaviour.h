#pragma once

#include <deque>
#include <memory>
#include <string>

#include "base/enum_names.h"
#include "engine/scene/event.h"
#include "game/shell/screens/tarvo_screen.h"

namespace tarvo {

/// A screen that runs a queue of keyed updates each frame, and retries on a later frame each one that fails.
class AsyncUpdateBehaviour : public TarvoScreen {
 public:
  enum class UpdateStatus { Running, Failed, Completed };

  class UpdateOperation {
   public:
    using UpdateAction = std::function<void(UpdateOperation&)>;

    UpdateOperation(std::string key, UpdateAction action) : Key(std::move(key)), Action(std::move(action)) {}

    UpdateStatus Status() const { return status; }
    /// Raises `onStatusChanged`, also when the status stays the same.
    void SetStatus(UpdateStatus value) {
      status = value;
      onStatusChanged.Raise(value);
    }
    bool operator==(const UpdateOperation& other) const { return Key == other.Key; }

    std::string Key;
    UpdateAction Action;
    Event<UpdateStatus> onStatusChanged;

   private:
    UpdateStatus status = UpdateStatus::Running;
  };

  /// Nothing happens when an operation with that key is already queued.
  void AddUpdateOperation(std::string key, UpdateOperation::UpdateAction action);
  template <class E>
  requires std::is_enum_v<E>
  void AddUpdateOperation(E key, UpdateOperation::UpdateAction action) {
    AddUpdateOperation(std::string(EnumName(key)), std::move(action));
  }
  bool IsUpToDate() const { return updateQueue.empty(); }
  std::size_t QueuedCount() const { return updateQueue.size(); }

 protected:
  /// Runs each operation queued now once; one that fails goes to the back of the queue.
  void OnUpdate() override;

 private:
  std::deque<std::shared_ptr<UpdateOperation>> updateQueue;
};

}  // namespace tarvo
