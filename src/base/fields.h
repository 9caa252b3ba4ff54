#pragma once

// Field tables. A class lists its fields once, in `void Describe(Fields&)`; reading and writing JSON, loading
// and cloning templates and animating by name all walk that list.
//
//   struct Rank {
//     std::string Id;
//     int Points = 0;
//     void Describe(Fields& fields) {
//       fields.Required("Id", Id);
//       fields.Optional("Points", Points);
//     }
//   };
//   const auto ranks = FromJson<std::vector<Rank>>(json);

#include <array>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "base/enum_names.h"
#include "base/json.h"

namespace tarvo {

class Fields;

/// Base of the classes whose table is reached without knowing their type. A plain record needs no base.
class Described {
 public:
  virtual ~Described() = default;
  virtual void Describe(Fields& /*fields*/) {}
};

template <class T>
concept Record = requires(T& record, Fields& fields) {
  record.Describe(fields);
};

/// A value that does not fit its field. The message starts with the path to it: "Ranks[2].Id: is missing".
class FieldError : public JsonError {
 public:
  FieldError(std::string path, std::string reason);

  /// `cause` as seen from one step further out; a step is a field name or "[index]".
  static FieldError Within(std::string_view step, const JsonError& cause);

 private:
  std::string path;
  std::string reason;
};

/// What a read needs beyond the JSON. Template loading derives from it to resolve references and assets.
struct ReadContext {
  virtual ~ReadContext() = default;

  /// Whether a member that no field claims is an error.
  bool Strict = false;
};

/// What a copy needs beyond the two values. Cloning derives from it to redirect references.
struct CopyContext {
  virtual ~CopyContext() = default;
};

/// How a type is stored. Specialise it with
///   static void Read(T&, const Json&, ReadContext&);     throws JsonError
///   static Json Write(const T&);                         if it is ever written
///   static void Copy(T& to, const T& from, CopyContext&);  if assignment will not do
template <class T>
struct FieldTraits;

template <class T>
void ReadValue(T& value, const Json& json, ReadContext& context) {
  FieldTraits<T>::Read(value, json, context);
}

template <class T>
Json ToJson(const T& value) {
  if constexpr (requires { FieldTraits<T>::Write(value); }) {
    return FieldTraits<T>::Write(value);
  } else {
    return {};
  }
}

template <class T>
void CopyValue(T& to, const T& from, CopyContext& context) {
  if constexpr (requires { FieldTraits<T>::Copy(to, from, context); }) {
    FieldTraits<T>::Copy(to, from, context);
  } else {
    to = from;
  }
}

/// Reads a whole value. Unknown members are ignored unless `strict`; absent optional ones keep their default.
template <class T>
T FromJson(const Json& json, bool strict = false) {
  T value{};
  ReadContext context;
  context.Strict = strict;
  ReadValue(value, json, context);
  return value;
}

/// The operations on one C++ type, with the type erased.
struct FieldType {
  const std::type_info& Id;
  void (*Read)(void* value, const Json& json, ReadContext& context);
  Json (*Write)(const void* value);
  void (*Copy)(void* to, const void* from, CopyContext& context);
  /// Lists the fields of a nested record; null for any other type.
  void (*Describe)(void* value, Fields& fields);
};

namespace detail {

template <class T>
constexpr auto DescriberOf() -> void (*)(void*, Fields&) {
  if constexpr (Record<T>)
    return [](void* value, Fields& fields) { static_cast<T*>(value)->Describe(fields); };
  return nullptr;
}

template <class T>
struct ErasedField {
  static void Read(void* value, const Json& json, ReadContext& context) {
    ReadValue(*static_cast<T*>(value), json, context);
  }
  static Json Write(const void* value) { return ToJson(*static_cast<const T*>(value)); }
  static void Copy(void* to, const void* from, CopyContext& context) {
    CopyValue(*static_cast<T*>(to), *static_cast<const T*>(from), context);
  }
  static constexpr FieldType TYPE{typeid(T), Read, Write, Copy, DescriberOf<T>()};
};

}  // namespace detail

/// One field of one object.
struct Field {
  std::string_view Name;
  void* Address;
  const FieldType* Type;
  bool IsRequired;

