/*
 * Turns JSON text into `Json` values and back, and gives checked access to them. Parsing is driven
 * by events: the parser calls `Builder`, which keeps the unfinished containers on a stack and
 * throws `JsonError` out of the parser when it refuses something. Writing one line is done here
 * for the common kinds, and the parser library does the rest by way of `ToParser`. Objects are
 * plain vectors of members, so a look-up by key is a linear search, and references to members or
 * items end when their container grows.
 */
#include "base/json.h"

#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace tarvo {
namespace {

using Parser = nlohmann::ordered_json;

/// Builds a `Json` from the parser's events.
class Builder : public Parser::json_sax_t {
 public:
  // Keeps only a view, used to place errors, so the text must outlive the builder.
  explicit Builder(std::string_view text) : text(text) {}

  bool null() override { return Add(nullptr); }
  bool boolean(bool flag) override { return Add(flag); }
  bool number_integer(std::int64_t number) override { return Add(number); }
  bool number_unsigned(std::uint64_t number) override {
    // The parser reports non-negative whole numbers here. 5 stays an integer, while
    // 9223372036854775808, one more than an `int64` can hold, becomes a double.
    return std::in_range<std::int64_t>(number) ? Add(number) : Add(static_cast<double>(number));
  }
  bool number_float(double number, const std::string&) override { return Add(number); }
  bool string(std::string& value) override { return Add(std::move(value)); }
  bool binary(Parser::binary_t&) override { return false; }
  bool start_object(std::size_t) override { return Open(Json::Object()); }
  bool key(std::string& name) override {
    // The null is a placeholder: the next value, whether simple or a finished container, replaces
    // it in `Add`.
    open.back().AsObject().emplace_back(std::move(name), nullptr);
    return true;
  }
  bool end_object() override {
    RefuseRepeatedKeys(open.back().AsObject());
    return Close();
  }
  bool start_array(std::size_t) override { return Open(Json::Array()); }
  bool end_array() override { return Close(); }

  bool parse_error(std::size_t position, const std::string&, const Parser::exception&) override {
    const auto before = text.substr(0, position > 0 ? position - 1 : 0);
    const auto line = std::ranges::count(before, '\n') + 1;
    const auto column = before.size() - (before.rfind('\n') + 1) + 1;
    throw JsonError(fmt::format("line {}, column {}: not valid JSON", line, column));
  }

  Json Result;

 private:
  static void RefuseRepeatedKeys(const Json::Members& members) {
    std::vector<std::string_view> keys;
    keys.reserve(members.size());
    for (const auto& member : members) {
      keys.push_back(member.first);
    }
    // Sorting brings equal keys together, which spares comparing every pair. The views point into
    // the members, which must not change meanwhile.
    std::ranges::sort(keys);
    if (const auto repeated = std::ranges::adjacent_find(keys); repeated != keys.end()) {
      throw JsonError(fmt::format("\"{:.80}\" appears twice in one object", *repeated));
    }
  }

  // Puts a finished value where it belongs: as the result when no container is open, else as the
  // next item of the innermost array or as the value of the key read last.
  bool Add(Json value) {
    if (open.empty()) {
      Result = std::move(value);
    } else if (open.back().IsArray()) {
      open.back().Push(std::move(value));
    } else {
      open.back().AsObject().back().second = std::move(value);
    }
    return true;
  }

  bool Open(Json container) {
    // The 64th nested container is still accepted, the 65th is refused. This bounds the recursion
    // of the functions that later walk a parsed document; values built by hand are not checked
    // here.
    if (open.size() == Json::MAX_DEPTH) throw JsonError("nested too deeply");
    open.push_back(std::move(container));
    return true;
  }

  bool Close() {
    Json container = std::move(open.back());
    // The container must leave the stack before `Add`, which would otherwise put it into itself
    // instead of its parent. For `[[1]]`, the inner list goes into the outer one, and the outer
    // one, closing on an empty stack, becomes `Result`.
    open.pop_back();
    return Add(std::move(container));
  }

