/*
 * Loads JSON descriptions and gives checked access to their values. ReadDescription merges a file
 * over its bases and fills in the defined names before anything is interpreted. An Entry then
 * walks the result, extending its place with each step, so a reader that meets a wrong type can
 * report the exact spot. Types are checked when a value is read, not on loading.
 */
#include "pack/model/description.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>

namespace tarvo::pack {
namespace {

// Circles are found by depth alone: eight steps of extension pass, and a ninth is reported as a
// circle.
constexpr int MAX_EXTENSION_DEPTH = 8;

// Lists are replaced whole, not joined. A null replaces an inherited value as well, and since
// Entry reads null as absent, a file can drop a key this way.
void MergeInto(Json& base, const Json& patch) {
  if (!base.IsObject() || !patch.IsObject()) {
    base = patch;
    return;
  }
  for (const auto& [key, member] : patch.AsObject()) {
    if (Json* existing = base.Find(key)) {
      MergeInto(*existing, member);
    } else {
      base.Set(key, member);
    }
  }
}

Json ReadMerged(Conversion& conversion, const std::string& path, int depth) {
  Json own = conversion.ReadJson(path);
  Json merged = Json::Object();
  // Bases are laid down in list order, so a later base overrides an earlier one, and the file's
  // own members go on top of them.
  for (const Entry& base : Entry(own, path)["extends"].Children()) {
    if (depth == MAX_EXTENSION_DEPTH) {
      base.Fail("these files extend each other in a circle");
    }
    MergeInto(merged, ReadMerged(conversion, base.Text(), depth + 1));
  }
  MergeInto(merged, own);
  return merged;
}

}  // namespace

Json ReadDescription(Conversion& conversion, const std::string& path) {
  const Json merged = ReadMerged(conversion, path, 0);
  // Substituting in the dumped text reaches keys as well as values. It follows the merge, so a
  // file can redefine a name that its base uses.
  return Json::Parse(Substitute(merged.Dump(), merged["define"]));
}

std::string Substitute(std::string text, const Json& defines) {
  if (!defines.IsObject()) {
    return text;
  }
  for (const auto& [name, value] : defines.AsObject()) {
    const std::string token = "{" + name + "}";
    // The search resumes behind the inserted text, so a value that contains its own token cannot
    // cause an endless loop.
    for (size_t at = text.find(token); at != std::string::npos;
         at = text.find(token, at + value.AsString().size())) {
      text.replace(at, token.size(), value.AsString());
    }
  }
  return text;
}

Entry::Entry(const Json& value, std::string file, std::string place, std::string name)
    : value(&value), file(std::move(file)), place(std::move(place)), name(std::move(name)) {}

Entry Entry::operator[](std::string_view key) const {
  // The dot is left out at the root, giving places such as "parts.arm".
  return {(*value)[key], file, fmt::format("{}{}{}", place, place.empty() ? "" : ".", key), std::string(key)};
}

std::vector<Entry> Entry::Children() const {
  std::vector<Entry> children;
  if (value->IsArray()) {
    for (const Json& item : value->AsArray()) {
      // The number of children so far is the index of the item being added, as in "shapes[0]".
      children.emplace_back(item, file, fmt::format("{}[{}]", place, children.size()));
    }
  } else if (value->IsObject()) {
    for (const auto& [key, member] : value->AsObject()) {
      // Null members are skipped here, while null items of a list are kept so that the indices
      // stay true.
      if (!member.IsNull()) {
        children.push_back((*this)[key]);
      }
    }
  } else if (*this) {
    Fail("expected a list or an object");
  }
  return children;
}

const std::string& Entry::Text() const {
  if (!value->IsString()) {
    Fail("expected a text");
  }
  return value->AsString();
}

// Absent means false, but a present value of another type fails instead of passing as true.
bool Entry::Flag() const {
  if (*this && !value->IsBool()) {
    Fail("expected true or false");
  }
  return *this && value->AsBool();
}

float Entry::Number() const {
  if (!value->IsNumber()) {
    Fail("expected a number");
  }
  return value->AsFloat();
}

std::vector<float> Entry::Numbers(size_t fewest, size_t most) const {
  // Both limits are inclusive.
  if (!value->IsArray() || value->Size() < fewest || value->Size() > most) {
    Fail(fewest == most ? fmt::format("expected {} numbers", most)
                        : fmt::format("expected {} to {} numbers", fewest, most));
  }
  std::vector<float> numbers;
  for (const Entry& item : Children()) {
    numbers.push_back(item.Number());
  }
  return numbers;
}

glm::vec2 Entry::Pair() const {
  const std::vector<float> numbers = Numbers(2, 2);
  return {numbers[0], numbers[1]};
}

glm::vec3 Entry::Vector() const {
  if (value->IsNumber()) {
    return glm::vec3(Number());
  }
  const std::vector<float> numbers = Numbers(3, 3);
  return {numbers[0], numbers[1], numbers[2]};
}

glm::vec4 Entry::Color() const {
  // Six digits mean opaque: "#F0384F" is read as "#F0384FFF".
  const std::string text = Text().size() == 7 ? Text() + "FF" : Text();
  const char* end = text.data() + text.size();
  uint32_t rgba = 0;
  // Parsing stops at the first character that is not a hex digit, so stopping before the end
  // reveals a bad one.
  if (text.size() != 9 || text[0] != '#' || std::from_chars(text.data() + 1, end, rgba, 16).ptr != end) {
    Fail("expected a colour such as \"#F0384F\"");
  }
  // The red of F0384FFF is F0, or 240, which becomes about 0.94.
  return glm::vec4(rgba >> 24, rgba >> 16 & 0xFF, rgba >> 8 & 0xFF, rgba & 0xFF) / 255.0f;
}

void Entry::AllowOnly(std::string_view keys) const {
  // The spaces around keys prevent partial matches, such as "at" within "flat".
  const std::string allowed = fmt::format(" {} ", keys);
  for (const Entry& member : Children()) {
    if (allowed.find(" " + member.Name() + " ") == std::string::npos) {
      member.Fail(fmt::format("unknown key; expected one of: {}", keys));
    }
  }
}

void Entry::Fail(std::string_view reason) const {
  throw SourceError(file, place, reason);
}

}  // namespace tarvo::pack
