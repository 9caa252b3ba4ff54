// References that read as empty once their target is gone. Main thread only.
#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <typeinfo>
#include <utility>

namespace tarvo {

/// Tells whether a `Tracked` object still lives. A default one belongs to no object.
class Lifetime {
 public:
  Lifetime() = default;
  bool IsAlive() const { return alive && *alive; }
  bool operator==(const Lifetime&) const = default;

 private:
  friend class Tracked;
  std::shared_ptr<bool> alive;
};

/// Base of whatever can be the target of a `Handle` or own a subscription: nodes, components, and any plain
/// class that wants to. A copy is a new object with a life of its own.
class Tracked {
 public:
  Tracked() { lifetime.alive = std::make_shared<bool>(true); }
  Tracked(const Tracked&) : Tracked() {}
  Tracked& operator=(const Tracked&) { return *this; }
  const Lifetime& GetLifetime() const { return lifetime; }

 protected:
  ~Tracked() { EndLifetime(); }
  void EndLifetime() { *lifetime.alive = false; }

 private:
  Lifetime lifetime;
};

[[noreturn]] void ThrowEmptyHandle();

/// A pointer that becomes null when its target is destroyed. It converts to and from `T*`, and `T` may be
/// only forward-declared where the handle is a member. Following an empty handle throws, which ends the
/// running hook or routine with an error in the log.
template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  template <class U>
  requires std::convertible_to<U*, T*> Handle(U* object)
      : target(object), lifetime(object ? object->GetLifetime() : Lifetime()) {}
  template <class U>
  requires std::derived_from<U, Tracked> && std::convertible_to<U*, T*> Handle(U& object) : Handle(&object) {}
  template <class U>
  requires(!std::same_as<U, T> && std::convertible_to<U*, T*>) Handle(const Handle<U>& other)
      : Handle(other.Get()) {}

  T* Get() const { return lifetime.IsAlive() ? target : nullptr; }
  operator T*() const { return Get(); }
  T* operator->() const { return &**this; }
  T& operator*() const {
    if (!lifetime.IsAlive()) ThrowEmptyHandle();
    return *target;
  }

  /// The target as a `U`, or null.
  template <class U>
  U* As() const {
    return dynamic_cast<U*>(Get());
  }

 private:
  T* target = nullptr;
  Lifetime lifetime;
};

/// Wraps a lambda, or a method of `owner`, so that it does nothing once `owner` is gone. Every callback that
/// comes later and touches a component goes through this.
template <class Owner, class Function>
auto WhileAlive(Owner* owner, Function function) {
  return [ owner, lifetime = owner->GetLifetime(), function = std::move(function) ]<class... Args>(
      Args && ... args) requires std::invocable<const Function&, Args...> ||
      std::invocable<const Function&, Owner*, Args...> {
    if (!lifetime.IsAlive()) return;
    if constexpr (std::invocable<const Function&, Args...>) {
      (void)owner;
      std::invoke(function, std::forward<Args>(args)...);
    } else {
      std::invoke(function, owner, std::forward<Args>(args)...);
    }
  };
}

}  // namespace tarvo
