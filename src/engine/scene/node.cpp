/*
 * Builds, searches, reorders and tears down the node tree, and tells components what changed.
 * Ownership lies in the parent's child list or the scene's root list, so a new parent means a
 * detach followed by an adopt. Hooks may alter the tree while they run, so flags are settled and
 * components collected beforehand. Destruction runs from a request, through the dying flags and
 * the destroy hooks, to the scene's list of dead nodes.
 */
#include "engine/scene/node.h"

#include <algorithm>
#include <stdexcept>

#include "base/json.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"

namespace tarvo {

Node::Node(Key, std::string name) : name(std::move(name)) {}

Node::~Node() = default;

Node& Node::Create(std::string name, Node* parent) {
  Node& node = Adopt(std::make_unique<Node>(Key{}, std::move(name)), parent);
  if (parent) parent->NotifyChildrenChanged();
  // `activeInHierarchy` starts out false, so the node becomes active only here, and stays inactive
  // below an inactive or template parent.
  node.RefreshActive();
  return node;
}

Node& Node::CreateChild(std::string childName) {
  Node& child = Create(std::move(childName), this);
  child.layer = layer;
  return child;
}

std::string Node::Path() const {
  return parent ? parent->Path() + "/" + name : name;
}

void Node::SetLayerRecursively(int value) {
  Visit([value](Node& node) { node.layer = value; });
}

void Node::SetActive(bool active) {
  if (activeSelf == active) return;
  activeSelf = active;
  RefreshActive();
}

bool Node::IsTemplate() const {
  return parent ? parent->IsTemplate() : isTemplateRoot;
}

void Node::RefreshActive() {
  // Every flag is right before the first hook runs, and each hook may change the tree under the later ones.
  std::vector<Component*> affected;
  UpdateActiveFlags(affected);
  for (Component* component : affected) {
    component->Refresh();
  }
}

// Works from the parent down, because a node's flag reads the one its parent has just been given.
// Components are only collected here; `RefreshActive` runs their hooks afterwards.
void Node::UpdateActiveFlags(std::vector<Component*>& affected) {
  const bool active = activeSelf && !isDying && (parent ? parent->activeInHierarchy : !isTemplateRoot);
  // Nodes below depend on this flag, so if it has not changed, theirs need no update either.
  if (active == activeInHierarchy) return;
  activeInHierarchy = active;
  for (const auto& component : components) {
    if (!active) component->StopAllRoutines();
    affected.push_back(component.get());
  }
  for (const auto& child : children) {
    child->UpdateActiveFlags(affected);
  }
}

void Node::Destroy() {
  if (destroyRequested) return;
  RequireSceneNode("destroy");
  // Set only after the template check has passed; from then on further calls return early, so the
  // node is queued once.
  destroyRequested = true;
  Scene::Current().doomedNodes.emplace_back(this);
}

void Node::DestroyAfter(float seconds) {
  RequireSceneNode("destroy");
  // Only the time is recorded: `IsBeingDestroyed` stays false until the destruction really starts.
  Scene::Current().timedDestructions.push_back({this, Time::Elapsed() + seconds});
}

void Node::DestroyChildren() {
  for (const auto& child : children) {
    // This only queues the child, so the list being walked does not change.
    child->Destroy();
  }
}

void Node::DestroyNow() {
  if (isDying) return;
  RequireSceneNode("destroy");
  // The whole subtree is marked before any hook runs. That makes `RefreshActive` switch it off,
  // turns nested `DestroyNow` calls into no-ops and stops hooks from moving these nodes elsewhere.
  Visit([](Node& node) { node.isDying = node.destroyRequested = true; });
  RefreshActive();
  for (Component* component : GetAllInChildren<Component>(Search::IncludeInactive)) {
    component->RunDestroyHook();
  }

  // Lifetimes end only after every destroy hook has run, and in a second walk, since hooks may
  // have added nodes or components that the first one did not see.
  Visit([](Node& node) {
    node.isDying = node.destroyRequested = true;  // Also what the hooks have just added.
    node.EndLifetime();
    for (const auto& component : node.components) {
      component->EndLifetime();
    }
  });
  // `Detach` clears `parent`, so it is remembered for the notification.
  Node* formerParent = parent;
  // The scene takes ownership instead of the node being freed here, because the caller may be one
  // of the node's own hooks.
  Scene::Current().deadNodes.push_back(Detach());
  if (formerParent && !formerParent->isDying) formerParent->NotifyChildrenChanged();
}

void Node::RequireSceneNode(std::string_view action) const {
  if (IsTemplate())
    throw std::logic_error(fmt::format("cannot {} '{}': it is part of a template", action, Path()));
}

void Node::KeepAcrossScenes() {
  Root().keptAcrossScenes = true;
}

Node& Node::Root() {
  return parent ? parent->Root() : *this;
}

bool Node::IsChildOf(const Node& ancestor) const {
  return this == &ancestor || (parent && parent->IsChildOf(ancestor));
}

std::vector<std::unique_ptr<Node>>& Node::Siblings() const {
  return parent ? parent->children : Scene::Current().roots;
}

Node& Node::Adopt(std::unique_ptr<Node> node, Node* parent) {
  node->parent = parent;
  node->InvalidateWorldMatrix();
  // `Siblings` reads `parent`, which must therefore be set already, and the list must be fetched
  // before `node` is moved from.
  auto& siblings = node->Siblings();
  return *siblings.emplace_back(std::move(node));
}

std::unique_ptr<Node> Node::Detach() {
  auto& siblings = Siblings();
  const auto place = siblings.begin() + SiblingIndex();
  // Moved out before the erase, which would otherwise destroy the node.
  std::unique_ptr<Node> self = std::move(*place);
  siblings.erase(place);
  parent = nullptr;
  return self;
}

void Node::SetParent(Node* newParent, Keep keep) {
  if (newParent == parent || isDying) return;
  // The node and its new parent must both be in templates or both be outside; a template's root
  // cannot move at all.
  if (isTemplateRoot || IsTemplate() != (newParent && newParent->IsTemplate())) {
    throw std::logic_error(fmt::format("cannot move '{}' into or out of a template", Path()));
  }
  if (newParent && (newParent->IsChildOf(*this) || newParent->isDying)) {
    throw std::logic_error(fmt::format("cannot make '{}' a child of '{}'", Path(), newParent->Path()));
  }

  // World values are read while the old parent still applies; after the move they would come out
  // differently.
  const Vec3 position = Position();
  const Quat rotation = Rotation();
  const Vec3 scale = WorldScale();
  Node* formerParent = parent;
  // A node that becomes a root inherits the flag of the root it leaves, and one that gets a parent
  // drops its own. This has to precede `Detach`, as `Root` follows the old chain.
  keptAcrossScenes = !newParent && Root().keptAcrossScenes;
  Adopt(Detach(), newParent);
  if (keep == Keep::World) PlaceInWorld(position, rotation, scale);

  NotifyParentChanged(keep == Keep::World);
  if (formerParent) formerParent->NotifyChildrenChanged();
  if (newParent) newParent->NotifyChildrenChanged();
  RefreshActive();
}

void Node::NotifyParentChanged(bool keptWorld) {
  for (Component* component : GetAllInChildren<Component>(Search::IncludeInactive)) {
    // Only components on the moved node itself can receive true; those further down are told false
    // even when the world placement was kept.
    component->RunGuarded([&] { component->OnParentChanged(keptWorld && component->node == this); });
  }
}

void Node::NotifyChildrenChanged() {
  for (Component* component : GetAll<Component>()) {
    component->RunHook(&Component::OnChildrenChanged);
  }
}

std::vector<Node*> Node::Children() const {
  std::vector<Node*> list;
  list.reserve(children.size());
  for (const auto& child : children) {
    list.push_back(child.get());
  }
  return list;
}

int Node::SiblingIndex() const {
  // `Siblings` would give the current scene's roots for a template root, so it is answered without
  // a search.
  if (isTemplateRoot) return 0;
  const auto& siblings = Siblings();
  return static_cast<int>(std::ranges::find(siblings, this, &std::unique_ptr<Node>::get) - siblings.begin());
}

void Node::SetSiblingIndex(int index) {
  if (isTemplateRoot || isDying) return;
  auto& siblings = Siblings();
  const auto from = siblings.begin() + SiblingIndex();
  // Clamping makes any index valid, which lets `SetAsLastSibling` pass the largest integer.
  const auto to = siblings.begin() + std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
  if (from == to) return;
  if (from < to) {
    // Moving A to index 2 in A B C D rotates the first three entries by one: B C A D.
    std::rotate(from, from + 1, to + 1);
  } else {
    std::rotate(to, from, from + 1);
  }
  if (parent) parent->NotifyChildrenChanged();
}

void Node::SetAsLastSibling() {
  SetSiblingIndex(std::numeric_limits<int>::max());
}

Node* Node::Find(std::string_view path) const {
  // An empty path ends the recursion, so a trailing slash, as in "a/", still finds "a".
  if (path.empty()) return const_cast<Node*>(this);
  const std::size_t slash = path.find('/');
  const std::string_view step = path.substr(0, slash);
  const std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  if (step == ".") return Find(rest);
  if (step == "..") return parent ? parent->Find(rest) : nullptr;
  for (const auto& child : children) {
    if (child->name != step) continue;
    // Siblings may share a name: when the first "a" has no "b", the search for "a/b" goes on to
    // the next "a".
    if (Node* found = child->Find(rest)) return found;
  }
  return nullptr;
}

Node* Node::FindDescendant(std::string_view nameOrPath) const {
  // Breadth first, which puts nearer nodes ahead of deeper ones. The loop uses an index because
  // `push_back` may reallocate the queue.
  std::vector<const Node*> queue{this};
  for (std::size_t i = 0; i < queue.size(); ++i) {
    if (Node* found = queue[i]->Find(nameOrPath)) return found;
    for (const auto& child : queue[i]->children) {
      queue.push_back(child.get());
    }
  }
  return nullptr;
}

void Node::Visit(const std::function<void(Node&)>& visitor, Search search) {
  visitor(*this);
  for (const auto& child : children) {
    if (child->IsSearched(search)) child->Visit(visitor, search);
  }
}

Component& Node::Attach(std::unique_ptr<Component> component) {
  Component& added = *components.emplace_back(std::move(component));
  // The component is in the list and knows its node before its first callback, so it can already
  // look up its neighbours.
  added.node = this;
  added.OnAttached();
  added.Refresh();
  return added;
}

Component* Node::GetByTypeName(std::string_view typeName) const {
  const auto found =
      std::ranges::find(components, typeName, [](const auto& each) { return each->TypeName(); });
  return found == components.end() ? nullptr : found->get();
}

void Node::SendMessage(std::string_view handler) {
  SendMessage(handler, Json());
}

void Node::SendMessage(std::string_view handler, const Json& argument) {
  // `GetAll` returns a separate list, so a handler may add components; those that an earlier
  // handler destroyed are skipped by the lifetime check.
  for (Component* component : GetAll<Component>()) {
    if (component->GetLifetime().IsAlive()) component->CallHandler(handler, argument);
  }
}

}  // namespace tarvo