  std::string_view text;
  std::vector<Json> open;
};

Parser ToParser(const Json& json) {
  if (json.IsBool()) return json.AsBool();
  // Has to come before `IsNumber`, which is true for integers as well; otherwise 5 would be
  // written as 5.0.
  if (json.IsInteger()) return json.AsInt64();
  if (json.IsNumber()) return json.AsDouble();
  if (json.IsString()) return json.AsString();
  if (json.IsArray()) {
    Parser::array_t items;
    items.reserve(json.Size());
    for (const auto& item : json.AsArray()) {
      items.push_back(ToParser(item));
    }
    return items;
  }
  if (json.IsObject()) {
    Parser::object_t members;
    members.reserve(json.Size());
    for (const auto& [key, member] : json.AsObject()) {
      members.emplace_back(key, ToParser(member));
    }
    return members;
  }
  return nullptr;
}

std::string DumpByParser(const Parser& value, int indent = -1) {
  return value.dump(indent, ' ', /*ensure_ascii=*/false, Parser::error_handler_t::replace);
}

void AppendQuoted(const std::string& text, std::string& out) {
  const auto isPlain = [](char c) { return c >= ' ' && c <= '~' && c != '"' && c != '\\'; };
  // Plain ASCII needs no escapes and is copied as it is. One quote, backslash, control character
  // or non-ASCII byte sends the whole text to the parser, which escapes it and replaces invalid
  // UTF-8.
  if (std::ranges::all_of(text, isPlain)) {
    out.append(1, '"').append(text).append(1, '"');
  } else {
    out += DumpByParser(text);
  }
}

/// Writes the one-line form without first copying the value into the parser's own type, which is what a
/// server would spend most of its time on.
void AppendCompact(const Json& json, std::string& out) {
  if (json.IsString()) {
    AppendQuoted(json.AsString(), out);
  } else if (json.IsInteger()) {
    out += std::to_string(json.AsInt64());
  } else if (json.IsBool()) {
    out += json.AsBool() ? "true" : "false";
  } else if (json.IsArray() && json.Size() > 0) {
    // The first round writes the bracket and each later one a comma. An empty list would get no
    // opening bracket, so empty containers take the last branch, along with null and fractions.
    for (char separator = '['; const Json& item : json.AsArray()) {
      out += std::exchange(separator, ',');
      AppendCompact(item, out);
    }
    out += ']';
  } else if (json.IsObject() && json.Size() > 0) {
    for (char separator = '{'; const auto& [key, member] : json.AsObject()) {
      out += std::exchange(separator, ',');
      AppendQuoted(key, out);
      out += ':';
      AppendCompact(member, out);
    }
    out += '}';
  } else {
    out += DumpByParser(ToParser(json));
  }
}

double ShortestDouble(float number) {
  char digits[32];
  double widened = number;
  // Widening 0.1f directly gives 0.10000000149011612. Writing its shortest digits, "0.1", and
  // reading them back as a double gives 0.1.
  std::from_chars(digits, std::to_chars(digits, std::end(digits), number).ptr, widened);
  return widened;
}

}  // namespace

Json::Json() = default;
Json::Json(double number) : value(number) {}
Json::Json(float number) : value(ShortestDouble(number)) {}
// Without this overload a literal would fit both `string_view` and `string`, and the call would be
// ambiguous.
Json::Json(const char* text) : value(std::string(text)) {}
Json::Json(std::string_view text) : value(std::string(text)) {}
Json::Json(std::string text) : value(std::move(text)) {}
Json::Json(Items items) : value(std::move(items)) {}
Json::Json(Members members) : value(std::move(members)) {}
Json::Json(const Json& other) = default;
Json::Json(Json&& other) noexcept = default;
Json::~Json() = default;

// The argument is complete before the old value goes, so a value can be assigned from one of its
// own members.
Json& Json::operator=(Json other) noexcept {
  value = std::move(other.value);
  return *this;
}

Json Json::Object(std::initializer_list<Member> members) {
  return Members(members);
}

Json Json::Array(std::initializer_list<Json> items) {
  return Items(items);
}

Json Json::Parse(std::string_view text) {
  Builder builder(text);
  // Strict mode refuses anything but comments and white space after the value. The returned flag
  // is not needed, as `parse_error` throws.
  Parser::sax_parse(text, &builder, Parser::input_format_t::json, /*strict=*/true, /*ignore_comments=*/true);
  return std::move(builder.Result);
}

std::optional<Json> Json::TryParse(std::string_view text) {
  try {
    return Parse(text);
  } catch (const JsonError&) {
    return std::nullopt;
  }
}

std::string Json::Dump(int indent) const {
  if (indent >= 0) return DumpByParser(ToParser(*this), indent);
  std::string text;
  AppendCompact(*this, text);
  return text;
}

