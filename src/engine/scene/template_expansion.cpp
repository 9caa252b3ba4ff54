/*
 * Flattens a template's description into plain nodes, with "use", "style", "slots" and "overrides"
 * worked in. Expander lays patches over a growing node, and Apply recurses through ApplyAt for
 * included templates, styles, children and overrides. `trail` holds the steps that are under way;
 * it serves both to detect circular inclusion and to name the place of an error.
 */
#include "engine/scene/template_expansion.h"

#include <fmt/format.h>

#include "base/strings.h"
#include "engine/assets/resources.h"
#include "engine/scene/template.h"
#include "engine/scene/theme.h"

namespace tarvo {
namespace {

/// Objects merge member by member, null removes, and anything else replaces.
void MergeMember(Json& object, const std::string& key, const Json& value) {
  // Laying {"range": null, "on": true} over a member {"range": 5, "color": "red"} leaves {"color":
  // "red", "on": true}.
  Json* existing = object.Find(key);
  if (value.IsNull()) {
    object.Erase(key);
  } else if (existing && existing->IsObject() && value.IsObject()) {
    for (const auto& [name, member] : value.AsObject()) {
      MergeMember(*existing, name, member);
    }
  } else {
    object.Set(key, value);
  }
}

std::span<Json> ChildrenOf(Json& node) {
  Json* children = node.Find("children");
  return children ? std::span(children->AsArray()) : std::span<Json>();
}

Json* FindByPath(Json& node, std::span<const std::string> path) {
  if (path.empty()) return &node;
  for (Json& child : ChildrenOf(node)) {
    // A namesake that lacks the rest of the path does not end the search: "A/B" is found under the
    // second "A" if the first has no "B".
    if (child["name"] != Json(path.front())) continue;
    if (Json* found = FindByPath(child, path.subspan(1))) return found;
  }
  return nullptr;
}

/// The same search as `Node::FindDescendant`.
Json* FindDescendant(Json& node, std::string_view nameOrPath) {
  const auto path = Split(nameOrPath, '/');
  std::vector<Json*> queue{&node};
  // Breadth first, so the match nearest to `node` wins. The queue grows during the walk, hence the
  // index instead of an iterator.
  for (std::size_t i = 0; i < queue.size(); ++i) {
    if (Json* found = FindByPath(*queue[i], path)) return found;
    for (Json& child : ChildrenOf(*queue[i])) {
      queue.push_back(&child);
    }
  }
  return nullptr;
}

class Expander {
 public:
  /// Lays `patch` over `node`, which is expanded already and stays so.
  void Apply(Json& node, const Json& patch) {
    const auto& members = patch.AsObject();
    // "use", "style" and "slots" go first, whatever the order of the keys, so that the node's own
    // members win over what is included and find the slots already declared.
    if (const Json* used = patch.Find("use")) ApplyUse(node, used->AsString());
    if (const Json* style = patch.Find("style")) ApplyStyles(node, *style);
    if (const Json* slots = patch.Find("slots")) MergeMember(node, "slots", *slots);
    for (const auto& [key, value] : members) {
      if (key == "children") {
        ApplyChildren(node, value);
      } else if (const Json slot = node["slots"][key]; !slot.IsNull()) {
        // `slot` is a copy, since filling it changes the node it was read from. A declared slot
        // takes precedence over a plain member with the same key.
        FillSlot(node, slot, value);
      } else if (key != "use" && key != "style" && key != "slots" && key != "overrides" && key != "comment") {
        MergeMember(node, key, value);
      }
    }
    // Last, so that overrides can also reach children that this patch has just added.
    if (const Json* overrides = patch.Find("overrides")) ApplyOverrides(node, *overrides);
  }

  /// After a failure: where it happened.
  std::string Place() const { return Join(trail, "/"); }

  std::vector<std::shared_ptr<Package>> UsedPackages;

 private:
  void ApplyUse(Json& node, const std::string& name) {
    if (!Resources::Exists<Template>(name)) throw JsonError(fmt::format("there is no template '{}'", name));
    const auto used = Resources::Require<Template>(name);
    // Only a default: a name in the used description replaces it in Include, and one in the patch
    // itself comes later still.
    if (!node.Contains("name")) node.Set("name", used->Name());
    const AssetScope scope(*used);
    const auto package = AssetScope::Current()->shared_from_this();
    // The built-in resources have no name, and are searched last in any case.
    if (!package->Name().empty() && std::ranges::count(UsedPackages, package) == 0)
      UsedPackages.push_back(package);
    Include(node, used->Description(), used->Source());
  }

