#include "server/http/http_server.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <linux/sockios.h>
#include <sys/ioctl.h>

#include <algorithm>
#include <array>
#include <deque>
#include <list>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>

#include "base/log.h"
#include "base/threads.h"
#include "server/http/answer_pace.h"
#include "server/http/signed_in_sockets.h"

namespace tarvo {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using asio::ip::tcp;
using beast::error_code;
using TlsStream = beast::ssl_stream<beast::tcp_stream>;
using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;

constexpr size_t MAX_BODY_BYTES = 64 * 1024;
constexpr size_t MAX_FRAME_BYTES = 8 * 1024;
constexpr size_t MAX_QUEUED_FRAMES = 1024;
constexpr auto ANSWER_TIME = 30s;  // To take an answer.
constexpr auto DOWNLOAD_TIME = 15min;
constexpr auto LINGER_TIME = 2s;
constexpr auto IDENTIFY_TIME = 10s;
constexpr auto SOCKET_IDLE_TIME = 2min;  // Pinged halfway.
constexpr auto ACCEPT_RETRY_TIME = 100ms;
constexpr int IPV6_NETWORK_BYTES = 8;
constexpr int FULL_RETRY_SECONDS = 10;
// An attack cuts off many answers at once: those of a moment are told together, and at most once a minute.
constexpr auto REPORT_GATHER_TIME = 1s;
constexpr auto REPORT_INTERVAL = 1min;

/// What the bound per address counts under: the address, or for IPv6 its /64 network, which one holder
/// usually has whole.
std::string AddressKey(const asio::ip::address& address) {
  if (!address.is_v6() || address.to_v6().is_v4_mapped()) return address.to_string();
  asio::ip::address_v6::bytes_type bytes = address.to_v6().to_bytes();
  std::fill(bytes.begin() + IPV6_NETWORK_BYTES, bytes.end(), 0);
  return asio::ip::address_v6(bytes).to_string() + "/64";
}

/// Counts the connections, in all, by address and as sockets. A connection holds its place until it is
/// destroyed or evicted, which may be on any thread; places are taken on the network thread alone.
class Census : public std::enable_shared_from_this<Census> {
 public:
  class Place {
   public:
    Place(std::shared_ptr<Census> census, std::string address)
        : census(std::move(census)), address(std::move(address)) {}
    Place(const Place&) = delete;
    Place& operator=(const Place&) = delete;
    ~Place() { census->Leave(address, isSocket); }

    /// Counts the connection among the sockets. False when they hold all the places that they may.
    bool BecomeSocket() { return isSocket = census->TakeSocket(); }
    /// What the bounds per address count it under.
    const std::string& Address() const { return address; }

   private:
    const std::shared_ptr<Census> census;
    const std::string address;
    bool isSocket = false;
  };
  using PlacePtr = std::shared_ptr<Place>;

  explicit Census(const ConnectionLimits& limits) : limits(limits) {}

  bool IsFull() {
    const std::lock_guard lock(mutex);
    return total >= limits.Connections;
  }

  bool HasRoomFrom(const std::string& address) {
    const std::lock_guard lock(mutex);
    const auto found = byAddress.find(address);
    return limits.PerAddress <= 0 || found == byAddress.end() || found->second < limits.PerAddress;
  }

  /// The address that holds the most places, when it holds at least twice as many as `address` does.
  std::optional<std::string> FarLargerThan(const std::string& address) {
    const std::lock_guard lock(mutex);
    const auto found = byAddress.find(address);
    const int held = found == byAddress.end() ? 0 : found->second;
    const auto largest =
        std::ranges::max_element(byAddress, {}, [](const auto& holder) { return holder.second; });
    constexpr int FAR_LARGER = 2;
    if (largest == byAddress.end() || largest->second < FAR_LARGER * std::max(held, 1)) return std::nullopt;
    return largest->first;
  }

