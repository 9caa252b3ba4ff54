#pragma once

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace tarvo {

/// Malformed JSON, or a value that is not of the kind its reader needs.
class JsonError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// A JSON value whose objects keep their insertion order.
///
/// Every checked accessor throws `JsonError`. The parser library stays behind this class, because including
/// it costs each file seconds of build time.
class Json {
 public:
  using Items = std::vector<Json>;
  using Member = std::pair<std::string, Json>;
  using Members = std::vector<Member>;

  /// Deeper documents are refused, so that nothing that walks one can run out of stack.
  static constexpr int MAX_DEPTH = 64;

  Json();
  Json(std::nullptr_t) : Json() {}
  template <std::same_as<bool> T>  // A template, so that pointers do not convert to it.
  Json(T flag) : value(flag) {}
  template <std::integral T>
  requires(!std::same_as<T, bool>) Json(T number) : value(static_cast<std::int64_t>(number)) {}
  Json(double number);
  /// Keeps the shortest decimal form: 0.1f is written as 0.1.
  Json(float number);
  Json(const char* text);
  Json(std::string_view text);
  Json(std::string text);
  Json(Items items);
  Json(Members members);

  Json(const Json& other);
  Json(Json&& other) noexcept;
  Json& operator=(Json other) noexcept;
  ~Json();

  /// `Json::Object({{"Name", name}, {"Level", 3}})`
  static Json Object(std::initializer_list<Member> members = {});
  static Json Array(std::initializer_list<Json> items = {});

  /// Comments are allowed. The error gives line and column, and never quotes the text, which may be secret.
  static Json Parse(std::string_view text);
  static std::optional<Json> TryParse(std::string_view text);
  /// One line, or indented by so many spaces. Bytes that are not UTF-8 are replaced.
  std::string Dump(int indent = -1) const;

  bool IsNull() const { return std::holds_alternative<std::monostate>(value); }
  bool IsBool() const { return std::holds_alternative<bool>(value); }
  bool IsInteger() const { return std::holds_alternative<std::int64_t>(value); }
  bool IsNumber() const { return IsInteger() || std::holds_alternative<double>(value); }
  bool IsString() const { return std::holds_alternative<std::string>(value); }
  bool IsArray() const { return std::holds_alternative<Items>(value); }
  bool IsObject() const { return std::holds_alternative<Members>(value); }

  bool AsBool() const;
  /// A whole number in the range of the result; 3.0 counts as one.
  int AsInt() const;
  std::int64_t AsInt64() const;
  float AsFloat() const;
  double AsDouble() const;
  const std::string& AsString() const;
  const Items& AsArray() const;
  Items& AsArray();
  const Members& AsObject() const;
  Members& AsObject();

  /// The member, or null when it is absent or this is no object.
  const Json* Find(std::string_view key) const;
  Json* Find(std::string_view key);
  bool Contains(std::string_view key) const { return Find(key) != nullptr; }
  /// The member, or a JSON null, so that look-ups can be chained. Never inserts: see `Set`.
  const Json& operator[](std::string_view key) const;
  /// The member, which must be there.
  const Json& At(std::string_view key) const;
  const Json& At(std::size_t index) const;
  /// Items or members; 0 for anything else.
  std::size_t Size() const;

  /// Adds or replaces a member and returns it. A null becomes an object first.
  Json& Set(std::string_view key, Json member);
  bool Erase(std::string_view key);
  /// Appends an item and returns it. A null becomes an array first.
  Json& Push(Json item);

  /// Member order and the form of a number (3 or 3.0) do not matter.
  bool operator==(const Json& other) const;

 private:
  template <class T>
  const T& Expect(std::string_view kind) const;

  std::variant<std::monostate, bool, std::int64_t, double, std::string, Items, Members> value;
};

}  // namespace tarvo
