#include "support/test_server.h"

#include <gtest/gtest.h>

#include <fstream>

#include "server_test.h"

namespace tarvo {
namespace {

using TestServers = ServerTest;

/// The system hands ports from this one up to outgoing connections, which a stopped server's port must not
/// be among.
int FirstOutgoingPort() {
  std::ifstream range("/proc/sys/net/ipv4/ip_local_port_range");
  int first = 32768;
  range >> first;
  return first;
}

TEST_F(TestServers, KeepTheirPortWhileDownAndComeBackOnIt) {
  const int port = server.Port();
  EXPECT_LT(port, FirstOutgoingPort());
  {
    const ReservedPort other;
    EXPECT_NE(other.Number(), port);
    EXPECT_LT(other.Number(), FirstOutgoingPort());
  }
  for (int restart = 0; restart < 3; ++restart) {
    server.Kill();
    server.Start();
    EXPECT_EQ(server.Port(), port);
  }
  server.StartOnNewPort();
  EXPECT_NE(server.Port(), port);
}

}  // namespace
}  // namespace tarvo
