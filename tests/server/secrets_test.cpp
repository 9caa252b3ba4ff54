#include "server/accounts/secrets.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdlib>
#include <functional>

#include "base/address_space.h"

namespace tarvo {
namespace {

constexpr const char* PASSWORD = "lantern-9";

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
/// Runs `hash` under a bound on the address space that leaves room for half a hash, and ends with 0 if it
/// threw for want of memory. A sanitizer's own memory does not fit under such a bound.
[[noreturn]] void HashWithoutRoom(const std::function<void()>& hash) {
  rlimit bound{};
  getrlimit(RLIMIT_AS, &bound);
  bound.rlim_cur = static_cast<rlim_t>(AddressSpaceInUse()) + PasswordHashBytes() / 2;
  setrlimit(RLIMIT_AS, &bound);
  try {
    hash();
  } catch (const NoRoomForPasswordHash&) {
    std::_Exit(0);
  } catch (...) {
  }
  std::_Exit(1);
}
#endif

// A password is checked by the stored hash's own settings and salt, and a check that finds no room for its
// hash is no answer: the library's own check took it for a wrong password.
TEST(Passwords, OnlyTheRightPasswordMatchesAndAHashWithoutRoomIsNoAnswer) {
  const std::string hash = HashPassword(PASSWORD);
  EXPECT_TRUE(PasswordMatches(hash, PASSWORD));
  EXPECT_FALSE(PasswordMatches(hash, "lantern-8"));
  EXPECT_FALSE(PasswordMatches(hash.substr(0, hash.size() - 4), PASSWORD));
  EXPECT_FALSE(PasswordMatches("", PASSWORD));
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
  EXPECT_EXIT(HashWithoutRoom([] { HashPassword(PASSWORD); }), testing::ExitedWithCode(0), "");
  EXPECT_EXIT(HashWithoutRoom([&] { PasswordMatches(hash, PASSWORD); }), testing::ExitedWithCode(0), "");
#endif
}

}  // namespace
}  // namespace tarvo