  /// Null when the server or the address has no room left.
  PlacePtr Enter(const std::string& address) {
    const std::lock_guard lock(mutex);
    if (total >= limits.Connections) return nullptr;
    int& fromAddress = byAddress[address];
    if (limits.PerAddress > 0 && fromAddress >= limits.PerAddress) return nullptr;
    ++fromAddress;
    ++total;
    return std::make_shared<Place>(shared_from_this(), address);
  }

 private:
  bool TakeSocket() {
    const std::lock_guard lock(mutex);
    if (sockets >= limits.Connections - limits.KeptForRequests) return false;
    ++sockets;
    return true;
  }

  void Leave(const std::string& address, bool wasSocket) {
    const std::lock_guard lock(mutex);
    --total;
    sockets -= wasSocket ? 1 : 0;
    if (const auto found = byAddress.find(address); --found->second == 0) byAddress.erase(found);
  }

  const ConnectionLimits limits;
  std::mutex mutex;
  int total = 0;
  int sockets = 0;
  std::unordered_map<std::string, int> byAddress;
};

/// What a connection waits for from its peer: a whole request, a new socket's first message, or that the
/// peer takes more of the answer being written.
enum class Wait { Request, Identity, Reading };
constexpr std::size_t WAIT_KINDS = 3;

class IdleQueue;

/// A connection that may wait for its peer, and may then be closed to make room for another.
/// Network thread only, or once the network thread has ended.
class Evictable {
 public:
  Evictable(std::shared_ptr<IdleQueue> idle, std::string address)
      : idle(std::move(idle)), address(std::move(address)) {}
  virtual ~Evictable() { StopWaiting(); }
  Evictable(const Evictable&) = delete;
  Evictable& operator=(const Evictable&) = delete;

  /// From now, or from `after` later, until `StopWaiting`; a second call changes nothing, so the wait counts
  /// from the first. Every wait of one kind has to be given the same `after`, so that each queue stays in
  /// order.
  void StartWaiting(Wait wait, SteadyClock::duration after = {});
  void StopWaiting();
  /// Closes the connection and gives up its place at once.
  void Evict() {
    StopWaiting();
    CloseAndLeave();
  }

 protected:
  virtual void CloseAndLeave() = 0;

 private:
  struct Entry {
    SteadyClock::time_point Since;
    Evictable* Connection;
  };
  friend IdleQueue;

  const std::shared_ptr<IdleQueue> idle;
  /// Whose place it holds.
  const std::string address;
  Wait waitsFor = Wait::Request;
  std::optional<std::list<Entry>::iterator> entry;
};

/// The connections that wait for their peers, longest first: when places run short they go first. A socket
/// that its player has signed in to waits for nothing here, so it is never among them. Network thread only.
class IdleQueue {
 public:
  /// Evicts the connection that has waited longest, for `wait` or for anything, and says what it waited
  /// for. Nothing when none waits.
  std::optional<Wait> EvictLongest(std::optional<Wait> wait = {}) {
    const SteadyClock::time_point now = SteadyClock::now();
    std::list<Evictable::Entry>* queue = wait ? &QueueOf(*wait) : Longest(now);
    if (!queue || !IsDue(*queue, now)) return std::nullopt;
    Evictable& connection = *queue->front().Connection;
    const Wait evicted = connection.waitsFor;
    connection.Evict();
    return evicted;
  }

  /// Evicts the connection of `address` that has waited longest for `wait`, due or not. False when none
  /// of its connections waits for it.
  bool EvictLongestOf(Wait wait, const std::string& address) {
    std::list<Evictable::Entry>& queue = QueueOf(wait);
    const auto found = std::ranges::find_if(
        queue, [&](const Evictable::Entry& entry) { return entry.Connection->address == address; });
    if (found == queue.end()) return false;
    found->Connection->Evict();
    return true;
  }

 private:
  friend Evictable;
  std::list<Evictable::Entry>& QueueOf(Wait wait) { return queues[static_cast<int>(wait)]; }

