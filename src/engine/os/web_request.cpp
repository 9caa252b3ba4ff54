/*
 * Runs web requests through one curl multi handle, a little in each frame. `Send` lets `Client`
 * attach a `Transfer` to the new request and starts sending at once; in the answers phase `Poll`
 * moves data, has `Finish` write the outcomes into the requests, and then calls their callbacks. A
 * request without a callback is not kept alive, so dropping it cancels it. Destroying a `Transfer`
 * takes its handle out of curl, which must happen before the multi handle goes.
 */
#include "engine/os/web_request.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "base/log.h"
#include "engine/os/device.h"
#include "engine/scene/engine.h"

namespace tarvo {
namespace {

constexpr long MAX_REDIRECTS = 5;
constexpr long RECEIVE_BUFFER_BYTES = 256 << 10;
constexpr int MAX_ROUNDS_PER_FRAME = 8;
constexpr int FIRST_ERROR_STATUS = 400;
/// How long a frame waits for the requests that its own answers started: a near server answers a chain of
/// requests within one frame, where it would otherwise cost a frame a link.
constexpr auto FOLLOW_UP_WAIT = std::chrono::milliseconds(8);

}  // namespace

/// The part of a request that exists only while it is under way.
class WebRequest::Transfer {
 public:
  Transfer(CURLM* multi, WebRequest& request, const Options& options)
      : multi(multi), request(request), maxAnswerBytes(options.MaxAnswerBytes) {
    for (const auto& [name, value] : options.Headers) {
      headers = curl_slist_append(headers, fmt::format("{}: {}", name, value).c_str());
    }
    headers = curl_slist_append(headers, "Expect:");  // Spares a large POST one round trip.
    Set(CURLOPT_HTTPHEADER, headers);
    Set(CURLOPT_URL, options.Url.c_str());
    Set(CURLOPT_PROTOCOLS_STR, "http,https");
    Set(CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    Set(CURLOPT_NOSIGNAL, 1L);
    // The whole transfer has no limit: it gives up when connecting takes this long, or when less
    // than one byte a second comes in for as long.
    Set(CURLOPT_CONNECTTIMEOUT, static_cast<long>(options.TimeoutSeconds));
    Set(CURLOPT_LOW_SPEED_TIME, static_cast<long>(options.TimeoutSeconds));
    Set(CURLOPT_LOW_SPEED_LIMIT, 1L);
    Set(CURLOPT_BUFFERSIZE, RECEIVE_BUFFER_BYTES);
    Set(CURLOPT_WRITEFUNCTION, &Transfer::Receive);
    Set(CURLOPT_WRITEDATA, this);
    Set(CURLOPT_PRIVATE, this);
    if (options.Body) {
      // The size must be set before the body, as curl would otherwise measure the body up to its
      // first zero byte. Curl's own copy lets `options` go while the request runs.
      Set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(options.Body->size()));
      Set(CURLOPT_COPYPOSTFIELDS, options.Body->data());
    }
    // A body or a header may hold a secret, which is for the named server only.
    Set(CURLOPT_FOLLOWLOCATION, static_cast<long>(!options.Body && options.Headers.empty()));
    Set(CURLOPT_MAXREDIRS, MAX_REDIRECTS);
    // The same trust as the rest of the game's TLS, which takes this from OpenSSL's own setting.
    if (const char* authorities = std::getenv("SSL_CERT_FILE"); authorities && *authorities) {
      Set(CURLOPT_CAINFO, authorities);
    }
    curl_multi_add_handle(multi, easy);
  }

  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;

  // The order matters: the handle leaves the multi handle before it is freed, and the header list,
  // which curl does not copy, outlives the handle that uses it.
  ~Transfer() {
    curl_multi_remove_handle(multi, easy);
    curl_easy_cleanup(easy);
    curl_slist_free_all(headers);
  }

  /// Writes the outcome into the request, and so destroys the transfer.
  static void Finish(CURL* easy, CURLcode result) {
    Transfer* transfer = nullptr;
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_PRIVATE, &transfer);
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);

    // Taken out first, since both `Fail` and the reset below destroy `transfer`.
    WebRequest& request = transfer->request;
    request.statusCode = static_cast<int>(status);
    if (result != CURLE_OK) {
      // `Receive` refuses data past the limit by returning 0, which curl reports as a write error.
      return request.Fail(result == CURLE_WRITE_ERROR ? "The answer is too large"
                                                      : curl_easy_strerror(result));
    }
    // Such an answer keeps its body and does not set `isNetworkError`, which is for requests that
    // got no full answer.
    if (status >= FIRST_ERROR_STATUS) request.error = fmt::format("HTTP {}", status);
    request.isDone = true;
    request.transfer.reset();
  }

  /// -1 while it is unknown.
  std::int64_t ExpectedBytes() const {
    curl_off_t size = -1;
    curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &size);
    return size;
  }

 private:
  template <class Value>
  void Set(CURLoption option, Value value) {
    // The option's value is a variadic argument that curl reads at the width it expects, so
    // numbers must arrive as `long` or `curl_off_t`; hence the casts and each 1L above.
    curl_easy_setopt(easy, option, value);
  }

  static std::size_t Receive(char* data, std::size_t, std::size_t size, void* target) {
    const auto& transfer = *static_cast<Transfer*>(target);
    if (transfer.request.body.size() + size > transfer.maxAnswerBytes) return 0;
    transfer.request.body.append(data, size);
    return size;
  }

  CURLM* multi;
  WebRequest& request;
  std::size_t maxAnswerBytes;
  CURL* easy = curl_easy_init();
  curl_slist* headers = nullptr;
  std::shared_ptr<void> expectedAnswer = Engine::ExpectAnswer();
};