  /// The value, or null when it is of another type.
  template <class T>
  T* As() const {
    return Type->Id == typeid(T) ? static_cast<T*>(Address) : nullptr;
  }
};

/// A method that authored data may call by name, with no argument or with one given as JSON.
struct FieldHandler {
  std::string_view Name;
  std::function<void(Described& owner, const Json& argument)> Call;
};

/// The table of one object, valid while that object stays where it is. Names must be string literals.
class Fields {
 public:
  template <Record T>
  static Fields Of(T& record) {
    Fields fields;
    record.Describe(fields);
    return fields;
  }

  /// A field that must be present and not null.
  template <class T>
  void Required(std::string_view name, T& value) {
    Add({name, &value, &detail::ErasedField<T>::TYPE, true});
  }

  /// A field that keeps its value when absent or null.
  template <class T>
  void Optional(std::string_view name, T& value) {
    Add({name, &value, &detail::ErasedField<T>::TYPE, false});
  }

  template <class Owner, class Result>
  void Handler(std::string_view name, Result (Owner::*method)()) {
    Add({name, [method](Described& owner, const Json&) { (static_cast<Owner&>(owner).*method)(); }});
  }

  template <class Owner, class Result, class Argument>
  void Handler(std::string_view name, Result (Owner::*method)(Argument)) {
    Add({name, [method](Described& owner, const Json& argument) {
           (static_cast<Owner&>(owner).*method)(FromJson<std::remove_cvref_t<Argument>>(argument));
         }});
  }

  const std::vector<Field>& All() const { return fields; }
  const Field* Find(std::string_view name) const;
  const FieldHandler* FindHandler(std::string_view name) const;

  void Read(const Json& object, ReadContext& context) const;
  Json Write() const;
  /// `source` must be the table of an object of the same class.
  void CopyFrom(const Fields& source, CopyContext& context) const;

 private:
  void Add(const Field& field);
  void Add(FieldHandler handler);

