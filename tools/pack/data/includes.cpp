/*
 * Expands includes by recursion: each file is read through the Conversion, its markers are
 * replaced by the expanded text of the files they name, and errors carry the path and line of the
 * file that holds the marker.
 */
#include "pack/data/includes.h"

#include <algorithm>

namespace tarvo {
namespace {

// The first file has depth 0. A file at depth 16 is still read, but a marker in it throws, which
// is what ends a circle.
constexpr int MAX_DEPTH = 16;

std::string Expand(Conversion& conversion, const std::string& path, std::string_view opening,
                   std::string_view closing, int depth) {
  const std::string text = conversion.Read(path);
  std::string expanded;
  size_t done = 0;
  for (size_t start = 0; (start = text.find(opening, done)) != text.npos;) {
    const std::string place = fmt::format("line {}", 1 + std::count(text.data(), text.data() + start, '\n'));
    const size_t name = start + opening.size();
    const size_t end = text.find(closing, name);
    if (end == text.npos) throw SourceError(path, place, fmt::format("the include lacks its {}", closing));
    if (depth == MAX_DEPTH) throw SourceError(path, place, "the includes form a circle");

    const std::string included = (std::filesystem::path(path).parent_path() / text.substr(name, end - name))
                                     .lexically_normal()
                                     .string();
    if (!conversion.Exists(included)) throw SourceError(path, place, "there is no file assets/" + included);
    // The search goes on in `text` after the marker, so inserted text is not searched again.
    expanded += text.substr(done, start - done) + Expand(conversion, included, opening, closing, depth + 1);
    done = end + closing.size();
  }
  return expanded + text.substr(done);
}

}  // namespace

std::string ReadWithIncludes(Conversion& conversion, const std::string& path, std::string_view opening,
                             std::string_view closing) {
  return Expand(conversion, path, opening, closing, 0);
}

}  // namespace tarvo