  static bool IsDue(const std::list<Evictable::Entry>& queue, SteadyClock::time_point now) {
    return !queue.empty() && queue.front().Since <= now;
  }

  std::list<Evictable::Entry>* Longest(SteadyClock::time_point now) {
    std::list<Evictable::Entry>* longest = nullptr;
    for (auto& queue : queues) {
      if (IsDue(queue, now) && (!longest || queue.front().Since < longest->front().Since)) longest = &queue;
    }
    return longest;
  }

  std::array<std::list<Evictable::Entry>, WAIT_KINDS> queues;
};

void Evictable::StartWaiting(Wait wait, SteadyClock::duration after) {
  if (entry) return;
  waitsFor = wait;
  std::list<Entry>& queue = idle->QueueOf(wait);
  entry = queue.insert(queue.end(), {SteadyClock::now() + after, this});
}

void Evictable::StopWaiting() {
  if (entry) idle->QueueOf(waitsFor).erase(*std::exchange(entry, std::nullopt));
}

/// Counts the answers that were cut off because their peers had stopped taking them, and tells the operator
/// in one line for the lot of a moment, and at most one line a minute. Network thread only.
class SlowReaderReport : public std::enable_shared_from_this<SlowReaderReport> {
 public:
  enum class Cause { TooSlow, StalledWhenFull };

  explicit SlowReaderReport(asio::io_context& context) : timer(context) {}

  void Count(Cause cause) {
    ++counts[static_cast<int>(cause)];
    if (std::exchange(isDue, true)) return;
    const SteadyClock::time_point now = SteadyClock::now();
    timer.expires_at(lastLine ? std::max(now + REPORT_GATHER_TIME, *lastLine + REPORT_INTERVAL)
                              : now + REPORT_GATHER_TIME);
    timer.async_wait([weak = weak_from_this()](error_code cancelled) {
      if (const auto self = weak.lock(); self && !cancelled) self->Tell();
    });
  }

 private:
  void Tell() {
    Log::Warning(
        "Cut off answers whose readers had stopped taking them: {} too slow, {} stalled when the places ran "
        "out",
        counts[static_cast<int>(Cause::TooSlow)], counts[static_cast<int>(Cause::StalledWhenFull)]);
    counts = {};
    isDue = false;
    lastLine = SteadyClock::now();
  }

