#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/fields.h"
#include "engine/scene/component.h"
#include "engine/scene/event.h"

namespace tarvo {

/// A call that a template wires to a component's handler:
///     "Class.Handler"      the nearest component of that class, at or above the node or else anywhere
///     { "call": "Class.Handler", "on": "@Node", "with": 3 }      on that node, with a fixed argument
struct AuthoredListener {
  Handle<Component> Target;
  std::string HandlerName;
  std::optional<Json> Argument;
  bool Enabled = true;

  /// `argument` is what the handler gets when the template gives none.
  void Call(const Json& argument) const;
};

template <>
struct FieldTraits<AuthoredListener> {
  static void Read(AuthoredListener& listener, const Json& json, ReadContext& context);
  static void Copy(AuthoredListener& to, const AuthoredListener& from, CopyContext& context);
};

/// An `Event` that is also a field: its template gives it one listener or a list. These run before the
/// run-time subscribers, are cloned with their node, and are not touched by `Clear` or `Unsubscribe`.
template <class... Args>
class AuthoredEvent : private Event<Args...> {
  static_assert(sizeof...(Args) <= 1, "A handler takes at most one argument");

 public:
  using Event<Args...>::Subscribe;
  using Event<Args...>::Unsubscribe;
  using Event<Args...>::Clear;
  using Event<Args...>::HasSubscribers;

  int AuthoredCount() const { return static_cast<int>(authored.size()); }
  const AuthoredListener& Authored(int index) const { return authored.at(index); }
  void SetAuthoredEnabled(int index, bool enabled) { authored.at(index).Enabled = enabled; }

  void Raise(Args... args) const {
    for (const AuthoredListener& listener : std::vector(authored)) {
      listener.Call(Json(ToJson(args)...));
    }
    Event<Args...>::Raise(args...);
  }
  void operator()(Args... args) const { Raise(args...); }

 private:
  friend struct FieldTraits<AuthoredEvent>;
  std::vector<AuthoredListener> authored;
};

template <class... Args>
struct FieldTraits<AuthoredEvent<Args...>> {
  static void Read(AuthoredEvent<Args...>& event, const Json& json, ReadContext& context) {
    if (json.IsArray()) return ReadValue(event.authored, json, context);
    event.authored.resize(1);
    ReadValue(event.authored.front(), json, context);
  }
  static void Copy(AuthoredEvent<Args...>& to, const AuthoredEvent<Args...>& from, CopyContext& context) {
    CopyValue(to.authored, from.authored, context);
  }
};

}  // namespace tarvo
