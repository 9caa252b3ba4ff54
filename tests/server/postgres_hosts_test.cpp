/*
 * Checks how the hosts in a database address become parameters with numeric addresses, and what
 * happens when no name is found. HostParameters takes the address and a lookup; in the first two
 * tests the lookup answers from a fixed map and notes the names it was asked for, so no name
 * server is involved. ConnectionDefaults holds the PG variables at known values meanwhile, since
 * they take part in the result. The last test uses the system's lookup and opens a real connection
 * through it, which needs a PostgreSQL server.
 */
#include "server/storage/postgres_hosts.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/files.h"
#include "base/strings.h"
#include "server/storage/sql.h"
#include "support/test_database.h"

namespace tarvo {
namespace {

/// Sets the environment's connection defaults for as long as it lasts, and then puts back those it found.
class ConnectionDefaults {
 public:
  // Both the constructor and the destructor walk this list, so a variable added here is also set
  // and put back.
  static constexpr const char* NAMES[] = {"PGHOST", "PGHOSTADDR", "PGPORT", "PGSERVICE"};

  // Clears each variable that the map leaves out, so that the machine's own settings cannot slip
  // into a case. The old values are stored in the order of NAMES, as the destructor pairs them by
  // index. A key that is not in NAMES is ignored.
  explicit ConnectionDefaults(const std::map<std::string, std::string>& values) {
    for (const char* name : NAMES) {
      const char* value = std::getenv(name);
      found.emplace_back(value ? std::optional<std::string>(value) : std::nullopt);
      const auto given = values.find(name);
      if (given == values.end()) {
        unsetenv(name);
      } else {
        setenv(name, given->second.c_str(), 1);
      }
    }
  }
  // A copy would put the old values back a second time, at whatever moment it ended.
  ConnectionDefaults(const ConnectionDefaults&) = delete;
  ConnectionDefaults& operator=(const ConnectionDefaults&) = delete;
  ~ConnectionDefaults() {
    for (size_t index = 0; index < std::size(NAMES); ++index) {
      // A variable that was set but empty comes back empty, and one that was absent is removed
      // again.
      if (found[index]) {
        setenv(NAMES[index], found[index]->c_str(), 1);
      } else {
        unsetenv(NAMES[index]);
      }
    }
  }