  asio::steady_timer timer;
  std::array<int, 2> counts{};
  bool isDue = false;
  std::optional<SteadyClock::time_point> lastLine;
};

/// What the sessions of one server share.
struct Commons {
  HttpHandler& Handler;
  /// To send a whole request, from the connection's start or from the end of the last answer.
  std::chrono::seconds RequestTime;
  int LeastAnswerBytesPerSecond = 0;
  std::chrono::seconds AnswerGrace{};
  std::chrono::seconds StallTime{};
  std::shared_ptr<SlowReaderReport> Report;
  std::shared_ptr<IdleQueue> Idle = std::make_shared<IdleQueue>();
  std::shared_ptr<SignedInSockets> SignedIn;
};

/// Every line of a field, in order, as one list: a proxy may add a line of its own after what the client
/// sent.
std::string JoinedField(const http::request<http::string_body>& message, std::string_view name) {
  std::string joined;
  const auto [first, last] = message.equal_range(name);
  for (auto field = first; field != last; ++field) {
    if (!joined.empty()) joined += ", ";
    joined += field->value();
  }
  return joined;
}

/// The socket beneath a stream, plain or encrypted.
tcp::socket& RawSocket(tcp::socket& socket) {
  return socket;
}
tcp::socket& RawSocket(beast::tcp_stream& stream) {
  return stream.socket();
}
tcp::socket& RawSocket(TlsStream& stream) {
  return stream.next_layer().socket();
}

/// The bytes written to the socket that its peer has not yet acknowledged, those not yet sent among them; 0
/// when the system does not say.
std::uint64_t Unacknowledged(tcp::socket& socket) {
  int bytes = 0;
  return ioctl(socket.native_handle(), SIOCOUTQ, &bytes) == 0 && bytes > 0 ? bytes : 0;
}

/// A WebSocket over `Next`: a plain socket, or a TLS stream whose handshake is done.
template <class Next>
class SocketSession : public MessageSocket,
                      public Evictable,
                      public std::enable_shared_from_this<SocketSession<Next>> {
 public:
  SocketSession(Next next, Census::PlacePtr place, std::shared_ptr<const Commons> commons)
      : Evictable(commons->Idle, place->Address()),
        stream(std::move(next)),
        deadline(stream.get_executor()),
        place(std::move(place)),
        address(this->place->Address()),
        signedIn(commons->SignedIn) {}
  ~SocketSession() override { LeaveSignedIn(); }

  void Accept(const http::request<http::string_body>& upgrade,
              const HttpHandler::ListenerMaker& makeListener) {
    listener = makeListener(*this);
    stream.read_message_max(MAX_FRAME_BYTES);
    stream.set_option(websocket::stream_base::timeout{IDENTIFY_TIME, SOCKET_IDLE_TIME, true});
    stream.set_option(websocket::stream_base::decorator(
        [](websocket::response_type& response) { response.set(http::field::server, "tarvo-server"); }));
    CutOffAfter(IDENTIFY_TIME);
    StartWaiting(Wait::Identity);
    stream.async_accept(
        upgrade, [self = shared_from_this()](error_code error) { error ? self->Finish() : self->Read(); });
  }

  using std::enable_shared_from_this<SocketSession<Next>>::shared_from_this;

  void Send(std::string text) override {
    if (closing) {
      return;
    }
    if (outbox.size() >= MAX_QUEUED_FRAMES) {
      CutOff();
      return;
    }
    outbox.push_back(std::move(text));
    if (outbox.size() == 1) {
      WriteNext();
    }
  }

  void Close() override {
    if (std::exchange(closing, true)) {
      return;
    }
    CutOffAfter(LINGER_TIME);
    if (outbox.empty()) {
      WriteNext();
    }
  }

  bool Keep(const std::string& account) override {
    if (!membership) membership = signedIn->Add(address, account, [this] { Evict(); });
    if (!membership) return false;
    StopWaiting();
    deadline.cancel();
    return true;
  }

 private:
  void Read() {
    stream.async_read(buffer, [self = shared_from_this()](error_code error, size_t) {
      if (error) {
        self->Finish();
        return;
      }
      const std::string text = beast::buffers_to_string(self->buffer.data());
      self->buffer.clear();
      if (!self->closing) {
        self->listener->OnMessage(text);
      }
      self->Read();
    });
  }

  void WriteNext() {
    if (outbox.empty()) {
      if (closing) {
        stream.async_close(websocket::close_code::policy_error, [self = shared_from_this()](error_code) {});
      }
      return;
    }
    stream.async_write(asio::buffer(outbox.front()), [self = shared_from_this()](error_code error, size_t) {
      self->outbox.pop_front();
      error ? self->CutOff() : self->WriteNext();
    });
  }

  void CutOffAfter(std::chrono::seconds time) {
    deadline.expires_after(time);
    deadline.async_wait([self = shared_from_this()](error_code cancelled) {
      if (!cancelled) {
        self->CutOff();
      }
    });
  }

  /// Fails the pending read, which finishes the session.
  void CutOff() {
    closing = true;
    error_code ignored;
    RawSocket(stream.next_layer()).close(ignored);
  }

  void Finish() {
    StopWaiting();
    LeaveSignedIn();
    CutOff();
    deadline.cancel();
    listener->OnClosed();
  }

  void CloseAndLeave() override {
    LeaveSignedIn();
    CutOff();
    place.reset();
  }

  void LeaveSignedIn() {
    if (membership) signedIn->Remove(*std::exchange(membership, std::nullopt));
  }

  websocket::stream<Next, false> stream;
  asio::steady_timer deadline;
  Census::PlacePtr place;
  const std::string address;
  const std::shared_ptr<SignedInSockets> signedIn;
  std::optional<SignedInSockets::Membership> membership;
  beast::flat_buffer buffer;
  std::shared_ptr<MessageListener> listener;
  std::deque<std::string> outbox;
  bool closing = false;
};

/// HTTP over `Stream`: a plain TCP stream, or a TLS stream, which begins with its handshake.
template <class Stream>
class HttpSession : public Evictable, public std::enable_shared_from_this<HttpSession<Stream>> {
 public:
  /// `streamArguments` make the stream: the socket, and for TLS the context.
  template <class... StreamArguments>
  HttpSession(std::shared_ptr<const Commons> commons, Census::PlacePtr place,
              StreamArguments&&... streamArguments)
      : Evictable(commons->Idle, place->Address()),
        stream(std::forward<StreamArguments>(streamArguments)...),
        commons(std::move(commons)),
        handler(this->commons->Handler),
        place(std::move(place)) {
    error_code ignored;
    RawSocket(stream).set_option(tcp::no_delay(true), ignored);
    remoteAddress = RawSocket(stream).remote_endpoint(ignored).address().to_string();
  }