  void ApplyStyles(Json& node, const Json& names) {
    for (const Json& name : names.IsArray() ? names.AsArray() : Json::Items{names}) {
      const Json* style = Theme::FindStyle(name.AsString());
      if (!style) throw JsonError(fmt::format("there is no style '{}'", name.AsString()));
      Include(node, *style, "style " + name.AsString());
    }
  }

  void Include(Json& node, const Json& patch, const std::string& source) {
    const std::string step = "(" + source + ")";
    // If A uses B and B uses A, expanding A gives the steps (B), (A) and then (B) again, which
    // throws. The parentheses keep a source apart from a child node of the same name.
    if (std::ranges::count(trail, step) > 0) throw JsonError(source + " includes itself");
    ApplyAt(step, node, patch);
  }

  void ApplyChildren(Json& node, const Json& children) {
    if (!node.Contains("children")) node.Set("children", Json::Array());
    // Only children that were there before this patch are merged into. With [A] inherited, the
    // patch [A, B, B] changes A and appends two separate nodes B.
    const std::size_t inheritedCount = ChildrenOf(node).size();
    for (const Json& child : children.AsArray()) {
      const Json& name = child["name"];
      // Taken anew in each round, because Push may move the array's items.
      const auto inherited = ChildrenOf(node).first(inheritedCount);
      const auto namesake =
          std::ranges::find_if(inherited, [&](const Json& other) { return other["name"] == name; });
      const bool merges = name.IsString() && namesake != inherited.end();
      ApplyAt(name.IsString() ? name.AsString() : "?",
              merges ? *namesake : node.Find("children")->Push(Json::Object()), child);
    }
  }

  void ApplyOverrides(Json& node, const Json& overrides) {
    for (const auto& [path, patch] : overrides.AsObject()) {
      Json* target = FindDescendant(node, path);
      if (!target) throw JsonError(fmt::format("there is no node '{}' to override", path));
      ApplyAt(path, *target, patch);
    }
  }

  /// A slot is a short key for a value that lies deeper: "Class.field", "Node:Class.field", "Node:key", or a
  /// list of these.
  void FillSlot(Json& node, const Json& slot, const Json& value) {
    for (const Json& place : slot.IsArray() ? slot.AsArray() : Json::Items{slot}) {
      const auto parts = Split(place.AsString(), ':');
      const auto keys = Split(parts.back(), '.');
      Json patch = value;
      // Wraps from the innermost key outwards. For the slot "Lamp:Light.range" and the value 5
      // this gives {"range": 5} and then {"Light": {"range": 5}}, which is laid over the node
      // "Lamp".
      for (auto key = keys.rbegin(); key != keys.rend(); ++key) {
        patch = Json::Object({{*key, patch}});
      }
      if (parts.size() > 1) {
        ApplyOverrides(node, Json::Object({{parts.front(), patch}}));
      } else {
        // Merged directly, because Apply would look the key up as a slot again, and a slot "Light"
        // for "Light.range" would never end.
        MergeMember(node, keys.front(), patch[keys.front()]);
      }
    }
  }

  void ApplyAt(std::string step, Json& node, const Json& patch) {
    trail.push_back(std::move(step));
    Apply(node, patch);
    // Skipped when Apply throws, so `trail` still leads to the failure when Place is called.
    trail.pop_back();
  }

  std::vector<std::string> trail{"."};
};

}  // namespace

ExpandedTemplate ExpandTemplate(const Json& node) {
  Expander expander;
  // Starting from an empty object makes the description itself a patch like those it includes.
  Json expanded = Json::Object();
  try {
    expander.Apply(expanded, node);
  } catch (const std::runtime_error& error) {
    throw JsonError(fmt::format("node '{}': {}", expander.Place(), error.what()));
  }
  return {std::move(expanded), std::move(expander.UsedPackages)};
}

}  // namespace tarvo
