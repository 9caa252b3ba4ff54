/*
 * Checks a queue of update operations that is worked through once a frame. An operation is known
 * by its key, stays queued while it fails and leaves once it completes.
 */
#include "game/devtools/screens/async_update_behaviour.h"
#include "support/engine_test.h"

namespace tarvo {
namespace {

// Makes the protected update callable, so the test decides when a frame happens.
class UpdateQueue : public AsyncUpdateBehaviour {
 public:
  using AsyncUpdateBehaviour::OnUpdate;

 protected:
  Routine Init(ScreenOptions) override { co_return; }
};

TEST_F(EngineTest, UpdatesAreQueuedOncePerKeyAndFailedOnesRetryEachFrame) {
  auto& queue = Spawn("{}").Add<UpdateQueue>();
  int failures = 0;
  int completions = 0;
  // Four additions under two keys leave two operations. Over three updates the failing one runs
  // three times and the completing one once.
  for (int copy = 0; copy < 2; ++copy) {
    queue.AddUpdateOperation("fails", [&failures](AsyncUpdateBehaviour::UpdateOperation& operation) {
      ++failures;
      operation.SetStatus(AsyncUpdateBehaviour::UpdateStatus::Failed);
    });
    queue.AddUpdateOperation("completes", [&completions](AsyncUpdateBehaviour::UpdateOperation& operation) {
      ++completions;
      operation.SetStatus(AsyncUpdateBehaviour::UpdateStatus::Completed);
    });
  }
  EXPECT_EQ(queue.QueuedCount(), 2u);
  for (int frame = 0; frame < 3; ++frame)
    queue.OnUpdate();
  EXPECT_EQ(failures, 3);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(queue.IsUpToDate());
}

}  // namespace
}  // namespace tarvo