  /// The handshake, for TLS, and the first request share one deadline.
  void Start() {
    Tcp().expires_after(commons->RequestTime);
    StartWaiting(Wait::Request);
    if constexpr (IS_SECURE) {
      stream.async_handshake(asio::ssl::stream_base::server, [self = shared_from_this()](error_code error) {
        if (!error) {
          self->Read();
        }
      });
    } else {
      Read();
    }
  }

 private:
  static constexpr bool IS_SECURE = std::is_same_v<Stream, TlsStream>;
  using std::enable_shared_from_this<HttpSession<Stream>>::shared_from_this;

  beast::tcp_stream& Tcp() { return beast::get_lowest_layer(stream); }

  /// Under the deadline that is set.
  void Read() {
    parser.emplace();
    parser->body_limit(MAX_BODY_BYTES);
    StartWaiting(Wait::Request);
    http::async_read(stream, buffer, *parser,
                     [self = shared_from_this()](error_code error, size_t) { self->OnRead(error); });
  }

  void OnRead(error_code error) {
    StopWaiting();
    keepAlive = !error && parser->get().keep_alive();
    if (error == http::error::body_limit) {
      Write(handler.OnOversizedRequest());
    } else if (error) {
      const bool malformed = error.category() == make_error_code(http::error::bad_method).category();
      if (malformed && error != http::error::end_of_stream) {
        Write({.Status = 400, .Body = "Malformed request"});
      }
    } else if (websocket::is_upgrade(parser->get())) {
      Upgrade();
    } else {
      Dispatch();
    }
  }

  void Dispatch() {
    http::request<http::string_body>& message = parser->get();
    const std::string target(message.target());
    const size_t mark = target.find('?');
    HttpRequest request{.Method = std::string(message.method_string()),
                        .Path = target.substr(0, mark),
                        .Query = mark == std::string::npos ? "" : target.substr(mark + 1),
                        .Authorization = std::string(message[http::field::authorization]),
                        .RequestId = std::string(message["X-Request-Id"]),
                        .Body = std::move(message.body()),
                        .RemoteAddress = remoteAddress,
                        .ForwardedFor = JoinedField(message, "X-Forwarded-For")};
    Tcp().expires_never();
    handler.OnRequest(std::move(request), [self = shared_from_this()](HttpResponse response) mutable {
      // The session moves with the answer, so that it is never destroyed on a worker.
      const auto executor = self->stream.get_executor();
      asio::post(executor, [self = std::move(self), response = std::move(response)]() mutable {
        self->Write(std::move(response));
      });
    });
  }

