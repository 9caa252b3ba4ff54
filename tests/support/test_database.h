#pragma once

#include <filesystem>
#include <string>

namespace tarvo {

/// Where one test keeps its server's data: a SQLite file or, when TARVO_TEST_DATABASE holds the address of a
/// PostgreSQL server (such as "postgresql://"), a database made there for the test and dropped after it.
class TestDatabase {
 public:
  enum class Kind {
    /// The one that TARVO_TEST_DATABASE chooses.
    Chosen,
    /// The file whatever TARVO_TEST_DATABASE says, for what only a file does.
    File,
  };

  explicit TestDatabase(std::filesystem::path file, Kind kind = Kind::Chosen);
  TestDatabase(const TestDatabase&) = delete;
  TestDatabase& operator=(const TestDatabase&) = delete;
  ~TestDatabase();

  /// What `Database` opens.
  const std::string& Location() const { return location; }
  /// What the server's `--database` takes: empty for the file in its data folder.
  std::string Address() const { return isPostgres ? location : ""; }
  bool IsPostgres() const { return isPostgres; }
  /// Closes a PostgreSQL database to every connection, or opens it again.
  void SetAvailable(bool available) const;
  /// All rows of all tables, as text, to tell whether anything was written.
  std::string Contents() const;

 private:
  bool isPostgres = false;
  std::string location;
  std::string name;
};

/// Why a test of what only PostgreSQL does fails: where TARVO_TEST_DATABASE names no server.
inline constexpr const char* NEEDS_POSTGRESQL =
    "It needs a PostgreSQL server: ./dev test --postgresql makes one, or TARVO_TEST_DATABASE names one.";

}  // namespace tarvo
