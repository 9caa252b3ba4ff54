#pragma once

#include <condition_variable>
#include <mutex>

#include "base/random_source.h"
#include "support/api_client.h"
#include "support/test_server.h"

namespace tarvo {

/// What the clients of a server and the test that kills it again and again share.
struct Siege {
  std::mutex Mutex;
  std::condition_variable Changed;
  int Port = 0;
  int Life = 0;
  int Answers = 0;
  bool Over = false;

  /// Runs the function under that request id until an answer comes, from this life of the server or a later
  /// one. `life` is the client's: the life it last saw, -1 before the first.
  Json Send(ApiClient& client, int& life, std::string_view function, const Json& parameter,
            const std::string& requestId) {
    while (true) {
      try {
        if (life >= 0) return client.Run(function, parameter, requestId);
      } catch (const ConnectionLost&) {
        // The server was killed: wait for its next life, below.
      }
      std::unique_lock lock(Mutex);
      Changed.wait(lock, [&] { return Life > life; });
      life = Life;
      client.Port = Port;
    }
  }

  /// Counts an answer; true once the siege is over.
  bool Answered() {
    const std::scoped_lock lock(Mutex);
    ++Answers;
    Changed.notify_all();
    return Over;
  }

  /// Kills the server `kills` times, each after a few more answers, and brings it back on a new port.
  void Besiege(TestServer& server, RandomSource& random, int kills) {
    for (int kill = 1; kill <= kills; ++kill) {
      std::unique_lock lock(Mutex);
      const int moment = Answers + random.Range(1, 40);
      Changed.wait(lock, [&] { return Answers >= moment; });
      server.Kill();
      server.StartOnNewPort();
      Port = server.Port();
      Life = kill;
      Over = kill == kills;
      Changed.notify_all();
    }
  }
};

}  // namespace tarvo
