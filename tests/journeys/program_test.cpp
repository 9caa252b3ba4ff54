/*
 * Starts the real program and the private server, each on an empty profile of its own, and checks
 * that a start which cannot succeed ends in a clear error.
 */
#include <gtest/gtest.h>

#include "base/child_process.h"
#include "base/files.h"
#include "services/private_server.h"

namespace tarvo {
namespace {

TEST(Program, SaysInOneLineThatItHasNoDisplay) {
  const TemporaryDirectory profile;
  const auto errors = profile.Path() / "errors";
  // With -i, env passes on an empty environment, so the display settings of the machine that runs
  // the test cannot reach the game.
  ChildProcess game("/usr/bin/env", {"-i", ProgramDirectory() / "tarvo", "--profile", profile.Path()},
                    errors);
  EXPECT_EQ(game.Wait(), 1);
  EXPECT_EQ(ReadFile(errors), "tarvo: Cannot open a window: no display was found\n");
}

TEST(Program, ThePrivateServerComesUpOnTheBuiltContentOrSaysWhyNot) {
  const TemporaryDirectory profile;
  EXPECT_TRUE(PrivateServer(profile.Path()).WaitForUrl().starts_with("http://127.0.0.1:"));

  remove_all(profile.Path() / "server");
  WriteFileAtomically(profile.Path() / "server", "a file where the folder belongs");
  EXPECT_THROW(PrivateServer(profile.Path()).WaitForUrl(), std::runtime_error);
}

}  // namespace
}  // namespace tarvo
