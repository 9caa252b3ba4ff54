/*
 * Checks the encrypted connections between game and server, for web requests and for the chat's
 * socket. With the server's certificate among the trusted ones everything works; without it, or
 * over plain HTTP, each attempt must end in a failure instead of hanging. The last test starts the
 * server program itself with unusable certificate files.
 */
#include <gmock/gmock.h>

#include <cstdlib>

#include "base/child_process.h"
#include "engine/os/web_request.h"
#include "game/social/chat/photon_controller.h"
#include "services/backend_client.h"
#include "services/launch_settings.h"
#include "services/web_socket.h"
#include "support/backend_test.h"

namespace tarvo {
namespace {

/// A server that speaks TLS alone, with a certificate of its own, which the game trusts only when told to.
class SecureServer : public BackendTest {
 protected:
  SecureServer() : BackendTest({}, {.Tls = true}) {}
  // The variable belongs to the whole process, so leaving it set would change what later tests
  // trust.
  ~SecureServer() override { unsetenv("SSL_CERT_FILE"); }

  /// Starts the game again, as a player would, with the server's certificate among those it trusts.
  void TrustTheServer() {
    // Set before the restart, so that the game which starts then finds it.
    setenv("SSL_CERT_FILE", server.CertificateFile().c_str(), 1);
    RestartGame();
  }
};

TEST_F(SecureServer, TheGameLogsInAndChatsOverHttpsAndWss) {
  ASSERT_TRUE(server.Url().starts_with("https://"));
  TrustTheServer();
  LogIn();
  EXPECT_TRUE(BackendClient::Current().IsLoggedIn());
  LoadPlayer();
  WaitUntil([] { return PhotonController::instance()->CanChat(); }, "the chat over a secure socket");
}

TEST_F(SecureServer, AClientThatDoesNotTrustTheCertificateOrSpeaksPlainHttpGetsNothing) {
  const std::string plain = "http" + server.Url().substr(std::string_view("https").size());
  for (const std::string& base : {server.Url(), plain}) {
    SCOPED_TRACE(base);
    const auto request = WebRequest::Send({.Url = base + "/v1/GetTime", .Body = "{}"});
    WaitUntil([&] { return request->IsDone(); }, "the request to fail");
    EXPECT_FALSE(request->Succeeded());
    EXPECT_TRUE(request->IsNetworkError());

    const auto socket = WebSocket::Open(base + "/chat");
    // The socket makes progress only when polled, so each turn of the wait polls it before looking
    // at its state.
    WaitUntil([&] { return (socket->Poll(), socket->IsClosed()); }, "the socket to close");
  }
  // The login has to answer, but with something other than success.
  EXPECT_NE(Await<LoginReturn>([](auto done) { Session().LoginWithDeviceId(done); }),
            LoginReturn::LOGIN_SUCCESS);
}

TEST(TlsFiles, AServerRefusesToStartOnFilesThatAreNoCertificateAndKey) {
  const TemporaryDirectory folder;
  const auto notPem = folder.Path() / "not.pem";
  WriteFileAtomically(notPem, "not a certificate");
  const auto errors = folder.Path() / "errors";
  // Port 0 lets the system pick a free one. The server's error output goes to a file so it can be
  // read after the exit.
  ChildProcess server(
      ProgramDirectory() / "tarvo-server",
      {"--data", folder.Path() / "data", "--port", "0", "--tls-cert", notPem, "--tls-key", notPem}, errors);
  // No line on its standard output: the server gave up before it announced anything.
  EXPECT_EQ(server.ReadLine(30), std::nullopt);
  EXPECT_EQ(server.Wait(), 1);
  EXPECT_THAT(ReadFile(errors).value_or(""),
              testing::HasSubstr("cannot use the TLS certificate " + notPem.string()));

  // A certificate without a key is refused as well; half a setting must not fall back to plain
  // HTTP.
  ChildProcess halfSet(ProgramDirectory() / "tarvo-server",
                       {"--data", folder.Path() / "data", "--tls-cert", notPem}, "/dev/null");
  EXPECT_NE(halfSet.Wait(), 0);
}

}  // namespace
}  // namespace tarvo
