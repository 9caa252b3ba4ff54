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

#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>

#include "base/log.h"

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

constexpr size_t MAX_BODY_BYTES = 64 * 1024;
constexpr size_t MAX_FRAME_BYTES = 8 * 1024;
constexpr size_t MAX_QUEUED_FRAMES = 1024;
constexpr auto REQUEST_TIME = 30s;  // To send a request or take an answer; also the keep-alive time.
constexpr auto DOWNLOAD_TIME = 15min;
constexpr auto LINGER_TIME = 2s;
constexpr auto IDENTIFY_TIME = 10s;
constexpr auto SOCKET_IDLE_TIME = 2min;  // Pinged halfway.
constexpr auto ACCEPT_RETRY_TIME = 100ms;
constexpr int IPV6_NETWORK_BYTES = 8;

/// What the bound per address counts under: the address, or for IPv6 its /64 network, which one holder
/// usually has whole.
std::string AddressKey(const asio::ip::address& address) {
  if (!address.is_v6() || address.to_v6().is_v4_mapped()) return address.to_string();
  asio::ip::address_v6::bytes_type bytes = address.to_v6().to_bytes();
  std::fill(bytes.begin() + IPV6_NETWORK_BYTES, bytes.end(), 0);
  return asio::ip::address_v6(bytes).to_string() + "/64";
}

/// Counts the connections, in all and by address. A connection holds its place until it is destroyed,
/// which may be on any thread.
class Census : public std::enable_shared_from_this<Census> {
 public:
  class Place {
   public:
    Place(std::shared_ptr<Census> census, std::string address, bool isSpare)
        : census(std::move(census)), address(std::move(address)), isSpare(isSpare) {}
    Place(const Place&) = delete;
    Place& operator=(const Place&) = delete;
    ~Place() { census->Leave(address); }

    /// Among the last, which serve one request and take no socket.
    bool IsSpare() const { return isSpare; }

   private:
    const std::shared_ptr<Census> census;
    const std::string address;
    const bool isSpare;
  };
  using PlacePtr = std::shared_ptr<const Place>;

  explicit Census(const ConnectionLimits& limits) : limits(limits) {}

  /// Null when the server or the address has no room left.
  PlacePtr Enter(const std::string& address) {
    const std::lock_guard lock(mutex);
    if (total >= limits.Connections) return nullptr;
    int& fromAddress = byAddress[address];
    if (limits.PerAddress > 0 && fromAddress >= limits.PerAddress) return nullptr;
    ++fromAddress;
    ++total;
    return std::make_shared<Place>(shared_from_this(), address,
                                   total > limits.Connections - limits.KeptForRequests);
  }

 private:
  void Leave(const std::string& address) {
    const std::lock_guard lock(mutex);
    --total;
    if (const auto found = byAddress.find(address); --found->second == 0) byAddress.erase(found);
  }

  const ConnectionLimits limits;
  std::mutex mutex;
  int total = 0;
  std::unordered_map<std::string, int> byAddress;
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

/// A WebSocket over `Next`: a plain socket, or a TLS stream whose handshake is done.
template <class Next>
class SocketSession : public MessageSocket, public std::enable_shared_from_this<SocketSession<Next>> {
 public:
  SocketSession(Next next, Census::PlacePtr place)
      : stream(std::move(next)), deadline(stream.get_executor()), place(std::move(place)) {}

  void Accept(const http::request<http::string_body>& upgrade,
              const HttpHandler::ListenerMaker& makeListener) {
    listener = makeListener(*this);
    stream.read_message_max(MAX_FRAME_BYTES);
    stream.set_option(websocket::stream_base::timeout{IDENTIFY_TIME, SOCKET_IDLE_TIME, true});
    stream.set_option(websocket::stream_base::decorator(
        [](websocket::response_type& response) { response.set(http::field::server, "tarvo-server"); }));
    CutOffAfter(IDENTIFY_TIME);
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

  void Keep() override { deadline.cancel(); }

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
    CutOff();
    deadline.cancel();
    listener->OnClosed();
  }

