#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "engine/scene/layers.h"
#include "engine/scene/maths.h"

namespace tarvo {

/// Whether a search also looks at nodes that are switched off.
enum class Search { ActiveOnly, IncludeInactive };

/// What stays the same when a node changes its parent.
enum class Keep { World, Local };

/// An object of the scene: a name, a transform, children and components. Its parent owns it, and the `Scene`
/// owns the roots; everything else holds a `Handle<Node>`. Main thread only.
class Node final : public Tracked {
 public:
  /// A new, active node; a root of the current scene when there is no parent.
  static Node& Create(std::string name, Node* parent = nullptr);
  /// A new child, on this node's layer.
  Node& CreateChild(std::string childName);

  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;
  ~Node();

  const std::string& Name() const { return name; }
  void SetName(std::string value) { name = std::move(value); }
  /// The names from the root down, joined by "/".
  std::string Path() const;
  const std::string& Tag() const { return tag; }
  void SetTag(std::string value) { tag = std::move(value); }
  int Layer() const { return layer; }
  void SetLayer(int value) { layer = value; }
  void SetLayerRecursively(int value);

  // Life

  bool IsActiveSelf() const { return activeSelf; }
  /// This node and all above it are switched on, and it is part of the scene.
  bool IsActiveInHierarchy() const { return activeInHierarchy; }
  /// Runs the creation, enable and disable hooks before it returns. Switching off stops the routines below.
  void SetActive(bool active);
  /// Part of a loaded template: it can be read and instantiated, but its hooks never run.
  bool IsTemplate() const;

  /// Destroys the node and all below it at the end of the frame; until then it lives on unchanged.
  void Destroy();
  void DestroyAfter(float seconds);
  /// Runs the hooks and empties the handles at once. Safe from the node's own callbacks.
  void DestroyNow();
  void DestroyChildren();
  bool IsBeingDestroyed() const { return destroyRequested; }
  /// Lets this node's root survive scene loads.
  void KeepAcrossScenes();

  // Hierarchy

  Node* Parent() const { return parent; }
  Node& Root();
  /// Makes this the last child of `newParent`, or a root for none. Throws if that would make a loop.
  void SetParent(Node* newParent, Keep keep = Keep::World);
  /// True also for the node itself.
  bool IsChildOf(const Node& ancestor) const;
  int ChildCount() const { return static_cast<int>(children.size()); }
  Node& Child(int index) const { return *children.at(index); }
  /// A copy of the list, so the hierarchy may change while it is walked.
  std::vector<Node*> Children() const;
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();

  /// The node at a path of names below this one, active or not; "." and ".." work as in file paths.
  Node* Find(std::string_view path) const;
  /// The nearest node with that name, or that end of a path, at any depth below this one, active or not.
  Node* FindDescendant(std::string_view nameOrPath) const;
  /// Visits this node and then those below it, depth first. `ActiveOnly` leaves out switched-off descendants.
  /// The visitor must not change the hierarchy.
  void Visit(const std::function<void(Node&)>& visitor, Search search = Search::IncludeInactive);

  // Components

  /// Adds a component and, on an active node, runs its creation and enable hooks.
  template <class T, class... Args>
  T& Add(Args&&... args) {
    return static_cast<T&>(Attach(std::make_unique<T>(std::forward<Args>(args)...)));
  }
  Component& Attach(std::unique_ptr<Component> component);
  const std::vector<std::unique_ptr<Component>>& Components() const { return components; }
  /// The first component that templates call by that name, or null.
  Component* GetByTypeName(std::string_view typeName) const;

  /// The first component that is a `T` (a class or an interface), or null.
  template <class T>
  T* Get() const {
    for (const auto& component : components) {
      if (auto* found = dynamic_cast<T*>(component.get())) return found;
    }
    return nullptr;
  }

  template <class T>
  T& GetOrAdd() {
    T* existing = Get<T>();
    return existing ? *existing : Add<T>();
  }

  template <class T>
  std::vector<T*> GetAll() const {
    std::vector<T*> found;
    Collect(found);
    return found;
  }

  /// Looks at this node and then below it, depth first.
  template <class T>
  T* GetInChildren(Search search = Search::ActiveOnly) const {
    if (T* own = Get<T>()) return own;
    for (const auto& child : children) {
      if (!child->IsSearched(search)) continue;
      if (T* found = child->template GetInChildren<T>(search)) return found;
    }
    return nullptr;
  }

  template <class T>
  std::vector<T*> GetAllInChildren(Search search = Search::ActiveOnly) {
    std::vector<T*> found;
    Visit([&found](Node& node) { node.Collect(found); }, search);
    return found;
  }

