#pragma once

#include <map>
#include <memory>
#include <vector>

#include "base/child_process.h"
#include "base/date_time.h"
#include "base/files.h"
#include "support/test_database.h"

namespace tarvo {

struct TestServerOptions {
  /// Changes to the real title data, as for `BattleDataWith`. The server's own tables are "server/NAME".
  std::map<std::string, std::string> TitleData;
  /// By default the built packages.
  std::filesystem::path Content;
  /// Whether it runs as a game's private server, which accepts the games sign-in.
  bool Private = true;
  /// More options for its command line, such as {"--tour-stages-per-day", "2"}.
  std::vector<std::string> Arguments;
  /// Whether a tour stage may be finished as soon as it starts, and a ranked match earn however soon it
  /// ends: the game's test clock runs faster than the server's, and so do its matches.
  bool FastMatches = false;
  /// A server whose data folder and database this one shares, as a second process of the same backend.
  const class TestServer* Beside = nullptr;
  /// Whether it speaks HTTPS and WSS alone, with a certificate for 127.0.0.1 and localhost made for it.
  bool Tls = false;
  /// Whether it keeps its data in a file whatever TARVO_TEST_DATABASE says, for what only a file does.
  bool InFile = false;
};

/// A loopback port that this process holds for as long as it lives, below the range from which the system
/// picks the local ports of outgoing connections, so that no connection can take it while its server is
/// down. Test processes that run at once keep to their own ports through a lock file for each.
class ReservedPort {
 public:
  /// The next port that no other holder has, from a place in the range that differs from run to run.
  ReservedPort();
  ReservedPort(const ReservedPort&) = delete;
  ReservedPort& operator=(const ReservedPort&) = delete;
  ~ReservedPort();

  int Number() const { return number; }

 private:
  int number = 0;
  int lock = -1;
};

/// A real `tarvo-server` on a loopback port of its own, with a data folder of its own, for the length of a
/// test. The port stays reserved while the server is stopped, so a restart finds it free.
class TestServer {
 public:
  /// Throws, with the server's log, when it does not come up.
  explicit TestServer(TestServerOptions options = {});

  int Port() const { return port; }
  std::string Url() const;
  std::filesystem::path DataDirectory() const {
    return options.Beside ? options.Beside->DataDirectory() : folder.Path() / "data";
  }
  std::filesystem::path TitleDataDirectory() const { return folder.Path() / "title_data"; }
  const TestDatabase& Database() const { return options.Beside ? options.Beside->Database() : database; }
  /// Its own certificate, which a client trusts to speak to it over TLS.
  std::filesystem::path CertificateFile() const { return folder.Path() / "certificate.pem"; }
  /// All that it has written to standard error.
  std::string Log() const;
  ChildProcess& Process() { return *process; }

  /// Returns its exit code.
  int Stop() { return process->Stop(); }
  void Kill() { process->Kill(); }
  /// Brings it back, with the data that it had, on the same port or on a free one.
  void Start();
  void StartOnNewPort();
  /// Restarts it with its clock moved on.
  void AdvanceClock(TimeSpan span);
  /// Its clock.
  DateTime Now() const;

  /// Runs `tarvo-server gift` with these arguments, such as {playerId, "GD=500"}, and returns its exit code.
  int Gift(const std::vector<std::string>& arguments);
  /// Runs `tarvo-server end PERIOD` by its clock, and returns its exit code.
  int End(const std::string& period);

 private:
  /// Starts it on the port that it holds, and reports whether it came up.
  bool Launched();
  std::filesystem::path LogFile() const { return folder.Path() / "server.log"; }
  void WriteTitleData() const;
  void MakeCertificate() const;
  std::unique_ptr<ChildProcess> Launch(std::vector<std::string> arguments) const;

  TestServerOptions options;
  TemporaryDirectory folder;
  TestDatabase database{DataDirectory() / "tarvo.db",
                        options.InFile ? TestDatabase::Kind::File : TestDatabase::Kind::Chosen};
  std::chrono::seconds clockOffset{};
  std::unique_ptr<ReservedPort> reserved;
  int port = 0;
  std::unique_ptr<ChildProcess> process;
};

}  // namespace tarvo
