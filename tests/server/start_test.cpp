#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "base/files.h"
#include "base/strings.h"
#include "support/test_server.h"

namespace tarvo {
namespace {

constexpr const char* SETTINGS = "GLIBC_TUNABLES";

std::optional<std::string> SettingOf(TestServer& server) {
  const std::string prefix = std::string(SETTINGS) + "=";
  const auto environment = ReadFile(fmt::format("/proc/{}/environ", server.Process().Id()));
  for (const std::string& entry : Split(environment.value(), '\0')) {
    if (entry.starts_with(prefix)) return entry.substr(prefix.size());
  }
  return std::nullopt;
}

// A server for many players starts itself again, once, to have the C library ask for huge pages, and keeps
// its name; the game's own server, and one whose library settings were chosen, are left as they are.
TEST(Start, APublicServerStartsAgainOnceForHugePagesUnderItsOwnName) {
  const char* chosen = std::getenv(SETTINGS);
  TestServer open({.Private = false});
  TestServer own;
  EXPECT_EQ(ReadFile(fmt::format("/proc/{}/comm", open.Process().Id())), "tarvo-server\n");
  // The library cuts the setting where it reads it, so only its first tunable shows.
  if (chosen == nullptr) {
    EXPECT_EQ(SettingOf(open), "glibc.malloc.hugetlb=1");
    EXPECT_EQ(SettingOf(own), std::nullopt);
  } else {
    EXPECT_EQ(SettingOf(open), SettingOf(own));
  }
}

}  // namespace
}  // namespace tarvo
