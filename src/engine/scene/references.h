// How handles are authored in templates, and how they follow their targets into a clone.
#pragma once

#include <string_view>
#include <unordered_map>

#include "base/fields.h"
#include "engine/scene/node.h"

namespace tarvo {

/// The context in which a template's component is read.
struct TemplateContext : ReadContext {
  /// The node whose component is being read. Throws `JsonError` when `context` is of another kind.
  static Node& OwnerIn(ReadContext& context);

  Node* Owner = nullptr;
};

/// "@Name" or "@Path/To/Name" is the nearest such node: below the owner, or else below its parent, and so on.
/// "@." is the owner and "@.." its parent. Any other text names a template and gives its root; that works in
/// data assets too. Throws `JsonError`.
Node& ResolveReference(std::string_view reference, ReadContext& context);

/// The context in which a tree's components are copied.
struct CloneContext : CopyContext {
  /// The copy of `original` if it lies in the cloned tree, and else `original` itself.
  static Tracked* Redirect(Tracked* original, CopyContext& context);

  std::unordered_map<const Tracked*, Tracked*> Copies;
};

template <class T>
struct FieldTraits<Handle<T>> {
  static void Read(Handle<T>& handle, const Json& json, ReadContext& context) {
    handle = nullptr;
    if (json.IsNull()) return;
    Node& node = ResolveReference(json.AsString(), context);
    if constexpr (std::same_as<T, Node>) {
      handle = &node;
    } else {
      handle = node.Get<T>();
      if (!handle)
        throw JsonError("'" + node.Path() + "' has no component of the class that this field needs");
    }
  }

  static void Copy(Handle<T>& to, const Handle<T>& from, CopyContext& context) {
    to = static_cast<T*>(CloneContext::Redirect(from.Get(), context));
  }
};

}  // namespace tarvo
