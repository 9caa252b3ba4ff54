/*
 * Implements the client socket on Beast, over plain TCP or TLS. Opening is a chain in which each
 * completed step starts the next: resolve, Connect, Secure, Upgrade, OnOpen. From then on one read
 * is kept pending and fills `incoming`, which Poll hands over, while Send feeds `outgoing`, which
 * is written one message at a time. The first error sets `closeReason`, which ends the chain and
 * both loops.
 */
#include "services/web_socket.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/host_name_verification.hpp>
#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <fcntl.h>

#include <deque>
#include <optional>
#include <utility>

namespace tarvo {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
using asio::ip::tcp;
using TlsStream = beast::ssl_stream<beast::tcp_stream>;

constexpr std::chrono::seconds CONNECT_TIMEOUT{10};
constexpr std::chrono::seconds SILENCE_TIMEOUT{30};
// 65536 bytes, for incoming messages only; a larger one makes the read fail and so closes the
// socket.
constexpr std::size_t MAX_MESSAGE_BYTES = 64 << 10;
// Bounds one Poll, so a peer that sends without pause cannot hold the caller in it.
constexpr int MAX_STEPS_PER_POLL = 1000;

struct Address {
  bool IsSecure = false;
  std::string Authority;
  std::string Host;
  std::string Port;
  std::string Path;
};

/// The host is empty when `url` is no address.
Address ParseAddress(const std::string& url) {
  Address address;
  address.IsSecure = url.starts_with("https://");
  if (!address.IsSecure && !url.starts_with("http://")) return address;
  const std::string rest = url.substr(url.find("//") + 2);
  const std::size_t slash = rest.find('/');
  address.Authority = rest.substr(0, slash);
  address.Path = slash == std::string::npos ? "/" : rest.substr(slash);

  // The last ':' or ']' tells a port from an IPv6 address: "[::1]" ends in ']' and has no port,
  // while "[::1]:81" has port 81. Authority keeps brackets and port for the handshake; Host loses
  // both for the resolver and the certificate check.
  const std::size_t last = address.Authority.find_last_of(":]");
  const bool hasPort = last != std::string::npos && address.Authority[last] == ':';
  address.Host = hasPort ? address.Authority.substr(0, last) : address.Authority;
  address.Port = hasPort ? address.Authority.substr(last + 1) : address.IsSecure ? "443" : "80";
  std::erase_if(address.Host, [](char character) { return character == '[' || character == ']'; });
  return address;
}

/// Handlers run only inside `Poll`, and are dropped with `io`, so they can refer to the socket directly.
template <class Transport>
class BeastSocket final : public WebSocket {
 public:
  explicit BeastSocket(Address target) : address(std::move(target)) {
    if constexpr (IS_SECURE) {
      tls.emplace(asio::ssl::context::tls_client);
      tls->set_default_verify_paths();
      tls->set_verify_mode(asio::ssl::verify_peer);
      // Checking the chain alone would accept a valid certificate issued for some other host.
      tls->set_verify_callback(asio::ssl::host_name_verification(address.Host));
      stream.emplace(io, *tls);
      // Names the host in the TLS handshake, so that a server with several sites can pick the
      // right certificate. It has to be set before the handshake starts.
      SSL_ctrl(stream->next_layer().native_handle(), SSL_CTRL_SET_TLSEXT_HOSTNAME, TLSEXT_NAMETYPE_host_name,
               address.Host.data());
    } else {
      stream.emplace(io);
    }
    if (address.Host.empty()) {
      closeReason = "The server's address is not valid";
      return;
    }
    resolver.async_resolve(address.Host, address.Port,
                           [this](beast::error_code error, const tcp::resolver::results_type& endpoints) {
                             if (GoesOn(error)) Connect(endpoints);
                           });
  }

  void Send(std::string text) override {
    outgoing.push_back(std::move(text));
    // A message stays at the front of the queue while it is being written, so a size of one means
    // that no write is running. Before the socket is open, messages only gather, and OnOpen starts
    // them.
    if (isOpen && outgoing.size() == 1) WriteNext();
  }

