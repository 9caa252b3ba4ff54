#pragma once

#include <glm/glm.hpp>

#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "pack/converter.h"

namespace tarvo::pack {

/// Reads a JSON source laid over the files that it "extends": objects merge deeply, anything else replaces.
/// Every "{name}" in it then becomes the text that its "define" object gives for that name.
Json ReadDescription(Conversion& conversion, const std::string& path);

/// Replaces every "{name}" for which `defines` has a text.
std::string Substitute(std::string text, const Json& defines);

/// A value of a description that knows where it stands, so that a fault in it is a `SourceError` that
/// names file and place. It refers to the JSON, which must outlive it. A null reads as absent.
class Entry {
 public:
  Entry(const Json& value, std::string file, std::string place = {}, std::string name = {});

  explicit operator bool() const { return !value->IsNull(); }
  const Json& Value() const { return *value; }
  /// Its key in the object that holds it.
  const std::string& Name() const { return name; }

  Entry operator[](std::string_view key) const;
  /// The items of a list or the members of an object; none when absent.
  std::vector<Entry> Children() const;

  const std::string& Text() const;
  bool Flag() const;
  float Number() const;
  float Number(float fallback) const { return *this ? Number() : fallback; }
  std::vector<float> Numbers(size_t fewest, size_t most) const;
  glm::vec2 Pair() const;
  /// Three numbers, or one for all three.
  glm::vec3 Vector() const;
  glm::vec3 Vector(glm::vec3 fallback) const { return *this ? Vector() : fallback; }
  /// "#RRGGBB" or "#RRGGBBAA".
  glm::vec4 Color() const;

  /// Fails for a member that is not among the space-separated `keys`, which is usually a typing slip.
  void AllowOnly(std::string_view keys) const;
  [[noreturn]] void Fail(std::string_view reason) const;

 private:
  const Json* value;
  std::string file;
  std::string place;
  std::string name;
};

}  // namespace tarvo::pack
