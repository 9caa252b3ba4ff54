/*
 * Lists the source files under a root folder, works out from a source's path where its assets go,
 * and produces the texts by which a changed input is noticed. Fingerprint depends on ListSources
 * for folders, so an ignored file never alters a folder's fingerprint. Nothing is kept between
 * calls.
 */
#include "pack/source_tree.h"

#include <algorithm>

#include "base/encoding.h"
#include "base/files.h"
#include "base/strings.h"

namespace tarvo {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view PACKAGE_SUFFIX = ".package";
constexpr std::string_view RESOURCES_FOLDER = "Resources";
constexpr const char* ABSENT = "absent";

bool IsIgnored(std::string_view name) {
  return name.starts_with('_') || name.starts_with('.') || name.ends_with('~') || name.ends_with(".md");
}

/// "hit.clip.json" is "hit". Only JSON and SVG files have two extensions: "Master Bank.strings.score" keeps
/// one.
std::string Stem(const fs::path& name) {
  const bool hasTwo = name.extension() == ".json" || name.extension() == ".svg";
  return (hasTwo ? name.stem().stem() : name.stem()).string();
}

}  // namespace

// "ui/Hero.package/icons/a.png" gives the package "hero" and the path "icons/a".
Placement Placement::Of(std::string_view source) {
  if (source.ends_with('/')) source.remove_suffix(1);
  std::vector<std::string> folders = Split(source, '/');
  const std::string name = Stem(folders.back());
  folders.pop_back();

  Placement placement;
  for (const std::string& folder : folders) {
    if (folder.ends_with(PACKAGE_SUFFIX)) {
      // Replacing the whole placement also clears Path, which is how the innermost special folder
      // wins over those around it.
      placement = {.Package = ToLower(folder.substr(0, folder.size() - PACKAGE_SUFFIX.size()))};
    } else if (folder == RESOURCES_FOLDER) {
      placement = {};
    } else {
      placement.Path += folder + "/";
    }
  }
  placement.Path += name;
  return placement;
}

std::vector<std::string> ListSources(const fs::path& root, const std::string& folder) {
  std::vector<std::string> sources;
  if (!fs::is_directory(root / folder)) return sources;
  for (fs::recursive_directory_iterator entry(root / folder), end; entry != end; ++entry) {
    if (IsIgnored(entry->path().filename().string())) {
      // Without this the walk would enter a folder such as "_drafts" and list files whose own
      // names look ordinary.
      entry.disable_recursion_pending();
    } else if (entry->is_regular_file()) {
      sources.push_back(entry->path().lexically_relative(root).generic_string());
    }
  }
  // The file system promises no order, and the fingerprint of a folder is taken from this list
  // joined in order.
  std::ranges::sort(sources);
  return sources;
}

std::string Fingerprint(const fs::path& root, const std::string& path) {
  if (path.starts_with('/')) {
    if (!fs::is_regular_file(path)) return ABSENT;
    return fmt::format("{} {}", fs::file_size(path), fs::last_write_time(path).time_since_epoch().count());
  }
  // Only the names count here: editing a listed file leaves the folder's fingerprint as it was.
  if (path.ends_with('/')) return FingerprintOfBytes(Join(ListSources(root, path), "\n"));
  const auto bytes = ReadFile(root / path);
  return bytes ? FingerprintOfBytes(*bytes) : ABSENT;
}

std::string FingerprintOfBytes(std::string_view bytes) {
  return ToHex(Sha256(bytes));
}

}  // namespace tarvo
