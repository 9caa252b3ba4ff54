#pragma once

#include "base/child_process.h"

namespace tarvo {

/// The server of a player who names no other: a `tarvo-server` on a free loopback port, with its data in the
/// profile. It ends with this object, and with this process however that ends.
class PrivateServer {
 public:
  /// Returns at once, so that the window can open while the server starts. Throws `std::runtime_error`.
  explicit PrivateServer(const std::filesystem::path& profile);

  /// Its address, once it listens. Throws `std::runtime_error` with one plain line when it does not come up.
  std::string WaitForUrl();

 private:
  std::filesystem::path logFile;
  ChildProcess process;
};

}  // namespace tarvo
