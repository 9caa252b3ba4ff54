#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/event.h"
#include "engine/scene/node.h"

namespace tarvo {

/// The progress of `Scene::LoadAsync`. A routine can wait for `IsDone`.
struct SceneLoad {
  bool IsDone = false;
  std::string Error;  ///< Empty on success. After a failure the old scene is still there.
};

/// Owns the root nodes and runs the components' hooks. There is one for each `Engine`, reached through the
/// static operations. A scene is the template NAME in the loaded package NAME, or else the built-in
/// "scenes/NAME" or "NAME"; its root is named NAME.
class Scene {
 public:
  Scene();
  ~Scene();

  static const std::string& ActiveName();
  /// Destroys every root that is not kept across scenes and instantiates the named scene.
  /// Throws `TemplateError`, and then changes nothing.
  static Node& Load(std::string_view name);
  /// The same at the start of the next frame; a failure is logged and reported in the result.
  static std::shared_ptr<const SceneLoad> LoadAsync(std::string name);
  static Event<const std::string&>& OnLoaded();

  static std::vector<Node*> Roots();
  /// The first node with that name, or at that path below a node named like the path's first part.
  static Node* Find(std::string_view nameOrPath, Search search = Search::ActiveOnly);
  static std::vector<Node*> FindAllWithTag(std::string_view tag, Search search = Search::ActiveOnly);
  /// Visits every node, depth first. The visitor must not change the hierarchy.
  static void Visit(const std::function<void(Node&)>& visitor, Search search = Search::ActiveOnly);

  template <class T>
  static T* FindComponent(Search search = Search::ActiveOnly) {
    T* found = nullptr;
    Visit([&found](Node& node) { found = found ? found : node.Get<T>(); }, search);
    return found;
  }

  template <class T>
  static std::vector<T*> FindComponents(Search search = Search::ActiveOnly) {
    std::vector<T*> found;
    Visit([&found](Node& node) { node.Collect(found); }, search);
    return found;
  }

 private:
  friend class Component;
  friend class Engine;
  friend class Node;
  friend class Templates;

  struct TimedDestruction {
    Handle<Node> Target;
    double Due;
  };

  static Scene& Current();
  void Enlist(Component& component);
  void Delist(Component& component);
  void RunStartHooks();
  void RunHookOfStarted(void (Component::*hook)());
  void Update();
  void LateUpdate();
  void NotifyPause(bool paused);
  void NotifyQuit();
  void RunDestruction();
  void DestroyAll();

  std::string activeName;
  Event<const std::string&> onLoaded;
  std::vector<std::unique_ptr<Node>> roots;
  std::vector<Component*> running;  // In the order they were enabled; null where one has left.
  std::vector<Handle<Component>> awaitingStart;
  std::vector<Handle<Node>> doomedNodes;
  std::vector<Handle<Component>> doomedComponents;
  std::vector<TimedDestruction> timedDestructions;
  // The dead keep their memory until the frame ends, because their own code may still be on the stack.
  std::vector<std::unique_ptr<Node>> deadNodes;
  std::vector<std::unique_ptr<Component>> deadComponents;
};

}  // namespace tarvo
