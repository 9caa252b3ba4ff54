#include "server/storage/postgres_hosts.h"

#include <arpa/inet.h>
#include <fmt/format.h>
#include <libpq-fe.h>
#include <netdb.h>
#include <sys/socket.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <string_view>

#include "base/strings.h"
#include "server/storage/sql.h"

namespace tarvo {
namespace {

// How often a lookup looks whether the end of all waits has come nearer, as when the process stops.
constexpr std::chrono::milliseconds END_CHECK_INTERVAL{200};

struct ReleaseOptions {
  void operator()(PQconninfoOption* options) const { PQconninfoFree(options); }
};

using Options = std::unique_ptr<PQconninfoOption, ReleaseOptions>;

/// The value of the option, or null where it is not set.
const char* ValueOf(const PQconninfoOption* options, std::string_view keyword) {
  for (const PQconninfoOption* option = options; option && option->keyword; ++option) {
    if (keyword == option->keyword) return option->val;
  }
  return nullptr;
}

/// Whether libpq reaches the host without a lookup: the default socket, a socket folder, or a number.
bool NeedsNoLookup(const std::string& host) {
  if (host.empty() || host.starts_with('/') || host.starts_with('@')) return true;
  unsigned char number[sizeof(in6_addr)];
  return inet_pton(AF_INET, host.c_str(), number) == 1 || inet_pton(AF_INET6, host.c_str(), number) == 1;
}

/// One lookup, which the resolver fills in while it runs.
struct Request {
  std::string Name;
  addrinfo Hints{};
  gaicb Block{};

  explicit Request(std::string name) : Name(std::move(name)) {
    // As libpq looks up a host.
    Hints.ai_family = AF_UNSPEC;
    Hints.ai_socktype = SOCK_STREAM;
    Block.ar_name = Name.c_str();
    Block.ar_request = &Hints;
  }
  Request(const Request&) = delete;
  Request& operator=(const Request&) = delete;
  ~Request() {
    if (Block.ar_result) freeaddrinfo(Block.ar_result);
  }

  bool IsUnderWay() const { return gai_error(const_cast<gaicb*>(&Block)) == EAI_INPROGRESS; }
};

/// Lookups that were given up on while the resolver still worked on them, which it writes to until it is
/// done: each is freed only then, when a later lookup begins.
class Abandoned {
 public:
  void Keep(std::unique_ptr<Request> request) {
    const std::scoped_lock lock(mutex);
    requests.push_back(std::move(request));
  }

  void FreeFinished() {
    const std::scoped_lock lock(mutex);
    std::erase_if(requests, [](const std::unique_ptr<Request>& request) { return !request->IsUnderWay(); });
  }

 private:
  std::mutex mutex;
  std::vector<std::unique_ptr<Request>> requests;
};

/// Never destroyed, since a lookup that a stopping process gave up on may still be under way at its exit.
Abandoned& AbandonedLookups() {
  static auto* const abandoned = new Abandoned;
  return *abandoned;
}

/// The lookups of one connection. Those that are still under way at the end are cancelled, or else kept until
/// they are done.
class Lookups {
 public:
  explicit Lookups(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
      requests.push_back(std::make_unique<Request>(name));
      blocks.push_back(&requests.back()->Block);
    }
  }
  Lookups(const Lookups&) = delete;
  Lookups& operator=(const Lookups&) = delete;
  ~Lookups() {
    for (std::unique_ptr<Request>& request : requests) {
      if (request->IsUnderWay() && gai_cancel(&request->Block) == EAI_NOTCANCELED) {
        AbandonedLookups().Keep(std::move(request));
      }
    }
  }

  /// Zero, or why they could not all begin.
  int Start() { return getaddrinfo_a(GAI_NOWAIT, blocks.data(), static_cast<int>(blocks.size()), nullptr); }

  /// The first name that is still being looked up, or null when all are done.
  const Request* FirstUnderWay() const {
    for (const std::unique_ptr<Request>& request : requests) {
      if (request->IsUnderWay()) return request.get();
    }
    return nullptr;
  }

  /// Until one more is done, or the wait is over.
  void Await(std::chrono::milliseconds wait) const {
    const auto seconds = std::chrono::floor<std::chrono::seconds>(wait);
    const timespec timeout{.tv_sec = static_cast<time_t>(seconds.count()),
                           .tv_nsec = static_cast<long>(std::chrono::nanoseconds(wait - seconds).count())};
    gai_suspend(blocks.data(), static_cast<int>(blocks.size()), &timeout);
  }

  /// What was found for each, once all are done. Where the lookups could not all begin, `startFailure` tells
  /// why, for those that found nothing.
  std::vector<FoundHost> Found(int startFailure) const {
    std::vector<FoundHost> found;
    for (const std::unique_ptr<Request>& request : requests) {
      FoundHost& host = found.emplace_back();
      const int code = gai_error(&request->Block);
      for (const addrinfo* entry = code == 0 ? request->Block.ar_result : nullptr; entry;
           entry = entry->ai_next) {
        char number[NI_MAXHOST];
        if (getnameinfo(entry->ai_addr, entry->ai_addrlen, number, sizeof number, nullptr, 0,
                        NI_NUMERICHOST) == 0 &&
            std::ranges::find(host.Addresses, number) == host.Addresses.end()) {
          host.Addresses.emplace_back(number);
        }
      }
      if (host.Addresses.empty()) {
        const int cause = code != 0 ? code : startFailure != 0 ? startFailure : EAI_NONAME;
        host.Failure = fmt::format("could not translate host name \"{}\" to address: {}", request->Name,
                                   gai_strerror(cause));
      }
    }
    return found;
  }