 private:
  std::vector<std::optional<std::string>> found;
};

/// Finds the names of the map, and no others.
HostLookup StandIn(std::vector<std::string>& askedFor) {
  // Holds the caller's list by reference, so that list must outlive the lookup.
  return [&askedFor](const std::vector<std::string>& names) {
    static const std::map<std::string, std::vector<std::string>> KNOWN = {
        {"db.example", {"10.0.0.1", "fd00::1"}},
        {"replica.example", {"10.0.1.1"}},
    };
    std::vector<FoundHost> found;
    // Gives one entry for each name, in the order asked. An unknown name gets a failure and no
    // addresses, so the entries still line up with the names.
    for (const std::string& name : names) {
      askedFor.push_back(name);
      const auto known = KNOWN.find(name);
      if (known == KNOWN.end()) {
        found.push_back(
            {.Failure = "could not translate host name \"" + name + "\" to address: Name unknown"});
      } else {
        found.push_back({.Addresses = known->second});
      }
    }
    return found;
  };
}

/// The parameters as `key=value`, one after the other.
std::string Written(const std::vector<std::pair<std::string, std::string>>& parameters) {
  std::vector<std::string> pieces;
  for (const auto& [key, value] : parameters)
    pieces.push_back(key + "=" + value);
  return Join(pieces, " ");
}

TEST(PostgresHosts, EachHostNameIsGivenTheAddressesFoundForItAndNothingElseChanges) {
  struct Case {
    const char* Name;
    const char* Address;
    std::map<std::string, std::string> Defaults;
    /// Empty where nothing changes.
    const char* Expected;
  };
  // A host with several addresses is repeated once for each, and its port with it: db.example:5433
  // has two addresses and so gives two hosts and two ports. A socket folder beside a name keeps
  // its place with an empty hostaddr, so that the lists stay in step. A name that is not found
  // drops out while another one is left.
  const Case cases[] = {
      {"the default socket", "postgresql:///tarvo", {}, ""},
      {"a socket folder", "postgresql://%2Fvar%2Frun%2Fpostgresql:5433/tarvo", {}, ""},
      {"an abstract socket by default", "postgresql:///tarvo", {{"PGHOST", "@tarvo"}}, ""},
      {"numbers", "postgresql://127.0.0.1,[::1]:5433/tarvo", {}, ""},
      {"a host address given", "postgresql://db.example/tarvo?hostaddr=10.0.0.9", {}, ""},
      {"a host address by default", "postgresql://db.example/tarvo", {{"PGHOSTADDR", "10.0.0.9"}}, ""},
      {"a service, which may name its host", "postgresql://db.example/tarvo?service=games", {}, ""},
      {"ports that do not match the hosts", "host=db.example,replica.example port=1,2,3", {}, ""},
      {"a name with two addresses",
       "postgresql://db.example:5433/tarvo",
       {},
       "host=db.example,db.example hostaddr=10.0.0.1,fd00::1 port=5433,5433"},
      {"the default port",
       "host=replica.example dbname=tarvo",
       {},
       "host=replica.example hostaddr=10.0.1.1 port=5432"},
      {"several hosts with their ports",
       "postgresql://db.example:5433,10.0.0.5:5434,replica.example:5435/tarvo",
       {},
       "host=db.example,db.example,10.0.0.5,replica.example hostaddr=10.0.0.1,fd00::1,10.0.0.5,10.0.1.1 "
       "port=5433,5433,5434,5435"},
      {"a socket folder beside a name",
       "host=/run/postgresql,replica.example port=5433",
       {},
       "host=/run/postgresql,replica.example hostaddr=,10.0.1.1 port=5433,5433"},
      {"a name that is not found, beside one that is",
       "postgresql://gone.example,replica.example/tarvo",
       {},
       "host=replica.example hostaddr=10.0.1.1"},
      {"the environment's host and port",
       "postgresql:///tarvo",
       {{"PGHOST", "db.example"}, {"PGPORT", "6000"}},
       "host=db.example,db.example hostaddr=10.0.0.1,fd00::1 port=6000,6000"},
      {"the address's host over the environment's",
       "postgresql://replica.example/tarvo",
       {{"PGHOST", "db.example"}},
       "host=replica.example hostaddr=10.0.1.1 port=5432"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.Name);
    // Must be in place before the call below, and ends with each round, so that the next case
    // starts from the machine's own values again.
    const ConnectionDefaults defaults(test.Defaults);
    std::vector<std::string> askedFor;
    EXPECT_EQ(Written(HostParameters(test.Address, StandIn(askedFor))), test.Expected);
    if (*test.Expected == '\0') {
      EXPECT_TRUE(askedFor.empty()) << "nothing is looked up";
    }
  }
}

TEST(PostgresHosts, WhereNoNameIsFoundTheDatabaseCannotBeReachedAndTheResolverSaysWhy) {
  const ConnectionDefaults defaults({});
  std::vector<std::string> askedFor;
  try {
    HostParameters("postgresql://gone.example,lost.example/tarvo", StandIn(askedFor));
    FAIL() << "a connection with no address";
  } catch (const StorageUnavailable& error) {
    EXPECT_STREQ(error.what(),
                 "the database cannot be reached: could not translate host name \"gone.example\" to address: "
                 "Name unknown");
  }
  // Both names are asked for before the error is thrown, though its text quotes just the first
  // failure.
  EXPECT_EQ(askedFor, (std::vector<std::string>{"gone.example", "lost.example"}));
}

/// The address with `host` for its host, where it names none.
std::optional<std::string> WithHost(const std::string& address, const std::string& host) {
  constexpr std::string_view SCHEME = "postgresql://";
  if (!address.starts_with(SCHEME) || address.size() == SCHEME.size() || address[SCHEME.size()] != '/') {
    return std::nullopt;
  }
  return std::string(SCHEME) + host + address.substr(SCHEME.size());
}

// The system's own lookup, of the name that every machine knows without a name server, is what connects.
TEST(PostgresHostsOnPostgreSQL, TheLocalHostIsLookedUpAndConnectedThrough) {
  const TemporaryDirectory folder;
  const TestDatabase place(folder.Path() / "test.db");
  ASSERT_TRUE(place.IsPostgres()) << NEEDS_POSTGRESQL;
  const SqlPatience patience(DEFAULT_ANSWER_BOUND);
  const std::vector<FoundHost> found =
      LookUpHosts({"localhost"}, patience.Deadline(patience.Each()), patience.Each(), patience);
  ASSERT_EQ(found.size(), 1);
  ASSERT_FALSE(found[0].Addresses.empty()) << found[0].Failure;
  for (const std::string& address : found[0].Addresses)
    EXPECT_TRUE(address == "127.0.0.1" || address == "::1") << address;

  // The tests' cluster is reached by its address without a host, and listens on the loopback address.
  const std::optional<std::string> address = WithHost(place.Location(), "localhost");
  ASSERT_TRUE(address) << "The test database's address names its own host: " << place.Location();
  const char* const keys[] = {"dbname", "host", nullptr};
  const char* const values[] = {place.Location().c_str(), "127.0.0.1", nullptr};
  // With 1 as the last argument, libpq expands the first dbname as a whole connection string, and
  // the host that comes after it takes precedence, so the order of the keys matters. A server that
  // answers but rejects connections still passes here.
  ASSERT_NE(PQpingParams(keys, values, 1), PQPING_NO_RESPONSE)
      << "The test database's server does not listen on the loopback address.";
  Sql sql(*address);
  // PostgreSQL gives null for the client's address over a Unix socket, so a 1 shows that the
  // connection went over TCP.
  EXPECT_EQ(sql.Row("SELECT inet_client_addr() IS NOT NULL")->Int(0), 1) << "a connection over the network";
}

}  // namespace
}  // namespace tarvo
