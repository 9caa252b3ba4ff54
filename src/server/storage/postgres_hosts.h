#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

struct pg_conn;

namespace tarvo {

class SqlPatience;

/// What a lookup found for a host name: its addresses, as numbers, or else why none.
struct FoundHost {
  std::vector<std::string> Addresses;
  std::string Failure;
};

/// Looks the names up, all at once, and finds for each in turn what `FoundHost` holds.
using HostLookup = std::function<std::vector<FoundHost>(const std::vector<std::string>& names)>;

/// The connection parameters that give each host name of the address, or else of the environment's defaults,
/// the addresses that `lookup` found for it, to follow the address's own: `host` as it was, each name once
/// for each of its addresses so that all are tried in turn, `hostaddr` alongside, and `port` too where one is
/// set. Nothing where nothing is to be looked up: where `hostaddr` is given already, or each host is a socket
/// folder or a number. A name that was not found is left out, as libpq passes over it, and where none is
/// left, the database cannot be reached: that throws `StorageUnavailable`.
std::vector<std::pair<std::string, std::string>> HostParameters(const std::string& address,
                                                                const HostLookup& lookup);

/// Looks the names up as the system does, until the deadline or the end of waits that `patience` sets: a
/// lookup that is late throws `StorageUnavailable`, which tells of `bound`. Lookups that are still under way
/// then are left to end on their own.
std::vector<FoundHost> LookUpHosts(const std::vector<std::string>& names,
                                   std::chrono::steady_clock::time_point deadline,
                                   std::chrono::milliseconds bound, const SqlPatience& patience);

/// Begins a connection to the database at `address` as `PQconnectStartParams` does, with the address's host
/// names looked up beforehand by `LookUpHosts`, since libpq's own lookup would wait for the name server
/// without end. The connection is to be awaited by `AwaitConnection` until the same deadline.
pg_conn* StartPostgresConnection(const char* applicationName, const std::string& address,
                                 std::chrono::steady_clock::time_point deadline,
                                 std::chrono::milliseconds bound, const SqlPatience& patience);

}  // namespace tarvo