  /// Looks at this node and then above it.
  template <class T>
  T* GetInParent() const {
    for (const Node* node = this; node; node = node->parent) {
      if (T* found = node->Get<T>()) return found;
    }
    return nullptr;
  }

  /// Calls the handler of that name on every component of this node that has one.
  void SendMessage(std::string_view handler);
  void SendMessage(std::string_view handler, const Json& argument);

  // Transform

  const Vec3& LocalPosition() const { return localPosition; }
  const Quat& LocalRotation() const { return localRotation; }
  const Vec3& LocalScale() const { return localScale; }
  Vec3 LocalEuler() const { return ToEuler(localRotation); }
  void SetLocalPosition(Vec3 value);
  void SetLocalRotation(const Quat& value);
  void SetLocalScale(Vec3 value);
  void SetLocalEuler(Vec3 degrees) { SetLocalRotation(FromEuler(degrees)); }
  /// No offset, no rotation, scale one.
  void ResetLocalTransform();

  Vec3 Position() const { return Vec3(LocalToWorld()[3]); }
  Quat Rotation() const;
  Vec3 Euler() const { return ToEuler(Rotation()); }
  /// The scale along the node's own axes; approximate below a parent that is both rotated and stretched.
  Vec3 WorldScale() const;
  void SetPosition(Vec3 value);
  void SetRotation(const Quat& value);
  void SetEuler(Vec3 degrees) { SetRotation(FromEuler(degrees)); }

  Vec3 Right() const { return Rotation() * AXIS_RIGHT; }
  Vec3 Up() const { return Rotation() * AXIS_UP; }
  Vec3 Forward() const { return Rotation() * AXIS_FORWARD; }
  /// Turns about the node's own axes.
  void Rotate(Vec3 eulerDegrees) { SetLocalRotation(localRotation * FromEuler(eulerDegrees)); }
  void RotateAround(Vec3 worldPoint, Vec3 worldAxis, float degrees);
  void LookAt(Vec3 worldPoint, Vec3 up = AXIS_UP);

  const Mat4& LocalToWorld() const;
  /// An axis that is scaled to nothing maps to 0.
  Mat4 WorldToLocal() const;
  Vec3 TransformPoint(Vec3 local) const { return Vec3(LocalToWorld() * Vec4(local, 1)); }
  Vec3 InverseTransformPoint(Vec3 world) const { return Vec3(WorldToLocal() * Vec4(world, 1)); }

 private:
  friend class Component;
  friend class Scene;
  friend class Templates;
  struct Key {};

 public:
  /// Only the scene makes nodes: use `Create`.
  Node(Key, std::string name);

 private:
  template <class T>
  void Collect(std::vector<T*>& found) const {
    for (const auto& component : components) {
      if (auto* match = dynamic_cast<T*>(component.get())) found.push_back(match);
    }
  }

  bool IsSearched(Search search) const { return activeSelf || search == Search::IncludeInactive; }
  std::vector<std::unique_ptr<Node>>& Siblings() const;
  static Node& Adopt(std::unique_ptr<Node> node, Node* parent);
  std::unique_ptr<Node> Detach();
  void RequireSceneNode(std::string_view action) const;
  void PlaceInWorld(Vec3 position, const Quat& rotation, Vec3 scale);
  void RefreshActive();
  void UpdateActiveFlags(std::vector<Component*>& affected);
  void NotifyParentChanged(bool keptWorld);
  void NotifyChildrenChanged();
  void InvalidateWorldMatrix();

  std::string name;
  std::string tag;
  int layer = Layers::DEFAULT;
  bool activeSelf = true;
  bool activeInHierarchy = false;
  bool destroyRequested = false;
  bool isDying = false;
  bool keptAcrossScenes = false;  // Read on roots only, as is the next.
  bool isTemplateRoot = false;

  Node* parent = nullptr;
  std::vector<std::unique_ptr<Node>> children;
  std::vector<std::unique_ptr<Component>> components;

  Vec3 localPosition{0};
  Quat localRotation = NO_ROTATION;
  Vec3 localScale{1};
  mutable Mat4 worldMatrix{1};
  mutable bool worldMatrixIsStale = true;
};

template <class T>
T* Component::Get() const {
  return node->Get<T>();
}

template <class T>
T* Component::GetInParent() const {
  return node->GetInParent<T>();
}

template <class T>
T* Component::GetInChildren() const {
  return node->GetInChildren<T>();
}

}  // namespace tarvo