  websocket::stream<Next, false> stream;
  asio::steady_timer deadline;
  Census::PlacePtr place;
  beast::flat_buffer buffer;
  std::shared_ptr<MessageListener> listener;
  std::deque<std::string> outbox;
  bool closing = false;
};

/// HTTP over `Stream`: a plain TCP stream, or a TLS stream, which begins with its handshake.
template <class Stream>
class HttpSession : public std::enable_shared_from_this<HttpSession<Stream>> {
 public:
  /// `streamArguments` make the stream: the socket, and for TLS the context.
  template <class... StreamArguments>
  HttpSession(HttpHandler& handler, Census::PlacePtr place, StreamArguments&&... streamArguments)
      : stream(std::forward<StreamArguments>(streamArguments)...), handler(handler), place(std::move(place)) {
    error_code ignored;
    RawSocket(stream).set_option(tcp::no_delay(true), ignored);
    remoteAddress = RawSocket(stream).remote_endpoint(ignored).address().to_string();
  }

  void Start() {
    if constexpr (IS_SECURE) {
      Tcp().expires_after(REQUEST_TIME);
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

  void Read() {
    parser.emplace();
    parser->body_limit(MAX_BODY_BYTES);
    Tcp().expires_after(REQUEST_TIME);
    http::async_read(stream, buffer, *parser,
                     [self = shared_from_this()](error_code error, size_t) { self->OnRead(error); });
  }

  void OnRead(error_code error) {
    keepAlive = !error && parser->get().keep_alive() && !place->IsSpare();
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
    } else if (place->IsSpare()) {
      Write({.Status = 503, .Body = "The server is full"});
    } else if constexpr (IS_SECURE) {
      // The socket sets its own deadlines.
      Tcp().expires_never();
      std::make_shared<SocketSession<TlsStream>>(std::move(stream), place)
          ->Accept(parser->get(), makeListener);
    } else {
      std::make_shared<SocketSession<tcp::socket>>(stream.release_socket(), place)
          ->Accept(parser->get(), makeListener);
    }
  }

  void Write(HttpResponse response) {
    if (response.File.empty()) {
      Send<http::string_body>(response, std::move(response.Body), REQUEST_TIME);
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

  template <class Body>
  void Send(const HttpResponse& response, typename Body::value_type body, std::chrono::seconds time) {
    auto message = std::make_shared<http::response<Body>>();
    message->result(response.Status);
    message->set(http::field::content_type, response.ContentType);
    message->set(http::field::cache_control, "no-store");
    message->keep_alive(keepAlive);
    message->body() = std::move(body);
    message->prepare_payload();
    Tcp().expires_after(time);
    http::async_write(stream, *message, [self = shared_from_this(), message](error_code error, size_t) {
      if (!error) {
        self->keepAlive ? self->Read() : self->Linger();
      }
    });
  }

  /// Closing with input unread would reset the connection and lose the answer, so read on for a moment.
  /// TLS says goodbye in its own words, and waits as long for the peer's.
  void Linger() {
    Tcp().expires_after(LINGER_TIME);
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
  HttpHandler& handler;
  Census::PlacePtr place;
  std::string remoteAddress;
  beast::flat_buffer buffer{2 * MAX_BODY_BYTES};
  std::optional<http::request_parser<http::string_body>> parser;
  bool keepAlive = false;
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
        census(std::make_shared<Census>(limits)) {
    if (tlsFiles.IsSet()) tls.emplace(MakeTlsContext(tlsFiles));
  }

  void Accept(HttpHandler& handler) {
    Acceptor.async_accept([this, &handler](error_code error, tcp::socket socket) {
      if (error) {  // Out of descriptors, most likely: give connections time to end.
        retryTimer.expires_after(ACCEPT_RETRY_TIME);
        retryTimer.async_wait([this, &handler](error_code) { Accept(handler); });
        return;
      }
      error_code unknown;
      const tcp::endpoint peer = socket.remote_endpoint(unknown);
      // Without a place, the socket closes here.
      if (auto place = unknown ? nullptr : census->Enter(AddressKey(peer.address()))) {
        if (tls) {
          std::make_shared<HttpSession<TlsStream>>(handler, std::move(place), std::move(socket), *tls)
              ->Start();
        } else {
          std::make_shared<HttpSession<beast::tcp_stream>>(handler, std::move(place), std::move(socket))
              ->Start();
        }
      }
      Accept(handler);
    });
  }

  bool IsSecure() const { return tls.has_value(); }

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
  const std::shared_ptr<Census> census;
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
  network->Accept(handler);
  network->Thread = std::jthread([this] { network->Run(); });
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
