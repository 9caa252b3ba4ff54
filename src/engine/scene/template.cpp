/*
 * Builds a tree of nodes from a template's JSON on first use, and clones such trees, or nodes of
 * the scene, into live instances. Builder and Cloner both work in two passes, first making the
 * nodes and components and then filling in fields, since a field may refer to something made
 * later. A template's root carries the mark `isTemplateRoot`; Clone works under the same mark and
 * takes it off when the copy is complete, before it joins its parent and its hooks run.
 */
#include "engine/scene/template.h"

#include <fmt/format.h>

#include <set>

#include "engine/assets/asset_fallback.h"
#include "engine/assets/resources.h"
#include "engine/scene/engine.h"
#include "engine/scene/references.h"
#include "engine/scene/template_expansion.h"

namespace tarvo {
namespace {

// Templates::Load hands out a bare Node&, which does not keep its asset alive, so the assets are
// held here. When a frame ends, those that report themselves unloaded are let go.
struct KeptTemplates : Tracked {
  std::set<std::shared_ptr<Template>> Assets;

  KeptTemplates() { Engine::On(Phase::FrameEnded).Subscribe(this, &KeptTemplates::DropUnloaded); }
  void DropUnloaded() {
    std::erase_if(Assets, [](const auto& asset) { return asset->IsUnloaded(); });
  }
};

/// Puts the node, and the key within it, in front of what goes wrong in `step`.
template <class Step>
void AtPlace(const Node& node, std::string_view key, Step step) {
  try {
    step();
  } catch (const std::exception& error) {
    // Whatever was thrown goes on as a JsonError, the type that Template::Root catches to discard
    // a half-built tree.
    throw JsonError(fmt::format("node '{}': {}: {}", node.Path(), key, error.what()));
  }
}

bool IsShorthand(const Json::Member& member) {
  const ComponentRegistry::Type* type = ComponentRegistry::Find(member.first);
  // The registry can find a type by a key other than its name, and such a key is a shorthand.
  return type && type->Name != member.first;
}

}  // namespace

/// Makes all nodes and components first and reads their fields afterwards, so that a reference can point
/// anywhere.
class Templates::Builder {
 public:
  void CreateTree(Node& node, const Json& description) {
    // Goes over the members twice, so that components given by shorthand are attached before those
    // given by their full names, whatever the order of the keys.
    for (const bool shorthands : {true, false}) {
      for (const Json::Member& member : description.AsObject()) {
        if (IsShorthand(member) != shorthands) continue;
        AtPlace(node, member.first, [&] { ApplyKey(node, member.first, member.second); });
      }
    }
    if (const Json* children = description.Find("children")) {
      for (const Json& child : children->AsArray()) {
        CreateTree(node.CreateChild(child["name"].IsString() ? child["name"].AsString() : "Node"), child);
      }
    }
  }

  void ReadFields() {
    // Being stable, this keeps the order of making within both groups, in which a node's
    // components come before those of its children.
    std::ranges::stable_partition(unread,
                                  [](const Unread& each) { return AsNodeBuilder(*each.Target) != nullptr; });
    for (Unread& each : unread) {
      AtPlace(each.Target->GetNode(), each.Target->TypeName(), [&] { Read(*each.Target, each.Settings); });
    }
  }

 private:
  struct Unread {
    Component* Target;
    // A copy, because Read erases keys from it.
    Json Settings;
  };

  static NodeBuilder* AsNodeBuilder(Component& component) { return dynamic_cast<NodeBuilder*>(&component); }

  void ApplyKey(Node& node, const std::string& key, const Json& value) {
    if (key == "name") {
      node.SetName(value.AsString());
    } else if (key == "active") {
      node.SetActive(value.AsBool());
    } else if (key == "tag") {
      node.SetTag(value.AsString());
    } else if (key == "layer") {
      node.SetLayer(Layers::Named(value.AsString()));
    } else if (key == "position") {
      node.SetLocalPosition(FromJson<Vec3>(value));
    } else if (key == "rotation") {
      node.SetLocalRotation(FromJson<Quat>(value));
    } else if (key == "scale") {
      // CreateTree handles "children" itself, and "slots" has served its purpose during expansion.
      // Any other key has to name a component.
      node.SetLocalScale(FromJson<Vec3>(value));
    } else if (key != "children" && key != "slots") {
      AddComponents(node, key, value);
    }
  }

