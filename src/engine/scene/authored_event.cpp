/*
 * Resolves the calls that templates wire to handlers. Reading finds the component and checks that
 * it has the handler, so a wrong name fails on loading rather than when the event is raised.
 * Calling then goes through the stored handle and does nothing if that is empty.
 */
#include "engine/scene/authored_event.h"

#include <fmt/format.h>

#include "engine/scene/references.h"

namespace tarvo {
namespace {

struct Wiring {
  std::string Call;
  std::string On;
  std::optional<Json> With;

  void Describe(Fields& fields) {
    fields.Required("call", Call);
    fields.Optional("on", On);
    fields.Optional("with", With);
  }
};

// Tries the node and its ancestors first, then the subtrees of the node, its parent and so on up
// to the root. The first match in the smallest subtree wins.
Component* FindNearest(Node& start, std::string_view typeName) {
  for (Node* node = &start; node; node = node->Parent()) {
    if (Component* found = node->GetByTypeName(typeName)) return found;
  }
  Component* found = nullptr;
  for (Node* scope = &start; scope && !found; scope = scope->Parent()) {
    scope->Visit([&](Node& node) { found = found ? found : node.GetByTypeName(typeName); });
  }
  return found;
}

}  // namespace

void AuthoredListener::Call(const Json& argument) const {
  if (Enabled && Target) Target->CallHandler(HandlerName, Argument ? *Argument : argument);
}

void FieldTraits<AuthoredListener>::Read(AuthoredListener& listener, const Json& json, ReadContext& context) {
  const Wiring wiring = json.IsString() ? Wiring{json.AsString()} : FromJson<Wiring>(json, true);
  // "Door.Open" splits into the class "Door" and the handler "Open".
  const std::size_t dot = wiring.Call.find('.');
  if (dot == std::string::npos) throw JsonError("expected \"Class.Handler\"");
  const std::string typeName = wiring.Call.substr(0, dot);

  Component* target = wiring.On.empty() ? FindNearest(TemplateContext::OwnerIn(context), typeName)
                                        : ResolveReference(wiring.On, context).GetByTypeName(typeName);
  if (!target) throw JsonError(fmt::format("there is no component {} to call", typeName));

  listener = {target, wiring.Call.substr(dot + 1), wiring.With};
  if (!Fields::Of(*target).FindHandler(listener.HandlerName)) {
    throw JsonError(fmt::format("{} has no handler '{}'", typeName, listener.HandlerName));
  }
}

void FieldTraits<AuthoredListener>::Copy(AuthoredListener& to, const AuthoredListener& from,
                                         CopyContext& context) {
  to = from;
  // The assignment above still points at the original's target; this sets it again through the
  // copy's context.
  CopyValue(to.Target, from.Target, context);
}

}  // namespace tarvo