  void Upgrade() {
    const HttpHandler::ListenerMaker makeListener = handler.OnSocket(std::string(parser->get().target()));
    if (!makeListener) {
      Write({.Status = 404, .Body = "Not found"});
    } else if (!TakeSocketPlace()) {
      Write({.Status = 503, .Body = "The server is full", .RetryAfterSeconds = FULL_RETRY_SECONDS});
    } else if constexpr (IS_SECURE) {
      // The socket sets its own deadlines.
      Tcp().expires_never();
      std::make_shared<SocketSession<TlsStream>>(std::move(stream), std::move(place), commons)
          ->Accept(parser->get(), makeListener);
    } else {
      std::make_shared<SocketSession<tcp::socket>>(stream.release_socket(), std::move(place), commons)
          ->Accept(parser->get(), makeListener);
    }
  }

  /// When sockets hold all the places that they may, the one that has waited longest for its player to sign
  /// in makes room, and with none such, the first of the signed-in ones by their account and address.
  bool TakeSocketPlace() {
    while (!place->BecomeSocket()) {
      if (!commons->Idle->EvictLongest(Wait::Identity) && !commons->SignedIn->EvictFirst()) {
        return false;
      }
    }
    return true;
  }

  void CloseAndLeave() override {
    Tcp().close();
    place.reset();
  }

  void Write(HttpResponse response) {
    if (response.File.empty()) {
      Send<http::string_body>(response, std::move(response.Body), ANSWER_TIME);
      return;
    }
    http::file_body::value_type file;
    error_code error;
    file.open(response.File.c_str(), beast::file_mode::scan, error);
    if (error) {
      Write({.Status = 404, .Body = "Not found"});
    } else {
      Send<http::file_body>(response, std::move(file), DOWNLOAD_TIME);
    }
  }

  /// An answer, and what writes it out piece by piece.
  template <class Body>
  struct Outgoing {
    explicit Outgoing(http::response<Body> message) : Message(std::move(message)) {}

    http::response<Body> Message;
    http::response_serializer<Body> Serializer{Message};
  };

  /// Within `time` in all, and at the least answer rate.
  template <class Body>
  void Send(const HttpResponse& response, typename Body::value_type body, std::chrono::seconds time) {
    http::response<Body> message;
    message.result(response.Status);
    message.set(http::field::content_type, response.ContentType);
    message.set(http::field::cache_control, "no-store");
    if (response.RetryAfterSeconds > 0) {
      message.set(http::field::retry_after, std::to_string(response.RetryAfterSeconds));
    }
    message.keep_alive(keepAlive);
    message.body() = std::move(body);
    message.prepare_payload();
    auto answer = std::make_shared<Outgoing<Body>>(std::move(message));
    const SteadyClock::time_point now = SteadyClock::now();
    answerEnd = now + time;
    pace.emplace(commons->LeastAnswerBytesPerSecond, commons->AnswerGrace, now);
    answerWritten = 0;
    unacknowledgedBefore = Unacknowledged(RawSocket(stream));
    WriteSome(std::move(answer));
  }

  /// What the peer has acknowledged of the answer. The system takes up to megabytes at once, which the peer
  /// may never read, so what was written counts only once it has arrived.
  std::uint64_t AnswerTaken() {
    const std::uint64_t sent = answerWritten + unacknowledgedBefore;
    return sent - std::min(sent, Unacknowledged(RawSocket(stream)));
  }

  /// Each piece has until the answer would fall below the least rate. While the peer takes nothing, the
  /// connection waits for it, and once it has stalled it may make room for another.
  template <class Body>
  void WriteSome(std::shared_ptr<Outgoing<Body>> answer) {
    Tcp().expires_at(std::min(answerEnd, pace->Deadline(AnswerTaken())));
    StartWaiting(Wait::Reading, commons->StallTime);
    http::async_write_some(stream, answer->Serializer,
                           [self = shared_from_this(), answer](error_code error, size_t bytes) mutable {
                             self->OnWritten(std::move(answer), error, bytes);
                           });
  }

