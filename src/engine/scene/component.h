#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "base/fields.h"
#include "engine/scene/handle.h"
#include "engine/time/routine.h"

namespace tarvo {

class Node;

/// A behaviour or a piece of data on a `Node`, which owns it. A subclass lists its authored fields and
/// handlers in `Describe`, overrides the hooks it needs, and registers itself with `RegisterComponent`.
/// An exception that leaves a hook is logged and ends that call only. Main thread only.
/// Subclasses include "engine/scene/behaviour.h", which brings in all they commonly need.
class Component : public Tracked, public Described {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  ~Component() override;

  /// Not available in the constructor.
  Node& GetNode() const { return *node; }
  /// The name under which the class is registered; empty if it is not.
  std::string_view TypeName() const;

  /// Its class and its node's path, for messages.
  std::string Identify() const;

  template <class T>
  T* Get() const;
  template <class T>
  T* GetInParent() const;
  template <class T>
  T* GetInChildren() const;

  bool IsEnabled() const { return enabled; }
  void SetEnabled(bool value);
  /// Between `OnEnable` and `OnDisable`.
  bool IsActiveAndEnabled() const { return isRunning; }

  /// Takes this component off its node at the end of the frame.
  void RemoveFromNode();
  void RemoveFromNodeNow();

  /// Runs `routine` up to its first wait and then on later frames, until it ends or this component's node
  /// is deactivated or destroyed. On an inactive node it does not start. `name` is for `StopRoutines`.
  RoutineHandle StartRoutine(Routine routine, std::string name = {});
  /// Calls `action` after that much scaled time, on the same terms as a routine.
  RoutineHandle CallAfter(float seconds, std::function<void()> action);
  void StopRoutines(std::string_view name);
  void StopAllRoutines();

  /// Calls a handler listed in `Describe`; false if there is none of that name.
  bool CallHandler(std::string_view name, const Json& argument);

 protected:
  /// Once, when the node is first active, even if the component is disabled. Authored fields are set.
  virtual void OnCreate() {}
  virtual void OnEnable() {}
  /// Once, after the first `OnEnable` and before the first `Update` or `LateUpdate`.
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  /// Only if `OnCreate` ran. Handles to everything that dies with this component still work.
  virtual void OnDestroy() {}
  virtual void OnAppPause(bool /*paused*/) {}
  virtual void OnAppQuit() {}

  // These four also reach components that are disabled, inactive or not yet created.

  /// The component has its node; its authored fields are not read yet. Also runs in templates.
  virtual void OnAttached() {}
  /// The node, or one above it, got another parent. `keptWorld` is false for the nodes below the moved one.
  virtual void OnParentChanged(bool /*keptWorld*/) {}
  /// A child was added, removed or moved among its siblings.
  virtual void OnChildrenChanged() {}
  virtual void OnLocalPositionChanged() {}

 private:
  friend class Node;
  friend class RoutineScheduler;
  friend class Scene;
  friend class Templates;

  /// Runs whichever of the creation, enable and disable hooks are due.
  void Refresh();
  void RunDestroyHook();
  void Adopt(RoutineHandle routine);
  void RunHook(void (Component::*hook)());
  void RunGuarded(const std::function<void()>& call);

  Node* node = nullptr;
  bool enabled = true;
  bool isCreated = false;
  bool isCreating = false;
  bool isRunning = false;
  bool isStarted = false;
  bool isDying = false;
  int updateSlot = -1;
  std::vector<RoutineHandle> routines;
};

/// The component classes that templates can name and that cloning can copy.
class ComponentRegistry {
 public:
  struct Type {
    std::string Name;
    std::unique_ptr<Component> (*Create)();
  };

  static void Register(const std::type_info& id, Type type, std::string_view shorthand);
  /// By name or shorthand; null when unknown.
  static const Type* Find(std::string_view name);
  static const Type* Find(const std::type_info& id);

  static void RegisterStandIn(std::string name, std::string subclassName);
  /// The class that a template gets for that name.
  static std::string StandInFor(const std::string& name);
};

/// Makes every template that names a class get a subclass of it, so that the shared parts need not know the
/// game:
///     const RegisterStandIn ALL_BUTTONS("Button", "ClickingButton");
struct RegisterStandIn {
  RegisterStandIn(std::string name, std::string subclassName) {
    ComponentRegistry::RegisterStandIn(std::move(name), std::move(subclassName));
  }
};

/// One of these stands in the .cpp of each component class:
///     const RegisterComponent<RankBanner> REGISTRATION("RankBanner");
/// A shorthand is a second key for templates, such as "rect".
template <class T>
struct RegisterComponent {
  explicit RegisterComponent(std::string name, std::string_view shorthand = {}) {
    ComponentRegistry::Register(
        typeid(T), {std::move(name), []() -> std::unique_ptr<Component> { return std::make_unique<T>(); }},
        shorthand);
  }
};

}  // namespace tarvo
