/*
 * Sends real HTTP requests over the loopback interface to a server that the test plays itself. A
 * test starts a request, takes it with Receive, answers with Reply and then waits until the
 * request is done. Client and server mostly share one thread, so the server's side must not block:
 * it polls inside WaitUntil, which lets the game's frames go on. One test uses a server thread
 * instead, to have answers arrive while a frame is running.
 */
#include "engine/os/web_request.h"

#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>
#include <vector>

#include "engine/os/device.h"
#include "engine/time/time.h"
#include "support/engine_test.h"

namespace tarvo {
namespace {

using testing::HasSubstr;

/// Plays the server by hand, one connection at a time.
class WebRequests : public EngineTest {
 protected:
  WebRequests() {
    // The port is left at 0, so the system picks a free one, and getsockname then tells which it
    // is.
    sockaddr_in address{.sin_family = AF_INET, .sin_addr = {htonl(INADDR_LOOPBACK)}};
    socklen_t size = sizeof address;
    EXPECT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), size), 0);
    listen(listener, 4);
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size);
    url = fmt::format("http://127.0.0.1:{}/page", ntohs(address.sin_port));
  }

  ~WebRequests() override {
    close(connection);
    close(listener);
  }

  /// Everything that the client sends, up to `ending`.
  std::string Receive(std::string_view ending = "\r\n\r\n") {
    // Closes the connection of the round before. At first this is -1, for which close just returns
    // an error.
    close(connection);
    // The listener does not block: accept gives -1 until a client has connected.
    WaitUntil([this] { return (connection = accept(listener, nullptr, nullptr)) >= 0; });
    std::string received;
    WaitUntil([&] {
      char buffer[1024];
      // With nothing to read yet, recv gives -1, which counts here as 0 bytes.
      received.append(buffer, std::max<ssize_t>(recv(connection, buffer, sizeof buffer, MSG_DONTWAIT), 0));
      return received.ends_with(ending);
    });
    return received;
  }

  // The promised length is apart from the body, so that a test can promise more than it sends.
  void Reply(int status, int promisedBytes, std::string_view body) {
    const auto bytes = fmt::format("HTTP/1.1 {} X\r\nConnection: close\r\nContent-Length: {}\r\n\r\n{}",
                                   status, promisedBytes, body);
    // If the client has already closed its end, MSG_NOSIGNAL makes this an error and not a signal
    // that ends the test program.
    send(connection, bytes.data(), bytes.size(), MSG_NOSIGNAL);
  }

  void WaitFor(const WebRequest& request) {
    WaitUntil([&] { return request.IsDone(); });
  }

  int listener = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
  int connection = -1;
  std::string url;
};

TEST_F(WebRequests, APostWithACallbackNeedsNoHolder) {
  std::string answer;
  // The returned handle is dropped at once, so the callback alone has to keep the request going.
  WebRequest::Send(
      {.Url = url, .Body = "ping", .Headers = {{"X-Ticket", "7"}}},
      [&](const WebRequest& request) { answer = request.Succeeded() ? request.Body() : "failed"; });
  EXPECT_THAT(Receive("ping"), testing::AllOf(HasSubstr("POST /page "), HasSubstr("X-Ticket: 7")));
  EXPECT_TRUE(Engine::Current().IsExpectingAnswer());
  Reply(200, 4, "pong");
  WaitUntil([&] { return !answer.empty(); });
  EXPECT_EQ(answer, "pong");
  EXPECT_FALSE(Engine::Current().IsExpectingAnswer());
}