  void AddComponents(Node& node, const std::string& key, const Json& value) {
    for (const Json& settings : value.IsArray() ? value.AsArray() : Json::Items{value}) {
      const Json* subclass = settings.Find("as");
      // "as" overrides the class that the key would give, but the settings still sit under that
      // key.
      const auto* type =
          ComponentRegistry::Find(subclass ? subclass->AsString() : ComponentRegistry::StandInFor(key));
      if (!type) throw JsonError("is not a known component");
      // Another component may have added this one already, as something that it needs.
      Component* component = node.GetByTypeName(type->Name);
      // A component without queued settings was added by another one and takes these. One that has
      // some is an authored entry of its own, so for an array of two settings on a bare node the
      // second element attaches a second component.
      if (!component || std::ranges::count(unread, component, &Unread::Target) > 0) {
        component = &node.Attach(type->Create());
      }
      unread.push_back({component, settings});
    }
  }

  static void Read(Component& component, Json& settings) {
    if (const Json* enabled = settings.Find("enabled")) component.enabled = enabled->AsBool();
    // Neither key is a field of the component, so both must be gone before the strict reading of
    // the rest.
    settings.Erase("enabled");
    settings.Erase("as");
    TemplateContext context;
    context.Strict = true;
    context.Owner = &component.GetNode();
    Fields::Of(component).Read(settings, context);
    if (NodeBuilder* builder = AsNodeBuilder(component)) builder->BuildNodes();
  }

  std::vector<Unread> unread;
};

// CopyTree must have covered the whole tree before CopyFields runs. A handle may point to a node
// or component that is copied later, and Redirect leaves a pointer that is not yet in `Copies`
// aimed at the original.
class Templates::Cloner {
 public:
  void CopyTree(Node& copy, const Node& original) {
    context.Copies[&original] = &copy;
    copy.tag = original.tag;
    copy.layer = original.layer;
    copy.activeSelf = original.activeSelf;
    copy.localPosition = original.localPosition;
    copy.localRotation = original.localRotation;
    copy.localScale = original.localScale;
    for (const auto& component : original.components) {
      CopyComponent(copy, *component);
    }
    for (const auto& child : original.children) {
      CopyTree(Node::Adopt(std::make_unique<Node>(Node::Key{}, child->name), &copy), *child);
    }
  }

  void CopyFields() {
    // Only now, so that a component finds those it needs instead of adding a second one.
    for (const auto& [copy, original] : pairs) {
      copy->OnAttached();
    }
    // The fields come after all the OnAttached calls, so the original's values win over whatever
    // those calls have set.
    for (const auto& [copy, original] : pairs) {
      Fields::Of(*copy).CopyFrom(Fields::Of(*original), context);
    }
  }

 private:
  void CopyComponent(Node& node, Component& original) {
    // typeid of a reference gives the dynamic class, so the copy is made as the original's most
    // derived type.
    const ComponentRegistry::Type* type = ComponentRegistry::Find(typeid(original));
    if (!type) {
      throw TemplateError(fmt::format("'{}' cannot be cloned: the class {} is not registered",
                                      original.GetNode().Path(), typeid(original).name()));
    }
    // Appended in the original's order, on which the index in InstantiateComponent relies. What
    // OnAttached adds later falls behind these.
    Component& copy = *node.components.emplace_back(type->Create());
    copy.node = &node;
    copy.enabled = original.enabled;
    context.Copies[&original] = &copy;
    pairs.emplace_back(&copy, &original);
  }

