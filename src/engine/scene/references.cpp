/*
 * Turns the text of an authored reference into a node, and during cloning redirects pointers to
 * the copies. Both rest on a dynamic_cast of the context they are handed, so its kind decides
 * whether "@" is allowed and whether a pointer changes.
 */
#include "engine/scene/references.h"

#include <fmt/format.h>

#include "engine/scene/template.h"

namespace tarvo {

Node& TemplateContext::OwnerIn(ReadContext& context) {
  auto* templateContext = dynamic_cast<TemplateContext*>(&context);
  if (!templateContext) throw JsonError("only a template can refer to nodes");
  return *templateContext->Owner;
}

Node& ResolveReference(std::string_view reference, ReadContext& context) {
  if (!reference.starts_with('@')) {
    try {
      return Templates::Load(reference);
    } catch (const TemplateError& error) {
      throw JsonError(error.what());
    }
  }

  Node& owner = TemplateContext::OwnerIn(context);
  const std::string_view path = reference.substr(1);
  if (path.starts_with('.')) {
    if (Node* found = owner.Find(path)) return *found;
  } else if (!path.empty()) {
    for (Node* scope = &owner; scope; scope = scope->Parent()) {
      if (Node* found = scope->FindDescendant(path)) return *found;
      // A root is nobody's descendant, so without this test a node could not refer by name to the
      // root of its own tree.
      if (scope->Name() == path) return *scope;
    }
  }
  throw JsonError(fmt::format("there is no node '{}'", reference));
}

Tracked* CloneContext::Redirect(Tracked* original, CopyContext& context) {
  const auto* clone = dynamic_cast<const CloneContext*>(&context);
  if (!clone) return original;
  const auto found = clone->Copies.find(original);
  return found == clone->Copies.end() ? original : found->second;
}

}  // namespace tarvo
