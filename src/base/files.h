#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/json.h"

namespace tarvo {

/// The bytes of a file, or nothing when it cannot be read.
std::optional<std::string> ReadFile(const std::filesystem::path& path);

/// Throws a `JsonError` that names the file.
Json ReadJsonFile(const std::filesystem::path& path);

struct WriteOptions {
  /// Only the owner may read the file.
  bool Private = false;
  /// The bytes are on the disk before the call returns. Not needed for what can be made again.
  bool Durable = true;
};

/// Replaces a file, making its folders: readers see the old bytes or the new, never a mixture.
/// Throws `std::system_error`.
void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         WriteOptions options = {});

/// Whether a name from outside can be joined to a folder without leaving it.
bool IsPlainFileName(std::string_view name);

/// The folder that holds the running program.
std::filesystem::path ProgramDirectory();

/// The built content, found from the program's own place: `share/tarvo` beside the `bin` of an installed
/// tree, wherever that was moved to, or else `content` beside the programs of a build.
std::filesystem::path ContentDirectory();

/// A new, empty folder that is removed with all it holds when this object ends.
class TemporaryDirectory {
 public:
  TemporaryDirectory();
  TemporaryDirectory(const TemporaryDirectory&) = delete;
  TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;
  ~TemporaryDirectory();

  const std::filesystem::path& Path() const { return path; }

 private:
  std::filesystem::path path;
};

}  // namespace tarvo
