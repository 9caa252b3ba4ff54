#include "support/test_server.h"

#include <fcntl.h>
#include <fmt/core.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <random>

#include "base/strings.h"
#include "base/system_clock.h"
#include "core/progression/backend_api.h"
#include "support/title_data.h"

namespace tarvo {
namespace {

namespace fs = std::filesystem;

constexpr double START_PATIENCE_SECONDS = 60;
/// Below it lie the ports of well-known services.
constexpr int FIRST_RESERVED_PORT = 10000;
/// Where the system's range of ports for outgoing connections begins, unless it says otherwise.
constexpr int USUAL_FIRST_OUTGOING_PORT = 32768;
/// New ports that a first start tries when something else already listens on one.
constexpr int PORT_ATTEMPTS = 8;

int FirstOutgoingPort() {
  std::ifstream range("/proc/sys/net/ipv4/ip_local_port_range");
  int first = 0;
  return range >> first && first > FIRST_RESERVED_PORT ? first : USUAL_FIRST_OUTGOING_PORT;
}

}  // namespace

ReservedPort::ReservedPort() {
  const fs::path locks = fs::temp_directory_path() / "tarvo-test-ports";
  fs::create_directories(locks);
  const int count = FirstOutgoingPort() - FIRST_RESERVED_PORT;
  std::random_device seed;
  const int start = std::uniform_int_distribution<int>(0, count - 1)(seed);
  for (int step = 0; step < count; ++step) {
    const int candidate = FIRST_RESERVED_PORT + (start + step) % count;
    const int file = open((locks / std::to_string(candidate)).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (file < 0) continue;
    // The lock ends with this process however it ends, so a crashed test holds no port.
    if (flock(file, LOCK_EX | LOCK_NB) == 0) {
      number = candidate;
      lock = file;
      return;
    }
    close(file);
  }
  throw std::runtime_error("Every port for test servers is taken");
}

ReservedPort::~ReservedPort() {
  close(lock);
}

TestServer::TestServer(TestServerOptions serverOptions) : options(std::move(serverOptions)) {
  WriteTitleData();
  if (options.Tls) MakeCertificate();
  Start();
}

std::string TestServer::Url() const {
  return fmt::format("{}://127.0.0.1:{}", options.Tls ? "https" : "http", port);
}

std::string TestServer::Log() const {
  return ReadFile(LogFile()).value_or("");
}

void TestServer::Start() {
  const bool isKnown = reserved != nullptr;
  for (int attempt = 1;; ++attempt) {
    if (!reserved) reserved = std::make_unique<ReservedPort>();
    port = reserved->Number();
    if (Launched()) return;
    // A port that its clients know is kept; a new one is given up for the next when another program has it.
    const bool isTaken = Log().find("Address already in use") != std::string::npos;
    if (isKnown || !isTaken || attempt == PORT_ATTEMPTS) {
      throw std::runtime_error("The server did not start: " + Log());
    }
    // The refusal is no fault of the server that comes up, whose log a test may expect to be clean.
    process.reset();
    fs::remove(LogFile());
    reserved.reset();
  }
}

bool TestServer::Launched() {
  std::vector<std::string> arguments = {"--port", std::to_string(port), "--clock-offset",
                                        std::to_string(clockOffset.count())};
  // A battle server alone has no HTTP port: the reserved one is where its players connect.
  const std::array battleRole = {std::string("--role"), std::string("battle")};
  if (!std::ranges::search(options.Arguments, battleRole).empty()) {
    arguments.insert(arguments.end(), {"--battle-port", std::to_string(port)});
  }
  if (options.Private) arguments.push_back("--private");
  if (!options.Content.empty()) arguments.insert(arguments.end(), {"--content", options.Content});
  if (options.FastMatches) {
    arguments.insert(arguments.end(),
                     {"--shortest-tour-stage-seconds", "0", "--shortest-ranked-match-seconds", "0"});
  }
  if (options.Tls) {
    arguments.insert(arguments.end(),
                     {"--tls-cert", CertificateFile(), "--tls-key", folder.Path() / "key.pem"});
  }
  arguments.insert(arguments.end(), options.Arguments.begin(), options.Arguments.end());
  process.reset();
  process = Launch(std::move(arguments));

  const std::string line = process->ReadLine(START_PATIENCE_SECONDS).value_or("");
  return line.starts_with(tarvocore::SERVER_LISTENING_PREFIX);
}

void TestServer::StartOnNewPort() {
  process.reset();
  const auto old = std::move(reserved);  // Held until the new one is taken, so the two differ.
  Start();
}

void TestServer::AdvanceClock(TimeSpan span) {
  clockOffset += std::chrono::ceil<std::chrono::seconds>(span);
  Start();
}

DateTime TestServer::Now() const {
  return SystemClock().UtcNow() + clockOffset;
}

int TestServer::Gift(const std::vector<std::string>& arguments) {
  std::vector<std::string> command = {"gift"};
  command.insert(command.end(), arguments.begin(), arguments.end());
  return Launch(std::move(command))->Wait();
}

int TestServer::End(const std::string& period) {
  return Launch({"--clock-offset", std::to_string(clockOffset.count()), "end", period})->Wait();
}

void TestServer::WriteTitleData() const {
  fs::copy(AssetSources() / "title_data", TitleDataDirectory(), fs::copy_options::recursive);
  for (const auto& [key, change] : options.TitleData) {
    const fs::path file = TitleDataDirectory() / (key + ".json");
    fs::remove(file);
    if (const auto value = ChangedTitleData(key, change))
      WriteFileAtomically(file, value->Dump(), {.Durable = false});
  }
}

void TestServer::MakeCertificate() const {
  ChildProcess maker(
      "/usr/bin/openssl",
      {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-days", "2",
       "-subj", "/CN=localhost", "-addext", "subjectAltName=DNS:localhost,IP:127.0.0.1", "-keyout",
       folder.Path() / "key.pem", "-out", CertificateFile()},
      folder.Path() / "openssl.log");
  if (maker.Wait() != 0) {
    throw std::runtime_error("No certificate could be made: " +
                             ReadFile(folder.Path() / "openssl.log").value_or(""));
  }
}

std::unique_ptr<ChildProcess> TestServer::Launch(std::vector<std::string> arguments) const {
  arguments.insert(arguments.begin(), {"--data", DataDirectory(), "--title-data", TitleDataDirectory()});
  if (const std::string address = Database().Address(); !address.empty()) {
    arguments.insert(arguments.begin(), {"--database", address});
  }
  return std::make_unique<ChildProcess>(ProgramDirectory() / "tarvo-server", arguments, LogFile());
}

}  // namespace tarvo