  template <class Body>
  void OnWritten(std::shared_ptr<Outgoing<Body>> answer, error_code error, size_t bytes) {
    StopWaiting();
    answerWritten += bytes;
    if (error == beast::error::timeout) {
      commons->Report->Count(SlowReaderReport::Cause::TooSlow);
    } else if (error) {
      return;
    } else if (!answer->Serializer.is_done()) {
      WriteSome(std::move(answer));
    } else if (keepAlive) {
      Tcp().expires_after(commons->RequestTime);
      Read();
    } else {
      Linger();
    }
  }

  /// Closing with input unread would reset the connection and lose the answer, so read on for a moment.
  /// TLS says goodbye in its own words, and waits as long for the peer's.
  void Linger() {
    Tcp().expires_after(LINGER_TIME);
    StartWaiting(Wait::Request);
    if constexpr (IS_SECURE) {
      stream.async_shutdown([self = shared_from_this()](error_code) {});
    } else {
      error_code ignored;
      stream.socket().shutdown(tcp::socket::shutdown_send, ignored);
      buffer.clear();
      Discard();
    }
  }

  void Discard() {
    stream.async_read_some(buffer.prepare(MAX_FRAME_BYTES),
                           [self = shared_from_this()](error_code error, size_t) {
                             if (!error) {
                               self->Discard();
                             }
                           });
  }

  Stream stream;
  const std::shared_ptr<const Commons> commons;
  HttpHandler& handler;
  Census::PlacePtr place;
  std::string remoteAddress;
  beast::flat_buffer buffer{2 * MAX_BODY_BYTES};
  std::optional<http::request_parser<http::string_body>> parser;
  bool keepAlive = false;
  /// Of the answer being written.
  std::optional<AnswerPace> pace;
  SteadyClock::time_point answerEnd;
  std::uint64_t answerWritten = 0;
  std::uint64_t unacknowledgedBefore = 0;
};

/// Throws a `std::runtime_error` that names the file that cannot be used.
asio::ssl::context MakeTlsContext(const TlsFiles& files) {
  asio::ssl::context context(asio::ssl::context::tls_server);
  context.set_options(asio::ssl::context::default_workarounds | asio::ssl::context::single_dh_use);
  SSL_CTX_set_min_proto_version(context.native_handle(), TLS1_2_VERSION);
  const auto use = [](const std::filesystem::path& file, const char* what, auto&& load) {
    try {
      load(file.string());
    } catch (const boost::system::system_error& error) {
      throw std::runtime_error(fmt::format("cannot use {} {}: {}", what, file.string(), error.what()));
    }
  };
  use(files.Certificate, "the TLS certificate",
      [&](const std::string& path) { context.use_certificate_chain_file(path); });
  use(files.Key, "the TLS key",
      [&](const std::string& path) { context.use_private_key_file(path, asio::ssl::context::pem); });
  return context;
}

}  // namespace

class HttpServer::Network {
 public:
  Network(const std::string& address, int port, const ConnectionLimits& limits, const TlsFiles& tlsFiles)
      : Acceptor(Context, tcp::endpoint(asio::ip::make_address(address), static_cast<uint16_t>(port))),
        census(std::make_shared<Census>(limits)),
        limits(limits) {
    if (tlsFiles.IsSet()) tls.emplace(MakeTlsContext(tlsFiles));
  }

  void Start(HttpHandler& handler) {
    commons = std::make_shared<Commons>(
        Commons{.Handler = handler,
                .RequestTime = std::chrono::seconds(limits.RequestSeconds),
                .LeastAnswerBytesPerSecond = limits.LeastAnswerBytesPerSecond,
                .AnswerGrace = std::chrono::seconds(limits.AnswerGraceSeconds),
                .StallTime = std::chrono::seconds(limits.StallSeconds),
                .Report = report,
                .SignedIn = std::make_shared<SignedInSockets>(limits.ChatSocketsPerAddress)});
    Accept();
  }