template <class T>
const T& Json::Expect(std::string_view kind) const {
  // Indexed by the variant's alternatives, so both lists must keep the same order; the two numbers
  // are its integer and its double.
  constexpr std::string_view KINDS[] = {"null",   "a boolean", "a number", "a number",
                                        "a text", "a list",    "an object"};
  if (const T* held = std::get_if<T>(&value)) return *held;
  throw JsonError(fmt::format("expected {}, found {}", kind, KINDS[value.index()]));
}

bool Json::AsBool() const {
  return Expect<bool>("true or false");
}

int Json::AsInt() const {
  const auto number = AsInt64();
  if (!std::in_range<int>(number)) throw JsonError("the number is out of range");
  return static_cast<int>(number);
}

std::int64_t Json::AsInt64() const {
  if (IsInteger()) return std::get<std::int64_t>(value);
  const double number = Expect<double>("a whole number");
  // This also refuses NaN, which is unequal to itself. Infinity equals its own truncation and is
  // caught by the range check, without which the cast would be undefined.
  if (number != std::trunc(number)) throw JsonError("expected a whole number, found a fraction");
  if (std::abs(number) >= 0x1p63) throw JsonError("the number is out of range");
  return static_cast<std::int64_t>(number);
}

float Json::AsFloat() const {
  const auto number = static_cast<float>(AsDouble());
  if (!std::isfinite(number)) throw JsonError("the number is out of range");
  return number;
}

double Json::AsDouble() const {
  return IsInteger() ? static_cast<double>(AsInt64()) : Expect<double>("a number");
}

const std::string& Json::AsString() const {
  return Expect<std::string>("a text");
}

const Json::Items& Json::AsArray() const {
  return Expect<Items>("a list");
}

Json::Items& Json::AsArray() {
  return const_cast<Items&>(std::as_const(*this).AsArray());
}

const Json::Members& Json::AsObject() const {
  return Expect<Members>("an object");
}

Json::Members& Json::AsObject() {
  return const_cast<Members&>(std::as_const(*this).AsObject());
}

const Json* Json::Find(std::string_view key) const {
  if (!IsObject()) return nullptr;
  const auto found = std::ranges::find(AsObject(), key, &Member::first);
  return found == AsObject().end() ? nullptr : &found->second;
}

Json* Json::Find(std::string_view key) {
  return const_cast<Json*>(std::as_const(*this).Find(key));
}

const Json& Json::operator[](std::string_view key) const {
  // One shared null answers for what is absent. Looking up a key in it gives the same null again,
  // so `json["a"]["b"]` works even without an "a".
  static const Json absent;
  const Json* member = Find(key);
  return member ? *member : absent;
}

const Json& Json::At(std::string_view key) const {
  if (const Json* member = Find(key)) return *member;
  throw JsonError(fmt::format("{}: is missing", key));
}

const Json& Json::At(std::size_t index) const {
  if (index >= AsArray().size()) throw JsonError(fmt::format("[{}]: is missing", index));
  return AsArray()[index];
}

std::size_t Json::Size() const {
  return IsArray() ? AsArray().size() : IsObject() ? AsObject().size() : 0;
}

Json& Json::Set(std::string_view key, Json member) {
  if (IsNull()) value = Members();
  if (Json* existing = Find(key)) return *existing = std::move(member);
  // For a value that is neither null nor an object, `Find` gave null and `AsObject` throws here.
  return AsObject().emplace_back(std::string(key), std::move(member)).second;
}

bool Json::Erase(std::string_view key) {
  return IsObject() && std::erase_if(AsObject(), [key](const Member& member) { return member.first == key; });
}

Json& Json::Push(Json item) {
  if (IsNull()) value = Items();
  return AsArray().emplace_back(std::move(item));
}

bool Json::operator==(const Json& other) const {
  if (IsNumber() && other.IsNumber() && IsInteger() != other.IsInteger())
    return AsDouble() == other.AsDouble();
  if (!IsObject() || !other.IsObject()) return value == other.value;
  // With keys that do not repeat, equal sizes make it enough to look up one side's members in the
  // other.
  return Size() == other.Size() && std::ranges::all_of(AsObject(), [&other](const Member& member) {
           const Json* counterpart = other.Find(member.first);
           return counterpart && *counterpart == member.second;
         });
}

}  // namespace tarvo