  std::vector<std::string> Poll() override {
    for (int step = 0; step < MAX_STEPS_PER_POLL && !IsClosed(); ++step) {
      if (io.poll_one() == 0) break;
    }
    // Also reached once the socket has closed, so messages that arrived before the error are still
    // handed over.
    return std::exchange(incoming, {});
  }

 private:
  static constexpr bool IS_SECURE = std::is_same_v<Transport, TlsStream>;

  bool GoesOn(beast::error_code error) {
    // Keeps the first reason: a pending read and write may both fail after one fault.
    if (error && !IsClosed()) closeReason = error.message();
    return !IsClosed();
  }

  /// A completion handler that takes `step` unless the operation failed.
  auto Then(void (BeastSocket::*step)()) {
    // The ignored arguments, such as an endpoint or a byte count, let one handler serve every kind
    // of operation.
    return [this, step](beast::error_code error, const auto&...) {
      if (GoesOn(error)) (this->*step)();
    };
  }

  beast::tcp_stream& Tcp() { return beast::get_lowest_layer(*stream); }

  void Connect(const tcp::resolver::results_type& endpoints) {
    // This one limit covers the TCP connection and the TLS handshake together.
    Tcp().expires_after(CONNECT_TIMEOUT);
    Tcp().async_connect(endpoints, Then(&BeastSocket::Secure));
  }

  void Secure() {
    beast::error_code ignored;
    Tcp().socket().set_option(tcp::no_delay(true), ignored);
    // A program that the game starts, such as the browser for a link, must not hold the connection open once
    // the game has gone: the peer would count the player as present until it fell silent.
    fcntl(Tcp().socket().native_handle(), F_SETFD, FD_CLOEXEC);
    if constexpr (IS_SECURE) {
      stream->next_layer().async_handshake(asio::ssl::stream_base::client, Then(&BeastSocket::Upgrade));
    } else {
      Upgrade();
    }
  }

  void Upgrade() {
    // The WebSocket layer keeps its own time limits from here on; the limit set in Connect would
    // otherwise cut the open connection.
    Tcp().expires_never();
    // The last value turns on pings, so a quiet but living peer is not taken for a silent one.
    stream->set_option(beast::websocket::stream_base::timeout{CONNECT_TIMEOUT, SILENCE_TIMEOUT, true});
    stream->read_message_max(MAX_MESSAGE_BYTES);
    stream->async_handshake(address.Authority, address.Path, Then(&BeastSocket::OnOpen));
  }

  void OnOpen() {
    isOpen = true;
    WriteNext();
    ReadNext();
  }

  void ReadNext() { stream->async_read(buffer, Then(&BeastSocket::OnRead)); }

  void OnRead() {
    incoming.push_back(beast::buffers_to_string(buffer.data()));
    // A read appends to the buffer, so without this "ab" followed by "cd" would arrive as "ab" and
    // "abcd".
    buffer.clear();
    ReadNext();
  }

  void WriteNext() {
    if (!outgoing.empty()) stream->async_write(asio::buffer(outgoing.front()), Then(&BeastSocket::OnWritten));
  }

  void OnWritten() {
    // Removed only now, because the write used the string's memory until it completed.
    outgoing.pop_front();
    WriteNext();
  }

  Address address;
  bool isOpen = false;
  beast::flat_buffer buffer;
  std::vector<std::string> incoming;
  std::deque<std::string> outgoing;
  // Members are destroyed from the last to the first: `stream` goes before the `io` and `tls` it
  // uses, and `io` drops its handlers while the buffers still exist.
  std::optional<asio::ssl::context> tls;
  asio::io_context io;
  tcp::resolver resolver{io};
  std::optional<beast::websocket::stream<Transport, false>> stream;
};

}  // namespace

std::unique_ptr<WebSocket> WebSocket::Open(const std::string& url) {
  Address address = ParseAddress(url);
  if (address.IsSecure) return std::make_unique<BeastSocket<TlsStream>>(std::move(address));
  return std::make_unique<BeastSocket<beast::tcp_stream>>(std::move(address));
}

}  // namespace tarvo