  CloneContext context;
  std::vector<std::pair<Component*, Component*>> pairs;
};

std::shared_ptr<Template> Template::Decode(const AssetData& data) {
  return std::make_shared<Template>(Json::Parse(data.Bytes), data.Source.empty() ? data.Path : data.Source);
}

Template::Template(Json description, std::string source)
    : description(std::move(description)), source(std::move(source)) {}

Template::~Template() = default;

Node& Template::Root() {
  if (root) return *root;  // Also while it is being read: templates may refer to each other.
  const AssetScope scope(*this);
  try {
    auto [expanded, usedPackages] = ExpandTemplate(description);
    const AssetFallback fallback(std::move(usedPackages));
    // The test is on `description`, because expansion may already have filled in a name from
    // "use". If "gate" uses "door" and has no name of its own, its root is called "gate".
    if (!description.Contains("name")) expanded.Set("name", Name());
    // Assigned before the tree is filled, so that a reference back to this template finds this
    // root instead of starting another build.
    root = Templates::NewDetachedRoot(expanded["name"].AsString());
    Templates::Builder builder;
    builder.CreateTree(*root, expanded);
    builder.ReadFields();
  } catch (const JsonError& error) {
    // Without this, the next call would return the half-built tree as if it were complete.
    root.reset();
    throw TemplateError(fmt::format("{}: {}", source, error.what()));
  }
  return *root;
}

std::unique_ptr<Node> Templates::NewDetachedRoot(std::string name) {
  auto root = std::make_unique<Node>(Node::Key{}, std::move(name));
  root->isTemplateRoot = true;
  return root;
}

Node& Templates::Load(std::string_view name) {
  std::shared_ptr<Template> asset;
  try {
    asset = Resources::Require<Template>(name);
  } catch (const AssetError& error) {
    throw TemplateError(error.what());
  }
  Engine::Service<KeptTemplates>().Assets.insert(asset);
  return asset->Root();
}

Node* Templates::Find(std::string_view name) {
  // A template that exists but cannot be built still throws.
  return Resources::Exists<Template>(name) ? &Load(name) : nullptr;
}

Node& Templates::Clone(const Node& original, Node* parent, const std::function<void(Node&)>& prepare) {
  auto detached = NewDetachedRoot(original.name);
  Cloner cloner;
  // The copy is completed while detached. If a class turns out not to be registered, the
  // unfinished tree is freed and `parent` has not been touched.
  cloner.CopyTree(*detached, original);
  cloner.CopyFields();

  detached->isTemplateRoot = false;
  Node& copy = Node::Adopt(std::move(detached), parent);
  copy.NotifyParentChanged(false);
  // After adoption, so that a world position is set with the parent in place, and before
  // RefreshActive, so that hooks find the copy prepared.
  if (prepare) prepare(copy);
  if (parent) parent->NotifyChildrenChanged();
  copy.RefreshActive();
  return copy;
}

Node& Instantiate(std::string_view templateName, Node* parent) {
  return Instantiate(Templates::Load(templateName), parent);
}

Node& Instantiate(Template& source, Node* parent) {
  return Instantiate(source.Root(), parent);
}

Node& Instantiate(const Node& original, Vec3 position, const Quat& rotation, Node* parent) {
  return Templates::Clone(original, parent, [&](Node& copy) {
    copy.SetPosition(position);
    copy.SetRotation(rotation);
  });
}

Component& InstantiateComponent(const Component& original, Node* parent) {
  const auto& components = original.GetNode().Components();
  // The position in the list identifies the counterpart: the third component has index 2 here and
  // on the copy.
  const auto index =
      std::ranges::find(components, &original, &std::unique_ptr<Component>::get) - components.begin();
  Component* counterpart = nullptr;
  // Looked up in `prepare`, before hooks can add or remove components and shift the index.
  Templates::Clone(original.GetNode(), parent,
                   [&](Node& copy) { counterpart = copy.Components().at(index).get(); });
  return *counterpart;
}

}  // namespace tarvo
