#pragma once

namespace tarvo {

/// The operator's bounds on the connections of the HTTP port, chat sockets among them.
struct ConnectionLimits {
  /// In all. When they are taken, the connection that has waited longest for its peer's request, or for a
  /// new socket's first message, is closed to make room; with none such, a new one is closed at once.
  int Connections = 10'000;
  /// From one address, or from one /64 network of IPv6; 0 sets no bound. Behind a proxy every connection
  /// comes from the proxy, which then has to bound them.
  int PerAddress = 256;
  /// Places that chat sockets never take, so that a player can still log in when sockets fill the rest.
  int KeptForRequests = 1'000;
  /// Chat sockets of one player at once: one for each device.
  int ChatDevicesPerPlayer = 8;
  /// To send a whole request, counted from the connection's start, or from the end of the last answer on a
  /// kept-alive one; for TLS, the handshake is in it.
  int RequestSeconds = 5;
  /// The least rate, in bytes a second, at which the peer has to take an answer, on average from the
  /// answer's start once the grace below has passed; an answer that falls below it is cut off. 0 sets none.
  int LeastAnswerBytesPerSecond = 4'096;
  /// At the start of an answer, in which it may move slower.
  int AnswerGraceSeconds = 10;
  /// An answer that the peer has taken nothing of for so long has stalled: when the places are taken, it
  /// makes room as a connection that waits for its request does.
  int StallSeconds = 5;
  /// Chat sockets signed in from one address, or from one /64 network of IPv6; 0 sets no bound. When the
  /// places of sockets are taken, the address with the most gives up its oldest.
  int ChatSocketsPerAddress = 64;
};

}  // namespace tarvo