/// The engine's connections, and the requests that have not reported yet.
class WebRequest::Client : public Tracked {
 public:
  Client() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    multi = curl_multi_init();
    Engine::On(Phase::Answers).Subscribe(this, &Client::Poll);
  }

  ~Client() {
    for (const Pending& each : pending) {
      if (const auto request = each.Request.lock()) request->Abort();
    }
    curl_multi_cleanup(multi);
  }

  void Start(const std::shared_ptr<WebRequest>& request, const Options& options, Callback onDone) {
    // Without a network no transfer is made. `ReportFinished` fails the request at its next turn,
    // so the callback does not run inside `Send`.
    if (IsReachable()) request->transfer = std::make_unique<Transfer>(multi, *request, options);
    pending.push_back({request, onDone ? request : nullptr, std::move(onDone), isReporting});
    Transmit();
  }

 private:
  struct Pending {
    std::weak_ptr<WebRequest> Request;
    std::shared_ptr<WebRequest> KeptAlive;
    Callback OnDone;
    bool IsFollowUp = false;
  };

  static bool IsReachable() { return Device::Facts().Reachability != NetworkReachability::NotReachable; }

  void Transmit() {
    int running = 0;
    int ready = 1;
    for (int round = 0; round < MAX_ROUNDS_PER_FRAME && ready > 0; ++round) {
      curl_multi_perform(multi, &running);
      // The zero timeout only asks whether more is ready; the limit on rounds keeps a fast server
      // from holding up the frame.
      curl_multi_wait(multi, nullptr, 0, 0, &ready);
    }
  }

  void Poll() {
    const auto deadline = std::chrono::steady_clock::now() + FOLLOW_UP_WAIT;
    ReportFinished();
    while (HasFollowUps()) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) break;
      int ready = 0;
      curl_multi_wait(multi, nullptr, 0, static_cast<int>(left.count()), &ready);
      ReportFinished();
    }
    // What missed the deadline becomes an ordinary request, so the next frame does not wait for it
    // again.
    for (Pending& each : pending) {
      each.IsFollowUp = false;
    }
  }

  void ReportFinished() {
    if (pending.empty()) return;
    Transmit();
    int left = 0;
    while (const CURLMsg* message = curl_multi_info_read(multi, &left)) {
      // Both values are read before the call, as `message` is no longer valid once the handle has
      // been removed.
      Transfer::Finish(message->easy_handle, message->data.result);
    }

    isReporting = true;
    // The list is swapped out, so a callback may start requests without disturbing the loop: they
    // land in the new list, marked as follow-ups. Unfinished requests are put back there.
    for (Pending& each : std::exchange(pending, {})) {
      const auto request = each.Request.lock();
      if (!request) continue;
      if (!request->isDone && (!request->transfer || !IsReachable()))
        request->Fail("The network is not reachable");
      if (!request->isDone) {
        pending.push_back(std::move(each));
      } else if (each.OnDone) {
        Report(*request, each.OnDone);
      }
    }
    isReporting = false;
  }

  bool HasFollowUps() const {
    return std::ranges::any_of(pending, [](const Pending& each) {
      const auto request = each.Request.lock();
      return each.IsFollowUp && request && !request->isDone;
    });
  }

  static void Report(const WebRequest& request, const Callback& onDone) {
    // An exception that escaped here would lose the requests still waiting in the swapped-out list
    // and leave `isReporting` set.
    try {
      onDone(request);
    } catch (const std::exception& failure) {
      Log::Error("Handling the answer to a web request failed: {}", failure.what());
    }
  }

  CURLM* multi = nullptr;
  std::vector<Pending> pending;
  bool isReporting = false;
};

WebRequest::WebRequest() = default;
WebRequest::~WebRequest() = default;

std::shared_ptr<WebRequest> WebRequest::Send(Options options, Callback onDone) {
  auto request = std::make_shared<WebRequest>();
  Engine::Service<Client>().Start(request, options, std::move(onDone));
  return request;
}

std::shared_ptr<WebRequest> WebRequest::Get(std::string url, Callback onDone) {
  return Send({.Url = std::move(url)}, std::move(onDone));
}

std::string WebRequest::Escape(std::string_view text) {
  // Curl takes a length of 0 as a request to measure the text itself, and a view need not end in a
  // zero.
  if (text.empty()) return {};
  const std::unique_ptr<char, decltype(&curl_free)> escaped(
      curl_easy_escape(nullptr, text.data(), static_cast<int>(text.size())), &curl_free);
  return escaped.get();
}

float WebRequest::Progress() const {
  if (isDone) return 1;
  const std::int64_t expected = transfer ? transfer->ExpectedBytes() : -1;
  // With 512 bytes of an expected 2048 this gives 0.25; while the size is unknown it stays 0 until
  // the request is done.
  return expected > 0 ? Clamp01(static_cast<float>(body.size()) / static_cast<float>(expected)) : 0;
}

// A finished request keeps its outcome. One aborted by its owner still gets its callback, at the
// next reporting.
void WebRequest::Abort() {
  if (!isDone) Fail("Request aborted");
}

void WebRequest::Fail(std::string reason) {
  error = std::move(reason);
  isNetworkError = true;
  isDone = true;
  transfer.reset();
}

}  // namespace tarvo
