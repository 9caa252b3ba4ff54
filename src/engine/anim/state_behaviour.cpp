/*
 * Keeps one table from name to factory, created on first use so that static registrations in other
 * files can fill it before main; a repeated name replaces the earlier factory.
 */
#include "engine/anim/state_behaviour.h"

#include <map>

namespace tarvo {
namespace {

auto& Factories() {
  static std::map<std::string, StateBehaviour::Factory, std::less<>> factories;
  return factories;
}

}  // namespace

void StateBehaviour::Register(std::string name, Factory factory) {
  Factories()[std::move(name)] = factory;
}

StateBehaviour::Factory StateBehaviour::Find(std::string_view name) {
  const auto found = Factories().find(name);
  return found == Factories().end() ? nullptr : found->second;
}

}  // namespace tarvo
