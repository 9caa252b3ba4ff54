// Scenes, screens and prefabs as data. The format is described in docs/engine.md. Main thread only.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "base/json.h"
#include "engine/assets/asset.h"
#include "engine/scene/node.h"

namespace tarvo {

/// A template that is missing or wrong. The message names the file and the node.
class TemplateError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// A JSON description of nodes and components, and the tree built from it, which instances are cloned from.
class Template : public Asset {
 public:
  static constexpr std::string_view KIND = "template";
  static std::shared_ptr<Template> Decode(const AssetData& data);

  /// `source` names the file in messages.
  Template(Json description, std::string source);
  ~Template() override;

  const Json& Description() const { return description; }
  const std::string& Source() const { return source; }

  /// Built on first use, and alive as long as this asset. Its components hold their authored fields, but
  /// their hooks never run. Throws `TemplateError`.
  Node& Root();

 private:
  Json description;
  std::string source;
  std::unique_ptr<Node> root;
};

/// For a component that makes nodes of its own out of its fields, such as a model. In a template it is read
/// and built before all other components, so that these can refer to its nodes. Instances get clones of them.
class NodeBuilder {
 public:
  virtual void BuildNodes() = 0;

 protected:
  ~NodeBuilder() = default;
};

class Templates {
 public:
  /// The root of the named template, which stays loaded until its package is unloaded with its objects.
  /// Throws `TemplateError`.
  static Node& Load(std::string_view name);
  /// Null when there is no such template.
  static Node* Find(std::string_view name);

  /// A copy of a template's root or of any node of the scene, with the same name and local transform. The
  /// fields listed in `Describe` are copied, and references into the copied tree point to the copies.
  /// `prepare` runs before the creation and enable hooks, which run before this returns.
  static Node& Clone(const Node& original, Node* parent, const std::function<void(Node&)>& prepare = {});

 private:
  friend class Template;
  class Builder;
  class Cloner;

  static std::unique_ptr<Node> NewDetachedRoot(std::string name);
};

inline Node& Instantiate(const Node& original, Node* parent = nullptr) {
  return Templates::Clone(original, parent);
}
/// Throws `TemplateError`.
Node& Instantiate(std::string_view templateName, Node* parent = nullptr);
Node& Instantiate(Template& source, Node* parent = nullptr);
/// At a place in the world.
Node& Instantiate(const Node& original, Vec3 position, const Quat& rotation, Node* parent = nullptr);

/// The counterpart of `original` on a copy of its node.
Component& InstantiateComponent(const Component& original, Node* parent);

template <std::derived_from<Component> T>
T& Instantiate(const T& original, Node* parent = nullptr) {
  return static_cast<T&>(InstantiateComponent(original, parent));
}

template <class T>
T& Instantiate(const Handle<T>& original, Node* parent = nullptr) {
  return Instantiate(*original, parent);
}

/// The `T` on the root of a new instance. Throws `TemplateError` when the template has none.
template <class T>
T& Instantiate(std::string_view templateName, Node* parent = nullptr) {
  const T* original = Templates::Load(templateName).Get<T>();
  if (!original) throw TemplateError(std::string(templateName) + ": its root lacks the expected component");
  return Instantiate(*original, parent);
}

}  // namespace tarvo