 private:
  std::vector<std::unique_ptr<Request>> requests;
  std::vector<gaicb*> blocks;
};

}  // namespace

std::vector<std::pair<std::string, std::string>> HostParameters(const std::string& address,
                                                                const HostLookup& lookup) {
  // Where the address cannot be read, libpq says why when it connects.
  const Options given(PQconninfoParse(address.c_str(), nullptr));
  if (!given) return {};
  const Options defaults(PQconndefaults());
  // What the address does not set, the environment does, option by option.
  const auto setting = [&](std::string_view keyword) -> std::string {
    const char* value = ValueOf(given.get(), keyword);
    if (!value) value = ValueOf(defaults.get(), keyword);
    return value ? value : "";
  };
  // A service file may name the host itself, which the parameters would override.
  if (!setting("hostaddr").empty() || !setting("service").empty()) return {};
  const std::vector<std::string> hosts = Split(setting("host"), ',');
  if (std::ranges::all_of(hosts, NeedsNoLookup)) return {};
  const std::string port = setting("port");
  std::vector<std::string> ports = Split(port, ',');
  if (ports.size() == 1) ports.resize(hosts.size(), ports.front());
  // Where the ports do not match the hosts, libpq says so before it looks anything up.
  if (ports.size() != hosts.size()) return {};

  std::vector<std::string> names;
  for (const std::string& host : hosts) {
    if (!NeedsNoLookup(host) && std::ranges::find(names, host) == names.end()) names.push_back(host);
  }
  const std::vector<FoundHost> found = lookup(names);
  std::vector<std::string> expandedHosts;
  std::vector<std::string> expandedAddresses;
  std::vector<std::string> expandedPorts;
  std::string failure;
  for (size_t index = 0; index < hosts.size(); ++index) {
    const std::string& host = hosts[index];
    std::vector<std::string> addresses{NeedsNoLookup(host) ? host : ""};
    if (!NeedsNoLookup(host)) {
      const size_t at = std::ranges::find(names, host) - names.begin();
      if (at >= found.size()) continue;
      addresses = found[at].Addresses;
      if (addresses.empty() && failure.empty()) failure = found[at].Failure;
    }
    for (const std::string& hostAddress : addresses) {
      expandedHosts.push_back(host);
      // A socket folder takes no number.
      expandedAddresses.push_back(host.starts_with('/') || host.starts_with('@') ? "" : hostAddress);
      expandedPorts.push_back(ports[index]);
    }
  }
  if (expandedHosts.empty()) throw StorageUnavailable("the database cannot be reached: " + failure);
  std::vector<std::pair<std::string, std::string>> parameters{{"host", Join(expandedHosts, ",")},
                                                              {"hostaddr", Join(expandedAddresses, ",")}};
  // An empty port is the default one.
  if (!std::ranges::all_of(expandedPorts, [](const std::string& each) { return each.empty(); })) {
    parameters.emplace_back("port", Join(expandedPorts, ","));
  }
  return parameters;
}

std::vector<FoundHost> LookUpHosts(const std::vector<std::string>& names,
                                   std::chrono::steady_clock::time_point deadline,
                                   std::chrono::milliseconds bound, const SqlPatience& patience) {
  AbandonedLookups().FreeFinished();
  Lookups lookups(names);
  const int startFailure = lookups.Start();
  while (const Request* late = lookups.FirstUnderWay()) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(std::min(deadline, patience.End()) -
                                                                   std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      const std::string within =
          patience.IsEnding() ? std::string("before the server stopped")
                              : fmt::format("within {:g} s", std::chrono::duration<double>(bound).count());
      throw StorageUnavailable(
          fmt::format("the database's host name {} was not looked up {}", late->Name, within));
    }
    lookups.Await(std::min(left, END_CHECK_INTERVAL));
  }
  return lookups.Found(startFailure);
}

pg_conn* StartPostgresConnection(const char* applicationName, const std::string& address,
                                 std::chrono::steady_clock::time_point deadline,
                                 std::chrono::milliseconds bound, const SqlPatience& patience) {
  const std::vector<std::pair<std::string, std::string>> hosts = HostParameters(
      address,
      [&](const std::vector<std::string>& names) { return LookUpHosts(names, deadline, bound, patience); });
  // Those that come after the address override what it says.
  std::vector<const char*> keys{"fallback_application_name", "dbname"};
  std::vector<const char*> values{applicationName, address.c_str()};
  for (const auto& [key, value] : hosts) {
    keys.push_back(key.c_str());
    values.push_back(value.c_str());
  }
  keys.push_back(nullptr);
  values.push_back(nullptr);
  return PQconnectStartParams(keys.data(), values.data(), 1);
}

}  // namespace tarvo
