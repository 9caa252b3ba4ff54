/*
 * Checks how a failure reported by PostgreSQL becomes an error of the storage layer. Each row of a
 * table holds a failure, as the server's code and message, and goes through ThrowPostgresError;
 * what is caught is compared by its kind and by its exact text. The expected texts set the rules:
 * a full disk is told without the severity and the hint, and a clash or a statement's fault keeps
 * the message as it came.
 */
#include "server/storage/postgres_error.h"

#include <gtest/gtest.h>

#include "server/storage/sql.h"

namespace tarvo {
namespace {

enum class Kind { Unavailable, Conflict, Other };

// Finds the derived type of an error that was caught by its base, hence the dynamic casts. An
// error of neither named type counts as Other, so a plain StorageError ends there.
Kind KindOf(const StorageError& error) {
  if (dynamic_cast<const StorageUnavailable*>(&error)) return Kind::Unavailable;
  if (dynamic_cast<const StorageConflict*>(&error)) return Kind::Conflict;
  return Kind::Other;
}

struct Case {
  const char* Name;
  PostgresFailure Failure;
  Kind Expected;
  /// The whole text of the error.
  const char* Text;
};

// A full disk is told apart from other faults, as an unavailable database, in one line that names the cause:
// whether the server says so by its code, or only passes on the system's error while its process ends.
TEST(PostgresErrors, AFullDiskIsAnUnavailableDatabaseNamedInOneLine) {
  // The third member is given, as false, in the two cases where the connection ended with the
  // failure. The last case has the disk's words inside a quoted key and must stay Other: beside a
  // code such as 23505, the words of the message must not decide the kind.
  const Case cases[] = {
      {"a table that cannot grow",
       {"53100",
        "ERROR:  could not extend file \"base/16384/16440\": No space left on device\n"
        "HINT:  Check free disk space."},
       Kind::Unavailable,
       "the database server has no space left on its disk: could not extend file \"base/16384/16440\": No "
       "space left on device"},
      {"a log that cannot be written, which ends the connection",
       {"",
        "PANIC:  could not write to file \"pg_wal/xlogtemp.77\": No space left on device\n"
        "server closed the connection unexpectedly",
        false},
       Kind::Unavailable,
       "the database server has no space left on its disk: could not write to file \"pg_wal/xlogtemp.77\": "
       "No space left on device"},
      {"a quota used up",
       {"58030", "ERROR:  could not write block 7 of temporary file: Disk quota exceeded"},
       Kind::Unavailable,
       "the database server has no space left on its disk: could not write block 7 of temporary file: Disk "
       "quota exceeded"},
      {"a lost connection",
       {"", "server closed the connection unexpectedly", false},
       Kind::Unavailable,
       "the database is unavailable: server closed the connection unexpectedly"},
      {"a server shutting down",
       {"57P01", "FATAL:  terminating connection"},
       Kind::Unavailable,
       "the database is unavailable: FATAL:  terminating connection"},
      {"a clash",
       {"40001", "ERROR:  could not serialize access"},
       Kind::Conflict,
       "ERROR:  could not serialize access"},
      {"a fault of the statement",
       {"23505", "ERROR:  duplicate key value"},
       Kind::Other,
       "ERROR:  duplicate key value"},
      {"a fault of the statement that quotes what a player wrote",
       {"23505", "ERROR:  duplicate key value: Key (name)=(No space left on device) already exists"},
       Kind::Other,
       "ERROR:  duplicate key value: Key (name)=(No space left on device) already exists"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.Name);
    try {
      ThrowPostgresError(test.Failure);
    } catch (const StorageError& error) {
      EXPECT_EQ(KindOf(error), test.Expected);
      EXPECT_STREQ(error.what(), test.Text);
    }
  }
}

}  // namespace
}  // namespace tarvo
