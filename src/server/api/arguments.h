#pragma once

#include "base/fields.h"

namespace tarvo {

/// The members of a request's JSON object. A missing, mistyped or out-of-range one throws a `JsonError` that
/// names it.
class Arguments {
 public:
  explicit Arguments(const Json& object) : object(object) {}

  const Json& All() const { return object; }
  bool Has(std::string_view name) const { return !object[name].IsNull(); }

  template <class T>
  T Get(std::string_view name) const {
    if (!Has(name)) throw FieldError(std::string(name), "is missing");
    try {
      return FromJson<T>(object[name]);
    } catch (const JsonError& error) {
      throw FieldError::Within(name, error);
    }
  }

  template <class T>
  T Get(std::string_view name, T fallback) const {
    return Has(name) ? Get<T>(name) : fallback;
  }

  std::string Text(std::string_view name) const { return Get<std::string>(name); }

  /// A number from `min` to `max`, both included.
  template <class T>
  T Between(std::string_view name, T min, T max) const {
    const T value = Get<T>(name);
    if (value < min || value > max) throw FieldError(std::string(name), "is out of range");
    return value;
  }

 private:
  const Json& object;
};

}  // namespace tarvo
