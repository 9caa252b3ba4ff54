/*
 * Reads whole files, replaces files by way of a draft, and finds the program's own folders. A
 * write goes to a randomly named draft in the target's folder, which is renamed over the target
 * only once its bytes are written, so a failed write leaves the old file as it was. `ReadFile`
 * reports failure by an empty optional, the writing functions by an exception.
 */
#include "base/files.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <system_error>

#include "base/encoding.h"

namespace tarvo {
namespace {

namespace fs = std::filesystem;

using File = std::unique_ptr<std::FILE, decltype([](std::FILE* file) { std::fclose(file); })>;

[[noreturn]] void FailToWrite(const fs::path& path) {
  // Reads `errno`, so it must be called directly after the call that failed.
  throw std::system_error(errno, std::generic_category(), "cannot write " + path.string());
}

std::string UniqueSuffix() {
  return ToHex(SecureRandomBytes(8));
}

void WriteNewFile(const fs::path& path, std::string_view bytes, WriteOptions options) {
  const int descriptor =
      open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, options.Private ? 0600 : 0666);
  const File file(descriptor < 0 ? nullptr : fdopen(descriptor, "wb"));
  if (!file) FailToWrite(path);
  // `fwrite` returns 0 for an item of size 0, so empty content has to count as written without it.
  const bool written = bytes.empty() || std::fwrite(bytes.data(), bytes.size(), 1, file.get()) == 1;
  // The flush comes first because `fsync` covers only what has left the stream's own buffer.
  if (!written || std::fflush(file.get()) != 0 || (options.Durable && fsync(descriptor) != 0))
    FailToWrite(path);
}

}  // namespace

std::optional<std::string> ReadFile(const fs::path& path) {
  const File file(std::fopen(path.c_str(), "rbe"));
  if (!file) return std::nullopt;
  std::string bytes;
  char chunk[1 << 16];
  while (const auto count = std::fread(chunk, 1, sizeof chunk, file.get())) {
    bytes.append(chunk, count);
  }
  // A count of zero means the end or an error, and half a file must not pass for a whole one.
  if (std::ferror(file.get())) return std::nullopt;
  return bytes;
}

Json ReadJsonFile(const fs::path& path) {
  const auto text = ReadFile(path);
  if (!text) throw JsonError(path.string() + ": cannot be read");
  try {
    return Json::Parse(*text);
  } catch (const JsonError& error) {
    throw JsonError(path.string() + ": " + error.what());
  }
}

void WriteFileAtomically(const fs::path& path, std::string_view bytes, WriteOptions options) {
  if (path.has_parent_path()) fs::create_directories(path.parent_path());
  const fs::path draft = path.string() + ".new-" + UniqueSuffix();
  try {
    WriteNewFile(draft, bytes, options);
    fs::rename(draft, path);
  } catch (const std::system_error&) {
    // A failed clean-up must not replace the error that is being reported.
    std::error_code ignored;
    fs::remove(draft, ignored);
    throw;
  }
}

bool IsPlainFileName(std::string_view name) {
  // Taken as unsigned, the bytes of UTF-8 letters lie above 0x7f and pass; as signed ones they
  // would count as below a space.
  const auto isForbidden = [](unsigned char c) { return c < ' ' || c == '/' || c == '\\' || c == ':'; };
  return !name.empty() && name != "." && name != ".." && std::ranges::none_of(name, isForbidden);
}

fs::path ProgramDirectory() {
  return fs::read_symlink("/proc/self/exe").parent_path();
}

fs::path ContentDirectory() {
  const fs::path top = ProgramDirectory().parent_path();
  if (const fs::path installed = top / "share" / "tarvo"; fs::is_directory(installed)) return installed;
  return top / "content";
}

TemporaryDirectory::TemporaryDirectory() : path(fs::temp_directory_path() / ("tarvo-" + UniqueSuffix())) {
  fs::create_directory(path);
}

TemporaryDirectory::~TemporaryDirectory() {
  std::error_code ignored;
  fs::remove_all(path, ignored);
}

}  // namespace tarvo
