// The two bases of the game's managers. Each engine has its own instances. Main thread only.
//
// `instance()` gives a handle: test it where the manager may be absent, and otherwise just follow it.
// A subclass that overrides `OnCreate` calls the base's.
#pragma once

#include "engine/scene/behaviour.h"
#include "engine/scene/engine.h"

namespace tarvo {

namespace detail {

template <class T>
struct SingletonSlot {
  Handle<T> Instance;
};

Component* FindSingleton(bool (*matches)(Component&));
/// A root node named after the class.
Node& CreateSingletonNode(const std::type_info& type);

}  // namespace detail

/// A manager that is placed in the boot scene, survives scene loads and is only ever looked up.
template <class T>
class Singleton : public Component {
 public:
  /// Empty when no scene holds a `T`.
  static Handle<T> instance() {
    if (!Stored()) {
      const auto matches = [](Component& component) { return dynamic_cast<T*>(&component) != nullptr; };
      Stored() = static_cast<T*>(detail::FindSingleton(matches));
    }
    return Stored();
  }

 protected:
  static Handle<T>& Stored() { return Engine::Service<detail::SingletonSlot<T>>().Instance; }

  void OnCreate() override { GetNode().KeepAcrossScenes(); }
};

/// A manager that is created on first use, unless a scene already holds one.
template <class T>
class LazySingleton : public Singleton<T> {
 public:
  /// Empty only while the game quits, when nothing is created any more.
  static Handle<T> instance() {
    if (!Engine::IsQuitting() && !Singleton<T>::instance()) {
      T& created = detail::CreateSingletonNode(typeid(T)).template Add<T>();
      Singleton<T>::Stored() = &created;
    }
    return Singleton<T>::Stored();
  }

  /// Whether it has been found or created; this does neither.
  static bool exists() { return Singleton<T>::Stored() != nullptr; }
};

}  // namespace tarvo
