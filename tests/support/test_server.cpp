#include "support/test_server.h"

#include <fmt/core.h>

#include "base/strings.h"
#include "base/system_clock.h"
#include "core/progression/backend_api.h"
#include "support/title_data.h"

namespace tarvo {
namespace {

namespace fs = std::filesystem;

constexpr double START_PATIENCE_SECONDS = 60;

}  // namespace

TestServer::TestServer(TestServerOptions serverOptions) : options(std::move(serverOptions)) {
  WriteTitleData();
  if (options.Tls) MakeCertificate();
  Start();
}

std::string TestServer::Url() const {
  return fmt::format("{}://127.0.0.1:{}", options.Tls ? "https" : "http", port);
}

std::string TestServer::Log() const {
  return ReadFile(folder.Path() / "server.log").value_or("");
}

void TestServer::Start() {
  std::vector<std::string> arguments = {"--port", std::to_string(port), "--clock-offset",
                                        std::to_string(clockOffset.count())};
  if (options.Private) arguments.push_back("--private");
  if (!options.Content.empty()) arguments.insert(arguments.end(), {"--content", options.Content});
  if (options.FastMatches) arguments.insert(arguments.end(), {"--shortest-tour-stage-seconds", "0"});
  if (options.Tls) {
    arguments.insert(arguments.end(),
                     {"--tls-cert", CertificateFile(), "--tls-key", folder.Path() / "key.pem"});
  }
  arguments.insert(arguments.end(), options.Arguments.begin(), options.Arguments.end());
  process.reset();
  process = Launch(std::move(arguments));

  const std::string line = process->ReadLine(START_PATIENCE_SECONDS).value_or("");
  if (!line.starts_with(tarvocore::SERVER_LISTENING_PREFIX)) {
    throw std::runtime_error("The server did not start: " + Log());
  }
  port = ParseInt(line.substr(line.rfind(':') + 1)).value();
}

void TestServer::StartOnNewPort() {
  port = 0;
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
  return std::make_unique<ChildProcess>(ProgramDirectory() / "tarvo-server", arguments,
                                        folder.Path() / "server.log");
}

}  // namespace tarvo
