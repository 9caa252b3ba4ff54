#pragma once

namespace tarvo {

/// The operator's bounds on the connections of the HTTP port, chat sockets among them.
struct ConnectionLimits {
  /// In all. One beyond them is closed at once.
  int Connections = 10'000;
  /// From one address, or from one /64 network of IPv6; 0 sets no bound. Behind a proxy every connection
  /// comes from the proxy, which then has to bound them.
  int PerAddress = 256;
  /// The last ones take no socket and serve one request each, so that a player can still log in when
  /// sockets and kept-alive connections fill the server.
  int KeptForRequests = 1'000;
  /// Chat sockets of one player at once: one for each device.
  int ChatDevicesPerPlayer = 8;
};

}  // namespace tarvo