  std::vector<Field> fields;
  std::vector<FieldHandler> handlers;
};

namespace detail {

/// Calls `read` for each item or member, and adds its place to the path of an error.
void ReadItems(const Json& array, const std::function<void(const Json&)>& read);
void ReadMembers(const Json& object, const std::function<void(const std::string&, const Json&)>& read);
std::int64_t ReadInteger(const Json& json, std::int64_t min, std::uint64_t max);
int ReadEnum(const Json& json, std::span<const EnumEntry> entries);

template <class Range>
Json WriteItems(const Range& range) {
  Json array = Json::Array();
  for (const auto& item : range) {
    array.Push(ToJson<typename Range::value_type>(item));
  }
  return array;
}

/// Traits of a type that `Json` holds directly.
template <class T, auto Accessor>
struct ScalarTraits {
  static void Read(T& value, const Json& json, ReadContext&) { value = (json.*Accessor)(); }
  static Json Write(const T& value) { return value; }
};

}  // namespace detail

template <>
struct FieldTraits<bool> : detail::ScalarTraits<bool, &Json::AsBool> {};
template <>
struct FieldTraits<float> : detail::ScalarTraits<float, &Json::AsFloat> {};
template <>
struct FieldTraits<double> : detail::ScalarTraits<double, &Json::AsDouble> {};
template <>
struct FieldTraits<std::string> : detail::ScalarTraits<std::string, &Json::AsString> {};

template <>
struct FieldTraits<Json> {
  static void Read(Json& value, const Json& json, ReadContext&) { value = json; }
  static Json Write(const Json& value) { return value; }
};

template <std::integral T>
struct FieldTraits<T> {
  static void Read(T& value, const Json& json, ReadContext&) {
    using Limits = std::numeric_limits<T>;
    value = static_cast<T>(detail::ReadInteger(json, Limits::min(), Limits::max()));
  }
  static Json Write(T value) { return value; }
};

/// Read by name or by number, and written by name where the value has one.
template <class T>
requires std::is_enum_v<T>
struct FieldTraits<T> {
  static void Read(T& value, const Json& json, ReadContext&) {
    value = static_cast<T>(detail::ReadEnum(json, EnumEntries<T>()));
  }
  static Json Write(T value) {
    const auto name = EnumName(value);
    return name.empty() ? Json(static_cast<int>(value)) : Json(name);
  }
};

template <Record T>
struct FieldTraits<T> {
  static void Read(T& record, const Json& json, ReadContext& context) {
    Fields::Of(record).Read(json, context);
  }
  // `Describe` only takes addresses, so listing the fields of a constant record changes nothing.
  static Json Write(const T& record) { return Fields::Of(const_cast<T&>(record)).Write(); }
  static void Copy(T& to, const T& from, CopyContext& context) {
    Fields::Of(to).CopyFrom(Fields::Of(const_cast<T&>(from)), context);
  }
};

template <class T>
struct FieldTraits<std::optional<T>> {
  static void Read(std::optional<T>& value, const Json& json, ReadContext& context) {
    value.reset();
    if (!json.IsNull()) ReadValue(value.emplace(), json, context);
  }
  static Json Write(const std::optional<T>& value) { return value ? ToJson(*value) : Json(); }
  static void Copy(std::optional<T>& to, const std::optional<T>& from, CopyContext& context) {
    to.reset();
    if (from) CopyValue(to.emplace(), *from, context);
  }
};

/// A record that is shared by identity: a read makes a new one, a copy shares it.
template <Record T>
struct FieldTraits<std::shared_ptr<T>> {
  static void Read(std::shared_ptr<T>& value, const Json& json, ReadContext& context) {
    value = json.IsNull() ? nullptr : std::make_shared<T>();
    if (value) ReadValue(*value, json, context);
  }
  static Json Write(const std::shared_ptr<T>& value) { return value ? ToJson(*value) : Json(); }
};

template <class T>
struct FieldTraits<std::vector<T>> {
  static void Read(std::vector<T>& items, const Json& json, ReadContext& context) {
    items.clear();
    items.reserve(json.Size());  // Items stay where they were read: a context may remember their addresses.
    detail::ReadItems(json, [&](const Json& item) {
      if constexpr (std::same_as<T, bool>) {
        items.push_back(item.AsBool());
      } else {
        ReadValue(items.emplace_back(), item, context);
      }
    });
  }
  static Json Write(const std::vector<T>& items) { return detail::WriteItems(items); }
  static void Copy(std::vector<T>& to, const std::vector<T>& from,
                   CopyContext& context) requires(!std::is_arithmetic_v<T>) {
    to.resize(from.size());
    for (std::size_t i = 0; i < from.size(); ++i) {
      CopyValue(to[i], from[i], context);
    }
  }
};

template <class T, std::size_t Size>
struct FieldTraits<std::array<T, Size>> {
  static void Read(std::array<T, Size>& items, const Json& json, ReadContext& context) {
    if (json.AsArray().size() != Size) throw JsonError("expected " + std::to_string(Size) + " items");
    auto next = items.begin();
    detail::ReadItems(json, [&](const Json& item) { ReadValue(*next++, item, context); });
  }
  static Json Write(const std::array<T, Size>& items) { return detail::WriteItems(items); }
  static void Copy(std::array<T, Size>& to, const std::array<T, Size>& from, CopyContext& context) {
    for (std::size_t i = 0; i < Size; ++i) {
      CopyValue(to[i], from[i], context);
    }
  }
};

template <class T, class Less>
struct FieldTraits<std::set<T, Less>> {
  static void Read(std::set<T, Less>& items, const Json& json, ReadContext& context) {
    std::vector<T> list;
    ReadValue(list, json, context);
    items = {list.begin(), list.end()};
  }
  static Json Write(const std::set<T, Less>& items) { return detail::WriteItems(items); }
};

/// An object. Keys are strings, enum names or whole numbers.
template <class Key, class T, class Less>
struct FieldTraits<std::map<Key, T, Less>> {
  using Map = std::map<Key, T, Less>;

  static void Read(Map& map, const Json& json, ReadContext& context) {
    map.clear();
    detail::ReadMembers(json, [&](const std::string& key, const Json& member) {
      ReadValue(map[FromJson<Key>(std::integral<Key> ? Json::Parse(key) : Json(key))], member, context);
    });
  }
  static Json Write(const Map& map) {
    Json::Members members;
    for (const auto& [key, value] : map) {
      const Json name = ToJson(key);
      members.emplace_back(name.IsString() ? name.AsString() : name.Dump(), ToJson(value));
    }
    return members;
  }
  static void Copy(Map& to, const Map& from, CopyContext& context) {
    to.clear();
    for (const auto& [key, value] : from) {
      CopyValue(to[key], value, context);
    }
  }
};

}  // namespace tarvo
