/*
 * Does the part of the singleton lookup that does not depend on the manager's class: it searches
 * the scene for a matching component and creates the node for a new one.
 */
#include "game/shell/singleton.h"

#include <cxxabi.h>

#include <cstdlib>

#include "engine/scene/scene.h"

namespace tarvo::detail {

Component* FindSingleton(bool (*matches)(Component&)) {
  Component* found = nullptr;
  Scene::Visit([&](Node& node) {
    for (const auto& component : node.Components()) {
      if (!found && matches(*component)) found = component.get();
    }
  });
  return found;
}

Node& CreateSingletonNode(const std::type_info& type) {
  const std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, nullptr), std::free);
  const std::string name = demangled ? demangled.get() : type.name();
  // `tarvo::UIManager` becomes `UIManager`. Without a colon `rfind` gives `npos`, which plus 1
  // wraps to 0 and keeps the whole name.
  Node& node = Node::Create(name.substr(name.rfind(':') + 1));
  node.KeepAcrossScenes();
  return node;
}

}  // namespace tarvo::detail