  void Accept() {
    Acceptor.async_accept([this](error_code error, tcp::socket socket) {
      if (error) {  // Out of descriptors, most likely: give connections time to end.
        retryTimer.expires_after(ACCEPT_RETRY_TIME);
        retryTimer.async_wait([this](error_code) { Accept(); });
        return;
      }
      error_code unknown;
      const tcp::endpoint peer = socket.remote_endpoint(unknown);
      // Without a place, the socket closes here.
      if (auto place = unknown ? nullptr : Admit(AddressKey(peer.address()))) {
        if (tls) {
          std::make_shared<HttpSession<TlsStream>>(commons, std::move(place), std::move(socket), *tls)
              ->Start();
        } else {
          std::make_shared<HttpSession<beast::tcp_stream>>(commons, std::move(place), std::move(socket))
              ->Start();
        }
      }
      Accept();
    });
  }

  bool IsSecure() const { return tls.has_value(); }

  /// A place for a new connection. When the server is full, the connection that has waited longest for its
  /// peer makes room, so that idle connections and stalled readers cannot keep out one that sends a request.
  /// One who renews his readers as fast as he can takes up every place that comes due with his own; then an
  /// answer of his that its reader takes nothing of at the moment makes room for an address that holds far
  /// fewer.
  Census::PlacePtr Admit(const std::string& address) {
    while (census->IsFull() && census->HasRoomFrom(address)) {
      std::optional<Wait> evicted = commons->Idle->EvictLongest();
      if (!evicted) evicted = EvictReaderOfLargest(address);
      if (!evicted) break;
      if (*evicted == Wait::Reading) report->Count(SlowReaderReport::Cause::StalledWhenFull);
    }
    return census->Enter(address);
  }

  std::optional<Wait> EvictReaderOfLargest(const std::string& address) {
    const std::optional<std::string> largest = census->FarLargerThan(address);
    if (!largest || !commons->Idle->EvictLongestOf(Wait::Reading, *largest)) return std::nullopt;
    return Wait::Reading;
  }

  void Run() {
    while (!Context.stopped()) {
      try {
        Context.run();
      } catch (const std::exception& error) {
        Log::Error("A connection failed: {}", error.what());
      }
    }
  }

  asio::io_context Context{1};
  tcp::acceptor Acceptor;
  std::jthread Thread;

 private:
  asio::steady_timer retryTimer{Context};
  const std::shared_ptr<SlowReaderReport> report = std::make_shared<SlowReaderReport>(Context);
  const std::shared_ptr<Census> census;
  const ConnectionLimits limits;
  std::shared_ptr<Commons> commons;
  std::optional<asio::ssl::context> tls;
};

HttpServer::HttpServer(const std::string& address, int port, ConnectionLimits limits, const TlsFiles& tls) {
  try {
    network = std::make_unique<Network>(address, port, limits, tls);
  } catch (const boost::system::system_error& error) {
    throw std::runtime_error(
        fmt::format("cannot listen on {} port {}: {}", address, port, error.code().message()));
  }
}

HttpServer::~HttpServer() {
  Stop();
}

bool HttpServer::IsSecure() const {
  return network->IsSecure();
}

int HttpServer::Port() const {
  return network->Acceptor.local_endpoint().port();
}

void HttpServer::Start(HttpHandler& handler) {
  network->Start(handler);
  network->Thread = StartThread("the HTTP server's thread", [this] { network->Run(); });
}

void HttpServer::Post(std::function<void()> work) {
  asio::post(network->Context, std::move(work));
}

void HttpServer::Stop() {
  if (network->Thread.joinable()) {
    Post([this] { network->Context.stop(); });
    network->Thread.join();
  }
}

}  // namespace tarvo
