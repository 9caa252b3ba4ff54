/*
 * Swaps scenes, searches the node trees and runs the hooks of components. A component enters
 * `running` through Enlist, and its updates begin once RunStartHooks has marked it as started.
 * Destruction is deferred: doomed nodes and components wait in lists that RunDestruction drains,
 * and the dead are freed at its end.
 */
#include "engine/scene/scene.h"

#include "base/log.h"
#include "engine/assets/resources.h"
#include "engine/scene/engine.h"
#include "engine/scene/mailbox.h"
#include "engine/scene/template.h"
#include "engine/time/time.h"

namespace tarvo {
namespace {

// For "town" this tries "town:town", "scenes/town" and "town", and the first that loads wins.
std::shared_ptr<Template> FindSceneTemplate(std::string_view name) {
  for (const std::string& candidate :
       {fmt::format("{0}:{0}", name), fmt::format("scenes/{}", name), std::string(name)}) {
    if (auto source = Resources::Load<Template>(candidate)) return source;
  }
  throw TemplateError(fmt::format("there is no scene '{}'", name));
}

}  // namespace

Scene::Scene() = default;
Scene::~Scene() = default;

Scene& Scene::Current() {
  return Engine::Service<Scene>();
}

const std::string& Scene::ActiveName() {
  return Current().activeName;
}

Event<const std::string&>& Scene::OnLoaded() {
  return Current().onLoaded;
}

Node& Scene::Load(std::string_view name) {
  const std::string sceneName(name);  // The caller's text may belong to something that is about to die.
  // Finding and building the template can both throw TemplateError, so they come before anything
  // is destroyed. `source` keeps the original alive until it has been cloned.
  const auto source = FindSceneTemplate(sceneName);
  const Node& original = source->Root();

  for (Node* root : Roots()) {
    if (!root->keptAcrossScenes && !root->parent) root->DestroyNow();
  }
  // Set before cloning, because Clone runs hooks that may ask for ActiveName().
  Current().activeName = sceneName;
  Node& root = Templates::Clone(original, nullptr, [&](Node& copy) { copy.SetName(sceneName); });
  Current().onLoaded(sceneName);
  return root;
}

std::shared_ptr<const SceneLoad> Scene::LoadAsync(std::string name) {
  auto load = std::make_shared<SceneLoad>();
  Engine::GetMailbox()->Post([load, name = std::move(name)] {
    try {
      Load(name);
    } catch (const std::exception& error) {
      load->Error = error.what();
      Log::Error("Cannot load the scene '{}': {}", name, load->Error);
    }
    // Set last, after success and a caught failure alike, so that whoever sees it true can read
    // Error.
    load->IsDone = true;
  });
  return load;
}

std::vector<Node*> Scene::Roots() {
  std::vector<Node*> list;
  for (const auto& root : Current().roots) {
    list.push_back(root.get());
  }
  return list;
}

void Scene::Visit(const std::function<void(Node&)>& visitor, Search search) {
  for (const auto& root : Current().roots) {
    if (root->IsSearched(search)) root->Visit(visitor, search);
  }
}

Node* Scene::Find(std::string_view nameOrPath, Search search) {
  const std::string_view first = nameOrPath.substr(0, nameOrPath.find('/'));
  // For "door/handle" this is "handle", from offset 5. For "door" the offset is held to 4, since
  // substr throws beyond the end, and the rest is empty.
  const std::string_view rest = nameOrPath.substr(std::min(first.size() + 1, nameOrPath.size()));
  Node* found = nullptr;
  Visit(
      [&](Node& node) {
        if (found || node.name != first) return;
        Node* end = node.Find(rest);
        // The visit has filtered the node where the path begins, but the path may end at an
        // inactive one. The search then goes on to the next namesake.
        if (end && (end->activeInHierarchy || search == Search::IncludeInactive)) found = end;
      },
      search);
  return found;
}

std::vector<Node*> Scene::FindAllWithTag(std::string_view tag, Search search) {
  std::vector<Node*> found;
  Visit(
      [&](Node& node) {
        if (node.tag == tag) found.push_back(&node);
      },
      search);
  return found;
}

void Scene::Enlist(Component& component) {
  component.updateSlot = static_cast<int>(running.size());
  running.push_back(&component);
  if (!component.isStarted) awaitingStart.emplace_back(&component);
}

void Scene::Delist(Component& component) {
  // Leaves a hole instead of erasing, because a hook may disable a component while
  // RunHookOfStarted walks the list by index.
  running[component.updateSlot] = nullptr;
}

void Scene::RunStartHooks() {
  while (!awaitingStart.empty()) {
    // Start hooks may enlist further components. These land in the emptied list, and the outer
    // loop takes them in the same call.
    for (Component* component : std::exchange(awaitingStart, {})) {
      // An entry may have died, been disabled, or be queued twice after being enabled again before
      // its start.
      if (!component || !component->isRunning || component->isStarted) continue;
      component->isStarted = true;
      component->RunHook(&Component::Start);
    }
  }
}

void Scene::RunHookOfStarted(void (Component::*hook)()) {
  // The count is taken once, so components enlisted by a hook wait for the next pass. An index
  // stays valid when the vector grows, unlike an iterator.
  for (std::size_t i = 0, count = running.size(); i < count; ++i) {
    Component* component = running[i];
    if (component && component->isStarted) component->RunHook(hook);
  }
}

void Scene::Update() {
  std::erase(running, nullptr);
  // Delist writes through the slot, so it must follow the compaction: in [A, null, B], B moves
  // from slot 2 to slot 1.
  for (std::size_t i = 0; i < running.size(); ++i) {
    running[i]->updateSlot = static_cast<int>(i);
  }
  RunHookOfStarted(&Component::Update);
}

void Scene::LateUpdate() {
  RunHookOfStarted(&Component::LateUpdate);
}

void Scene::NotifyPause(bool paused) {
  // The hooks run over a collected list and not inside Visit, whose visitor must not change the
  // hierarchy.
  for (Component* component : FindComponents<Component>()) {
    if (!component->isDying) component->RunGuarded([&] { component->OnAppPause(paused); });
  }
}

void Scene::NotifyQuit() {
  for (Component* component : FindComponents<Component>()) {
    if (!component->isDying) component->RunHook(&Component::OnAppQuit);
  }
}

void Scene::RunDestruction() {
  std::erase_if(timedDestructions, [](const TimedDestruction& timed) {
    if (timed.Target && timed.Due > Time::Elapsed()) return false;
    if (timed.Target) timed.Target->Destroy();
    return true;
  });
  // Destroying may doom more nodes or components, so this repeats until both lists stay empty.
  while (!doomedComponents.empty() || !doomedNodes.empty()) {
    for (Component* component : std::exchange(doomedComponents, {})) {
      if (component) component->RemoveFromNodeNow();
    }
    for (Node* node : std::exchange(doomedNodes, {})) {
      if (node) node->DestroyNow();
    }
  }
  // The list is emptied before its old contents are freed, so a destructor that adds to it does
  // not disturb a vector that is being cleared.
  std::exchange(deadComponents, {});
  std::exchange(deadNodes, {});
}

void Scene::DestroyAll() {
  // The youngest first, so that the long-lived managers are still there for the others' hooks.
  while (!roots.empty()) {
    roots.back()->DestroyNow();
  }
  RunDestruction();
}

}  // namespace tarvo
