#pragma once

#include <functional>
#include <string>

struct sqlite3_vfs;

namespace tarvo {

/// The descriptors through which SQLite holds its files open for writing: a database, its log and the log's
/// shared memory. SQLite keeps one for each such file in a process, and on it the locks that tell other
/// processes that the file is in use. The system drops all of a process's locks on a file as soon as any of
/// its descriptors of that file is closed, so a descriptor opened and closed beside SQLite's would drop them,
/// and the next process to open the database would take itself for the only one and start the shared memory
/// afresh under this one. These calls in front of the system's open and close keep track of SQLite's own
/// descriptors, so that the files are used through them.
///
/// Installed once, before SQLite opens its first file; any thread may use it.
class SqliteDescriptors {
 public:
  static void Install(sqlite3_vfs& system);

  /// Calls `use` with SQLite's descriptor of the file at `path`, while it stays open, and returns what it
  /// returns. Returns 0 where SQLite holds no such file open for writing.
  static int With(const std::string& path, const std::function<int(int descriptor)>& use);
};

}  // namespace tarvo
