#pragma once

#include <filesystem>
#include <string>

namespace tarvo {

/// Where one test keeps its server's data: a SQLite file or, when TARVO_TEST_DATABASE holds the address of a
/// PostgreSQL server (such as "postgresql://"), a database made there for the test and dropped after it.
class TestDatabase {
 public:
  explicit TestDatabase(std::filesystem::path file);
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

}  // namespace tarvo
