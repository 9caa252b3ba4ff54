/*
 * Talks to the server over plain blocking sockets, in HTTP for the API and in WebSocket frames for
 * the chat. `LoopbackConnection` gathers received bytes in a buffer and hands them out by count or
 * up to a marker, so whatever arrives beyond one answer waits for the next read. `ApiClient`
 * builds its requests on one exchange that reuses the connection, and a log-in stores the ticket
 * that later calls send. `ChatDevice` joins both: it logs in by HTTP, uses the session to get a
 * chat token, and then proves itself on the socket.
 */
#include "support/api_client.h"

#include <arpa/inet.h>
#include <fmt/core.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "base/encoding.h"
#include "base/strings.h"
#include "core/progression/backend_api.h"

namespace tarvo {
namespace {

// For an answer that is on its way: a request may rightly wait behind many others, as a log-in does behind a
// flood of password checks, which on a loaded machine took up to a minute. A server that answers nothing
// still fails the test, within the test's own bound.
constexpr int PATIENCE_SECONDS = 300;
constexpr int ETHERNET_SEGMENT_BYTES = 1'400;
constexpr std::string_view END_OF_HEAD = "\r\n\r\n";

// WebSocket framing.
constexpr unsigned char FINAL_TEXT_FRAME = 0x81;
// The top bit of a frame's first byte marks the last frame of a message. In the second byte the
// top bit marks a masked payload and the rest is the length, where 126 says that the real length
// follows in two bytes, high byte first.
constexpr unsigned char CLOSE_FRAME = 0x88;
constexpr unsigned char FINAL_FRAME = 0x80;
constexpr unsigned char MASKED = 0x80;
constexpr unsigned char LONG_LENGTH = 126;

/// Waits for bytes, or the end, as `recv` does. A signal that reaches this process while it waits, such as
/// the end of a child, interrupts the wait even when nothing handles it, since the socket has a timeout, and
/// the wait goes on.
ssize_t Receive(int descriptor, char* bytes, std::size_t size) {
  ssize_t count = 0;
  do {
    count = recv(descriptor, bytes, size, 0);
  } while (count < 0 && errno == EINTR);
  // 0 means that the other end has closed; a negative count is an error, which includes running
  // out of patience.
  return count;
}

// Turns any status but 200 into an exception that carries the body, so that a failing test shows
// the server's own words.
Json BodyOf(const HttpAnswer& answer) {
  if (answer.Status != 200)
    throw std::runtime_error(fmt::format("status {}: {}", answer.Status, answer.Body));
  return Json::Parse(answer.Body);
}

}  // namespace

LoopbackConnection::LoopbackConnection(int port, std::uint32_t source, int receiveBuffer)
    : descriptor(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
  const timeval patience{.tv_sec = PATIENCE_SECONDS};
  setsockopt(descriptor, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
  // Before connecting, so that the window offered is small from the start, and the segments are those of
  // Ethernet rather than loopback's, for which the server's end would buffer megabytes.
  if (receiveBuffer > 0) {
    setsockopt(descriptor, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    setsockopt(descriptor, IPPROTO_TCP, TCP_MAXSEG, &ETHERNET_SEGMENT_BYTES, sizeof ETHERNET_SEGMENT_BYTES);
  }
  const sockaddr_in from{AF_INET, 0, {htonl(source)}};
  const sockaddr_in address{AF_INET, htons(static_cast<std::uint16_t>(port)), {htonl(INADDR_LOOPBACK)}};
  if ((source != LOOPBACK && bind(descriptor, reinterpret_cast<const sockaddr*>(&from), sizeof from) != 0) ||
      connect(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    // The destructor does not run for an object whose constructor throws, so the descriptor is
    // closed here.
    close(descriptor);
    throw ConnectionLost("cannot connect");
  }
}

LoopbackConnection::~LoopbackConnection() {
  close(descriptor);
}

void LoopbackConnection::Write(std::string_view bytes) {
  // `send` may take only part of the bytes, so the rest is sent in further rounds. `MSG_NOSIGNAL`
  // makes a closed connection an error here instead of a signal that would end the test program.
  while (!bytes.empty()) {
    const ssize_t count = send(descriptor, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (count <= 0) throw ConnectionLost("cannot send");
    bytes.remove_prefix(count);
  }
}

// Asks the socket without waiting. Bytes already taken into `unread` do not count.
bool LoopbackConnection::HasNews() const {
  pollfd watch{.fd = descriptor, .events = POLLIN};
  return poll(&watch, 1, 0) > 0;
}

bool LoopbackConnection::IsClosed() {
  if (!unread.empty()) return false;
  // The only way to see the end is to read. A byte that comes instead is put into `unread`, so
  // that the next `Read` still gets it. A reset counts as closed too, while a timeout does not.
  char byte = 0;
  const ssize_t count = Receive(descriptor, &byte, 1);
  if (count > 0) unread.push_back(byte);
  return count == 0 || (count < 0 && errno == ECONNRESET);
}

// Returns exactly `count` bytes and blocks until they are there; for 0 it returns at once, as for
// an answer without a body.
std::string LoopbackConnection::Read(std::size_t count) {
  while (unread.size() < count)
    Fill();
  std::string bytes = unread.substr(0, count);
  unread.erase(0, count);
  return bytes;
}

// With "ab\r\n\r\ncd" received and the blank line as `end`, this returns "ab\r\n\r\n" and leaves
// "cd", the start of the body, for the next read.
std::string LoopbackConnection::ReadThrough(std::string_view end) {
  while (!ContainsText(unread, end))
    Fill();
  return Read(unread.find(end) + end.size());
}

// Adds at least one byte or throws, so the loops that call it always make progress.
void LoopbackConnection::Fill() {
  char bytes[16 * 1024];
  const ssize_t count = Receive(descriptor, bytes, sizeof bytes);
  if (count <= 0) throw ConnectionLost("no answer");
  unread.append(bytes, count);
}

std::string HttpAnswer::Field(std::string_view name) const {
  // The line break in front makes the whole name match, so that "Length" does not find
  // "Content-Length". The status line comes first in the head, so even the first field has a break
  // before it. Case matters.
  const std::string start = fmt::format("\r\n{}: ", name);
  const std::size_t found = Head.find(start);
  if (found == std::string::npos) return "";
  const std::size_t value = found + start.size();
  return Head.substr(value, Head.find("\r\n", value) - value);
}

HttpAnswer ApiClient::Get(std::string_view target) {
  return Exchange(fmt::format("GET {} HTTP/1.1\r\nHost: localhost\r\n\r\n", target));
}

HttpAnswer ApiClient::Post(std::string_view operation, std::string_view body, std::string requestId) {
  // Eight random bytes make 16 hex digits. A caller passes its own id to send the same request
  // twice.
  if (requestId.empty()) requestId = ToHex(SecureRandomBytes(8));
  // Brings its own line end, because the placeholder stands directly before the next field and
  // must leave no blank line when empty.
  const std::string forwarded = ForwardedFor.empty() ? "" : "X-Forwarded-For: " + ForwardedFor + "\r\n";
  return Exchange(fmt::format(
      "POST /v1/{} HTTP/1.1\r\nHost: localhost\r\nAuthorization: Bearer {}\r\nX-Request-Id: {}\r\n"
      "{}Content-Length: {}\r\n\r\n{}",
      operation, Ticket, requestId, forwarded, body.size(), body));
}

Json ApiClient::Call(std::string_view operation, const Json& body) {
  return BodyOf(Post(operation, body.Dump()));
}

Json ApiClient::Run(std::string_view function, const Json& parameter, std::string requestId) {
  const Json reply = Execute(function, parameter, std::move(requestId));
  // A script that fails still answers with status 200, so its error is looked for in the reply,
  // after `BodyOf` has dealt with the others.
  if (!reply["Error"].IsNull()) throw std::runtime_error(reply.Dump());
  return reply["FunctionResult"];
}

bool ApiClient::IsRefused(std::string_view function, const Json& parameter) {
  // Only a script's error counts as a refusal; a status other than 200 throws.
  return !Execute(function, parameter, "")["Error"].IsNull();
}

int ApiClient::LogInBy(std::string_view operation, Json body, std::string requestId) {
  body.Set("TitleId", tarvocore::TITLE_ID);
  const HttpAnswer answer = Post(operation, body.Dump(), std::move(requestId));
  // A failed log-in leaves the earlier session as it was.
  if (answer.Status == 200) {
    const auto login = FromJson<tarvocore::LoginResult>(BodyOf(answer));
    Id = login.PlayFabId;
    Ticket = login.SessionTicket;
    ContentKey = login.ContentKey;
    // An answer without a token must not wipe the one that an earlier log-in handed over.
    if (!login.DeviceToken.empty()) DeviceToken = login.DeviceToken;
  }
  return answer.ErrorCode();
}

void ApiClient::LogIn(const std::string& deviceId) {
  const int error =
      LogInBy("LoginWithCustomId", Json::Object({{"CustomId", deviceId}, {"CreateAccount", true}}));
  if (error != 0) throw std::runtime_error(fmt::format("the log-in failed with {}", error));
}

int ApiClient::Balance(std::string_view currency) {
  return Call("GetCombinedInfo", Json::Object({{"VirtualCurrencies", true}}))["VirtualCurrencies"]
      .At(currency)
      .AsInt();
}

Json ApiClient::Stored(std::string_view key) {
  const Json info = Call("GetCombinedInfo", Json::Object({{"UserData", true}, {"UserReadOnlyData", true}}));
  // User data wins when both hold the key. Values are stored as strings: one that parses as JSON
  // is returned parsed, any other as the string itself.
  const Json& value = info[info["UserData"].Contains(key) ? "UserData" : "UserReadOnlyData"][key]["Value"];
  return value.IsNull() ? value : Json::TryParse(value.AsString()).value_or(value);
}

HttpAnswer ApiClient::Exchange(const std::string& request) {
  // The connection is kept only after a whole exchange, and news on an idle one means that it has closed.
  std::unique_ptr<LoopbackConnection> link = std::move(connection);
  if (!link || link->HasNews()) link = std::make_unique<LoopbackConnection>(Port, Source);
  link->Write(request);

  constexpr std::string_view LENGTH_FIELD = "Content-Length: ";
  const std::string head = link->ReadThrough(END_OF_HEAD);
  // Relies on the server sending a content length, written just so. The number ends at the line
  // break, where `std::stoul` stops.
  const std::size_t length = std::stoul(head.substr(head.find(LENGTH_FIELD) + LENGTH_FIELD.size()));
  // From "HTTP/1.1 200 OK" the conversion starts at the first space, skips it and gives 200. The
  // braces evaluate in order, and the body is read to its last byte before the connection may be
  // kept.
  HttpAnswer answer{std::stoi(head.substr(head.find(' '))), link->Read(length), head};
  if (!ContainsText(head, "Connection: close")) connection = std::move(link);
  return answer;
}

Json ApiClient::Execute(std::string_view function, const Json& parameter, std::string requestId) {
  const Json body = Json::Object({{"FunctionName", function}, {"FunctionParameter", parameter}});
  // Returns the whole reply, a script's error included, and leaves it to `Run` and `IsRefused` to
  // judge it.
  return BodyOf(Post("ExecuteCloudScript", body.Dump(), std::move(requestId)));
}

ChatClient::ChatClient(int port, std::uint32_t source) : connection(port, source) {
  connection.Write(
      fmt::format("GET /chat HTTP/1.1\r\nHost: localhost\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                  "Sec-WebSocket-Version: 13\r\nSec-WebSocket-Key: {}\r\n\r\n",
                  ToBase64(SecureRandomBytes(16))));
  // Status 101 confirms the change to WebSocket. Frames that came together with the head stay
  // buffered for `Receive`.
  if (!connection.ReadThrough(END_OF_HEAD).starts_with("HTTP/1.1 101")) throw ConnectionLost("no upgrade");
}

void ChatClient::Send(const Json& message) {
  const std::string text = message.Dump();
  std::string frame(1, static_cast<char>(FINAL_TEXT_FRAME));
  // The protocol demands masked frames from a client. A text of 5 bytes gives 0x85; one of 300
  // gives 0xFE and then 0x01 0x2C. With two bytes for the length, the text must stay below 65,536
  // bytes.
  frame += static_cast<char>(MASKED | std::min<std::size_t>(text.size(), LONG_LENGTH));
  if (text.size() >= LONG_LENGTH)
    frame += {static_cast<char>(text.size() >> 8), static_cast<char>(text.size())};
  frame.append(4, '\0');  // A mask that changes nothing.
  connection.Write(frame + text);
}

Json ChatClient::Receive() {
  const auto nextByte = [this] { return static_cast<unsigned char>(connection.Read(1)[0]); };
  // A long message may come in several frames, the last of them marked final.
  std::string text;
  for (bool isFinal = false; !isFinal;) {
    const unsigned char head = nextByte();
    if (head == CLOSE_FRAME) return {};
    isFinal = (head & FINAL_FRAME) != 0;
    std::size_t length = nextByte();
    if (length == LONG_LENGTH) {
      // High byte first: 0x01 and 0x2C give 256 + 44 = 300. A server's frames carry no mask, so
      // the payload follows directly.
      length = nextByte() << 8;
      length += nextByte();
    }
    text += connection.Read(length);
  }
  return Json::Parse(text);
}

ChatDevice::ChatDevice(int port, const std::string& deviceId) : Api(port), chat(port) {
  constexpr int ONLINE = 2;  // The chat's status of a player who is there.
  Api.LogIn(deviceId);
  const Json token = Api.Call("GetChatToken", Json::Object({{"AppId", tarvocore::CHAT_APP_ID}}))["Token"];
  chat.Send(Json::Object({{"type", "auth"}, {"username", Api.Id}, {"token", token}}));
  // Waits for the server's reply to the log-in before the status is sent.
  chat.Receive();
  chat.Send(Json::Object({{"type", "setStatus"}, {"status", ONLINE}}));
}

void ChatDevice::Send(const std::string& to, const std::string& text) {
  chat.Send(Json::Object({{"type", "private"}, {"to", to}, {"message", text}}));
  // Reads until its own message comes back from the server. Private messages that arrive in the
  // meantime are kept for `TakeInbox`, and other kinds are dropped.
  while (true) {
    const Json message = chat.Receive();
    if (message.IsNull()) throw std::runtime_error("The chat has closed the connection");
    if (message["type"] != Json("private")) continue;
    if (message.At("sender") == Json(Api.Id) && message.At("message") == Json(text)) return;
    inbox.push_back(message.At("message").AsString());
  }
}

std::vector<std::string> ChatDevice::TakeInbox() {
  // A message to itself serves as a marker: private messages that the server delivered ahead of it
  // are in the inbox once it returns, so no fixed wait is needed.
  Send(Api.Id, "ping");
  return std::exchange(inbox, {});
}

}  // namespace tarvo
