#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tarvo {

/// One HTTP or HTTPS exchange, moved on by the frame loop. Every request ends: with an answer, an error or a
/// timeout, and never inside the call that sent it. Main thread only.
///
///     const auto request = WebRequest::Get(url);
///     co_await Until([&] { return request->IsDone(); });
class WebRequest {
 public:
  struct Options {
    std::string Url;
    /// With a body it is a POST.
    std::optional<std::string> Body = std::nullopt;
    std::vector<std::pair<std::string, std::string>> Headers = {};
    /// How long connecting, or a transfer that has stalled, may take, in real seconds.
    int TimeoutSeconds = 15;
    std::size_t MaxAnswerBytes = 256 << 20;
  };
  using Callback = std::function<void(const WebRequest&)>;

  /// A request with a callback keeps itself alive until that has run. One without is aborted when dropped.
  static std::shared_ptr<WebRequest> Send(Options options, Callback onDone = {});
  static std::shared_ptr<WebRequest> Get(std::string url, Callback onDone = {});

  /// Percent-encodes a part of an address.
  static std::string Escape(std::string_view text);

  WebRequest();
  ~WebRequest();

  bool IsDone() const { return isDone; }
  bool Succeeded() const { return isDone && error.empty(); }
  /// Done without a complete answer from the server.
  bool IsNetworkError() const { return isNetworkError; }
  /// Not empty after a network error or a status of 400 and above.
  const std::string& Error() const { return error; }
  /// 0 when no answer came.
  int StatusCode() const { return statusCode; }
  const std::string& Body() const { return body; }
  std::int64_t DownloadedBytes() const { return static_cast<std::int64_t>(body.size()); }
  /// From 0 to 1; it stays 0 until the end when the server does not tell the size.
  float Progress() const;

  /// Ends it now, as a network error. The callback still runs, in the next frame.
  void Abort();

 private:
  class Client;
  class Transfer;

  void Fail(std::string reason);

  std::unique_ptr<Transfer> transfer;
  bool isDone = false;
  bool isNetworkError = false;
  int statusCode = 0;
  std::string error;
  std::string body;
};

}  // namespace tarvo
