// How the assets folder is read: which files count, and where the folders that a file lies in send it.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

/// Where a source's assets go by default.
struct Placement {
  std::string Package;  ///< From the innermost folder "NAME.package"; empty for a built-in resource.
  std::string Path;     ///< What follows that folder or the innermost "Resources", without extensions.

  static Placement Of(std::string_view source);
};

/// The files below `folder` (empty, or ending with '/'), sorted, as paths from `root`. Leaves out notes and
/// whatever is hidden or starts with '_' below `folder`.
std::vector<std::string> ListSources(const std::filesystem::path& root, const std::string& folder);

/// A text that changes whenever the input does: a file's bytes or absence, a folder's list of sources, or the
/// size and date of a system file, which is named by an absolute path.
std::string Fingerprint(const std::filesystem::path& root, const std::string& path);
std::string FingerprintOfBytes(std::string_view bytes);

}  // namespace tarvo
