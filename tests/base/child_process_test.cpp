#include "base/child_process.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

namespace tarvo {
namespace {

TEST(ChildProcess, KeepsNoCopyOfOurFiles) {
  // Opened without close-on-exec, as a library may open its sockets.
  int ends[2] = {-1, -1};
  ASSERT_EQ(pipe(ends), 0);
  ChildProcess child("/bin/cat", {});
  close(ends[1]);

  // The read end hears the hang-up at once only when no other process holds the write end.
  pollfd hangUp{.fd = ends[0], .events = POLLIN};
  constexpr int PATIENCE_MS = 5000;
  EXPECT_EQ(poll(&hangUp, 1, PATIENCE_MS), 1);
  EXPECT_TRUE(hangUp.revents & POLLHUP) << "the child holds the pipe open";
  close(ends[0]);
  child.CloseInput();
  EXPECT_EQ(child.Wait(), 0);
}

}  // namespace
}  // namespace tarvo
