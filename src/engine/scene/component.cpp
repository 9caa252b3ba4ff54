/*
 * Moves components through their hooks and keeps the registry that finds component classes by name
 * or by type. `Refresh` compares what the flags and the node ask for with `isRunning` and runs the
 * hook that closes the gap; `RunDestroyHook` marks the component as dying and disables it by the
 * same path. Hooks and handlers go through `RunGuarded`, which turns an exception into a log line.
 * A component taken off its node is parked in the scene, not deleted on the spot.
 */
#include "engine/scene/component.h"

#include <algorithm>
#include <map>
#include <typeindex>
#include <unordered_map>

#include "base/log.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene.h"
#include "engine/time/routine_scheduler.h"

namespace tarvo {
namespace {

// `ByName` points into `ById`, which works because an unordered_map does not move its elements,
// even when it rehashes.
struct Registered {
  std::unordered_map<std::type_index, ComponentRegistry::Type> ById;
  std::map<std::string, const ComponentRegistry::Type*, std::less<>> ByName;
  std::map<std::string, std::string> StandIns;
};

// Built on first use, so registration objects in other .cpp files may run before this file's own
// statics.
Registered& Registry() {
  static Registered registered;
  return registered;
}

Routine CallLater(float seconds, std::function<void()> action) {
  co_await Seconds(seconds);
  action();
}

}  // namespace

void ComponentRegistry::Register(const std::type_info& id, Type type, std::string_view shorthand) {
  // Registering a class twice keeps its first entry, whose name is then taken, so the check below
  // throws.
  const Type& stored = Registry().ById.emplace(id, std::move(type)).first->second;
  if (!Registry().ByName.emplace(stored.Name, &stored).second) {
    throw std::logic_error(fmt::format("two components are registered as '{}'", stored.Name));
  }
  if (!shorthand.empty()) Registry().ByName.emplace(shorthand, &stored);
}

const ComponentRegistry::Type* ComponentRegistry::Find(std::string_view name) {
  const auto found = Registry().ByName.find(name);
  return found == Registry().ByName.end() ? nullptr : found->second;
}

const ComponentRegistry::Type* ComponentRegistry::Find(const std::type_info& id) {
  const auto found = Registry().ById.find(id);
  return found == Registry().ById.end() ? nullptr : &found->second;
}

void ComponentRegistry::RegisterStandIn(std::string name, std::string subclassName) {
  Registry().StandIns[std::move(name)] = std::move(subclassName);
}

std::string ComponentRegistry::StandInFor(const std::string& name) {
  const auto found = Registry().StandIns.find(name);
  return found == Registry().StandIns.end() ? name : found->second;
}

Component::~Component() = default;

std::string_view Component::TypeName() const {
  const ComponentRegistry::Type* type = ComponentRegistry::Find(typeid(*this));
  return type ? std::string_view(type->Name) : std::string_view();
}

std::string Component::Identify() const {
  return fmt::format("{} on '{}'", TypeName().empty() ? "A component" : TypeName(), node->Path());
}

void Component::SetEnabled(bool value) {
  enabled = value;
  if (node) Refresh();
}

void Component::Refresh() {
  if (!isCreated && !isDying && node->activeInHierarchy) {
    isCreated = true;
    isCreating = true;
    RunHook(&Component::OnCreate);
    isCreating = false;
  }
  // Worked out after `OnCreate`, so a component that disables itself there gets no `OnEnable`; the
  // nested `Refresh` stops at `isCreating`.
  const bool shouldRun = enabled && !isDying && node->activeInHierarchy;
  if (isCreating || shouldRun == isRunning) return;
  // Set before the hook, so that a `SetEnabled` inside it compares against the new state.
  isRunning = shouldRun;
  if (isRunning) {
    Scene::Current().Enlist(*this);
    RunHook(&Component::OnEnable);
  } else {
    Scene::Current().Delist(*this);
    RunHook(&Component::OnDisable);
  }
}

void Component::RunDestroyHook() {
  if (isDying) return;
  isDying = true;
  StopAllRoutines();
  // With `isDying` set this can only disable, so `OnDisable` comes before `OnDestroy`.
  Refresh();
  if (isCreated) RunHook(&Component::OnDestroy);
}

void Component::RemoveFromNode() {
  Scene::Current().doomedComponents.emplace_back(this);
}

void Component::RemoveFromNodeNow() {
  if (isDying) return;
  RunDestroyHook();
  // Handles still work in the hooks above and read as empty from here on. The object itself moves
  // to the scene, since one of its own methods may still be running.
  EndLifetime();
  const auto place = std::ranges::find(node->components, this, &std::unique_ptr<Component>::get);
  Scene::Current().deadComponents.push_back(std::move(*place));
  node->components.erase(place);
}

void Component::RunHook(void (Component::*hook)()) {
  // Capturing the parameter's address works because `RunGuarded` makes the call before this method
  // returns.
  RunGuarded([this, hook = &hook] { (this->**hook)(); });
}

void Component::RunGuarded(const std::function<void()>& call) {
  try {
    call();
  } catch (const std::exception& error) {
    Log::Error("{} failed: {}", Identify(), error.what());
  }
}

RoutineHandle Component::StartRoutine(Routine routine, std::string name) {
  if (isDying || !node->activeInHierarchy) {
    Log::Warning("{} cannot start a routine while it is inactive", Identify());
    return {};
  }
  return Engine::Service<RoutineScheduler>().Start(std::move(routine), *this, std::move(name));
}

void Component::Adopt(RoutineHandle routine) {
  // Finished routines are dropped first, so the list does not grow with each start.
  std::erase_if(routines, [](const RoutineHandle& other) { return !other.IsRunning(); });
  routines.push_back(std::move(routine));
}

RoutineHandle Component::CallAfter(float seconds, std::function<void()> action) {
  return StartRoutine(CallLater(seconds, std::move(action)));
}

void Component::StopRoutines(std::string_view name) {
  for (const RoutineHandle& routine : std::vector(routines)) {
    if (routine.Name() == name) routine.Stop();
  }
}

void Component::StopAllRoutines() {
  for (const RoutineHandle& routine : std::exchange(routines, {})) {
    routine.Stop();
  }
}

bool Component::CallHandler(std::string_view name, const Json& argument) {
  const Fields fields = Fields::Of(*this);
  const FieldHandler* handler = fields.FindHandler(name);
  if (handler) RunGuarded([&] { handler->Call(*this, argument); });
  // True means that the handler exists, even if its call threw and was logged.
  return handler != nullptr;
}

}  // namespace tarvo
