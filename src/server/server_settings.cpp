/*
 * Derives the IPv4 addresses of the online servers from the HTTP address and the operator's
 * choice.
 */
#include "server/server_settings.h"

#include <arpa/inet.h>

#include <stdexcept>

#include "base/strings.h"

namespace tarvo {

std::string ServerSettings::OnlineListenAddress() const {
  if (!ContainsText(Address, ":")) return Address;
  // IPv6 loopback stays loopback; any other IPv6 address becomes all IPv4 interfaces.
  return Address == "::1" ? "127.0.0.1" : "0.0.0.0";
}

std::string ServerSettings::OnlinePublicAddress() const {
  const std::string address = Online.PublicAddress.empty() ? OnlineListenAddress() : Online.PublicAddress;
  if (in_addr parsed; inet_pton(AF_INET, address.c_str(), &parsed) != 1 || parsed.s_addr == INADDR_ANY) {
    throw std::invalid_argument(
        "--public-address must give the numeric IPv4 address at which players reach this server");
  }
  return address;
}

}  // namespace tarvo