TEST_F(WebRequests, AFollowUpThatANearServerAnswersAtOnceReportsInTheSameFrame) {
  // A frame waits only a few milliseconds for a follow-up, which a loaded machine may not give the server's
  // thread: so the chain is tried a few times, and one of them must end in the frame in which it began.
  // Without that wait, none does.
  constexpr int TRIES = 5;
  std::vector<std::int64_t> framesApart;
  for (int attempt = 0; attempt < TRIES; ++attempt) {
    // Answers on its own thread, as a real server does, while the frames run.
    std::thread server([this] {
      for (int page = 0; page < 2; ++page) {
        int client = -1;
        // The listener does not block, so the thread polls and yields to the one that runs the
        // frames.
        while ((client = accept(listener, nullptr, nullptr)) < 0)
          std::this_thread::yield();
        std::string received;
        char buffer[1024];
        while (!received.ends_with("\r\n\r\n")) {
          // On Linux an accepted socket does not take over the listener's non-blocking mode, so
          // this call waits for data.
          received.append(buffer, std::max<ssize_t>(recv(client, buffer, sizeof buffer, 0), 0));
        }
        constexpr std::string_view reply =
            "HTTP/1.1 200 X\r\nConnection: close\r\nContent-Length: 2\r\n\r\nok";
        send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
        close(client);
      }
    });
    std::int64_t firstFrame = -1;
    std::int64_t secondFrame = -1;
    WebRequest::Get(url, [&](const WebRequest&) {
      firstFrame = Time::FrameCount();
      WebRequest::Get(url, [&](const WebRequest& second) {
        if (second.Succeeded()) secondFrame = Time::FrameCount();
      });
    });
    WaitUntil([&] { return secondFrame >= 0; });
    // A std::thread must be joined before it is destroyed, or the program ends.
    server.join();
    framesApart.push_back(secondFrame - firstFrame);
    if (secondFrame == firstFrame) break;
  }
  // The loop stops at the first chain that fits in one frame, so the last entry is 0 if any
  // attempt succeeded.
  EXPECT_EQ(framesApart.back(), 0) << testing::PrintToString(framesApart);
}

TEST_F(WebRequests, AnErrorStatusKeepsItsBody) {
  const auto request = WebRequest::Get(url);
  Receive();
  Reply(404, 4, "gone");
  WaitFor(*request);
  EXPECT_EQ(request->StatusCode(), 404);
  EXPECT_EQ(request->Body(), "gone");
  // An answer with an error status is neither a success nor a network error.
  EXPECT_FALSE(request->Succeeded() || request->IsNetworkError());
}

TEST_F(WebRequests, ADownloadThatIsCutShortNeverSucceeds) {
  std::shared_ptr<WebRequest> request;
  // The request is captured by reference, as it is made anew for each case. The network case
  // stands last because nothing here sets Reachability back.
  const std::pair<const char*, std::function<void()>> cuts[] = {
      {"the server hangs up", [&] { shutdown(connection, SHUT_RDWR); }},
      {"it is aborted", [&] { request->Abort(); }},
      {"the network goes", [] { Device::Facts().Reachability = NetworkReachability::NotReachable; }},
  };
  for (const auto& [name, cut] : cuts) {
    SCOPED_TRACE(name);
    int reports = 0;
    request = WebRequest::Get(url, [&](const WebRequest&) { ++reports; });
    Receive();
    Reply(200, 8, "ab");
    // Two of the eight promised bytes have come, and 2 / 8 = 0.25, so the cut falls in the middle
    // of the body.
    WaitUntil([&] { return request->Progress() == 0.25f; });
    cut();
    WaitUntil([&] { return reports > 0; });
    // Two more frames give a second, wrong report the time to show up.
    RunFrames(2);
    EXPECT_TRUE(request->IsNetworkError() && !request->Succeeded());
    EXPECT_EQ(reports, 1);
  }
}

TEST_F(WebRequests, LocalFilesAndOversizedAnswersAreRefused) {
  const auto file = WebRequest::Get("file:///proc/self/status");
  // A refusal too is reported later and not from within Get.
  EXPECT_FALSE(file->IsDone());
  const auto large = WebRequest::Send({.Url = url, .MaxAnswerBytes = 3});
  Receive();
  Reply(200, 4, "four");
  WaitFor(*large);
  EXPECT_TRUE(large->IsNetworkError() && file->IsNetworkError());
  EXPECT_EQ(file->Body(), "");
}

TEST_F(WebRequests, ARequestMayBeDroppedOrOutliveItsEngine) {
  WebRequest::Get(url);
  EXPECT_FALSE(Engine::Current().IsExpectingAnswer());

  // The holder keeps the request beyond its engine: it ends as a network error, but its callback
  // must not run.
  const auto request = WebRequest::Get(url, [](const WebRequest&) { ADD_FAILURE(); });
  RestartEngine();
  RunFrames();
  EXPECT_TRUE(request->IsNetworkError());
}

}  // namespace
}  // namespace tarvo
