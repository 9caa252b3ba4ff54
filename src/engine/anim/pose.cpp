/*
 * Applies clips to a tree of nodes. Bind resolves a clip's tracks once into indexes of shared
 * targets, each with the rest value that its property had when first bound. Show then starts from
 * the rest values of all targets, samples the clip over them, blends with the values from the
 * start of a fade and writes the result. A property that only an earlier clip animated therefore
 * returns to rest. All values are Vec4 in between, whatever their type.
 */
#include "engine/anim/pose.h"

#include <algorithm>

#include "base/log.h"

namespace tarvo {
namespace {

/// Offers a value of any animatable type as four numbers.
template <class T, class Get, class Set>
AnimatedProperty MakeProperty(Get get, Set set) {
  // A flag is on above 0.5, so during a fade between off and on it flips halfway.
  if constexpr (std::same_as<T, bool>) {
    return {[get] { return Vec4(get()); }, [set](const Vec4& v) { set(v.x > 0.5f); }};
  } else if constexpr (std::same_as<T, int>) {
    return {[get] { return Vec4(static_cast<float>(get())); },
            [set](const Vec4& v) { set(RoundToInt(v.x)); }};
  } else if constexpr (std::same_as<T, float>) {
    return {[get] { return Vec4(get()); }, [set](const Vec4& v) { set(v.x); }};
  } else if constexpr (std::same_as<T, Color>) {
    return {[get] { return get().ToVec4(); }, [set](const Vec4& v) { set(Color{v.r, v.g, v.b, v.a}); }};
  } else {
    const auto widen = [get] {
      Vec4 wide(0);
      for (int i = 0; i < T::length(); ++i) {
        wide[i] = get()[i];
      }
      return wide;
    };
    return {widen, [set](const Vec4& v) { set(T(v)); }};
  }
}

template <class T, class Owner, class Get, class Set>
AnimatedProperty AccessorProperty(Owner& owner, Get get, Set set) {
  return MakeProperty<T>([&owner, get] { return (owner.*get)(); },
                         [&owner, get, set](const T& value) {
                           // Setters run only on a change, so a property that stands still does
                           // not set off their work at every Show. The owner is held by reference,
                           // and Show checks that it is alive before writing.
                           if ((owner.*get)() != value) (owner.*set)(value);
                         });
}

std::optional<AnimatedProperty> NodeProperty(Node& node, std::string_view name) {
  if (name == "position") return AccessorProperty<Vec3>(node, &Node::LocalPosition, &Node::SetLocalPosition);
  if (name == "scale") return AccessorProperty<Vec3>(node, &Node::LocalScale, &Node::SetLocalScale);
  if (name == "active") return AccessorProperty<bool>(node, &Node::IsActiveSelf, &Node::SetActive);
  if (name != "rotation") return std::nullopt;
  return MakeProperty<Vec3>([&node] { return node.LocalEuler(); },
                            [&node](const Vec3& degrees) {
                              // Compares rotations because different angles can mean the same one.
                              const Quat rotation = FromEuler(degrees);
                              if (rotation != node.LocalRotation()) node.SetLocalRotation(rotation);
                            });
}

template <class T, class... Others>
std::optional<AnimatedProperty> FieldProperty(const Field& field, Animatable* listener) {
  if (T* value = field.As<T>()) {
    // Keeps a pointer straight into the component, which is valid only while the component lives.
    // The listener hears of real changes only.
    return MakeProperty<T>([value] { return *value; },
                           [value, listener](const T& next) {
                             if (std::exchange(*value, next) != next && listener) listener->OnAnimated();
                           });
  }
  if constexpr (sizeof...(Others) > 0) return FieldProperty<Others...>(field, listener);
  return std::nullopt;
}

/// Follows a dotted name through nested records.
std::optional<Field> FindField(const Fields& fields, std::string_view name) {
  const auto dot = name.find('.');
  const Field* field = fields.Find(name.substr(0, dot));
  if (!field || (dot != name.npos && !field->Type->Describe)) return std::nullopt;
  if (dot == name.npos) return *field;
  Fields nested;
  field->Type->Describe(field->Address, nested);
  // The field is returned by value, because `nested` ends with this call.
  return FindField(nested, name.substr(dot + 1));
}

std::optional<AnimatedProperty> ComponentProperty(Component& component, std::string_view name) {
  if (name == "enabled")
    return AccessorProperty<bool>(component, &Component::IsEnabled, &Component::SetEnabled);
  auto* animatable = dynamic_cast<Animatable*>(&component);
  // A component's own answer comes before a field of the same name, so it can take over how that
  // name is animated.
  if (auto own = animatable ? animatable->FindAnimatedProperty(name) : std::nullopt) return own;
  const auto field = FindField(Fields::Of(component), name);
  return field ? FieldProperty<float, Color, Vec2, Vec3, Vec4, bool, int>(*field, animatable) : std::nullopt;
}

Node* FindNode(Node& root, const std::string& path) {
  if (path.empty()) return &root;
  Node* node = root.Find(path);
  return node ? node : root.FindDescendant(path);
}

}  // namespace

// Binding ahead of time records the rest values before any other clip has moved the nodes.
void Pose::Include(const std::shared_ptr<Clip>& clip) {
  if (clip) Bind(clip);
}

void Pose::StartFade(float seconds) {
  // Starts from what was last shown, so a fade that interrupts another carries on from the blended
  // values without a jump.
  fadeStart = values;
  fadeLength = seconds;
  fadeElapsed = 0;
}

void Pose::Show(const std::shared_ptr<Clip>& clip, float seconds) {
  // Must come before the resize, since binding a new clip can add targets. With no clip,
  // everything goes to rest.
  const Binding* binding = clip ? &Bind(clip) : nullptr;
  values.resize(targets.size());
  std::ranges::transform(targets, values.begin(), &Target::rest);
  if (binding)
    Sample(*binding, clip->Loops && clip->Length() > 0 ? Repeat(seconds, clip->Length()) : seconds);
  if (fadeElapsed < fadeLength) Fade();
  // By index: switching a node on runs its hooks, which may come back here.
  for (std::size_t i = 0; i < values.size(); ++i) {
    // An owner may have gone since it was bound, or through a hook set off earlier in this loop.
    if (targets[i].owner.IsAlive()) targets[i].property.Set(values[i]);
  }
}

const Pose::Binding& Pose::Bind(const std::shared_ptr<Clip>& clip) {
  // The outcome is kept even when nodes or properties are missing, so each is reported once per
  // clip, and nodes added later are not picked up. The links point at the clip's own tracks, which
  // must therefore stay unchanged.
  const auto [entry, isNew] = bindings.try_emplace(clip);
  Binding& binding = entry->second;
  if (!isNew) return binding;

  for (const Clip::Track& track : clip->Tracks()) {
    Node* node = FindNode(*root, track.Path);
    if (!node) {
      if (!clip->IsPartial) Log::Warning("{}: a clip animates the missing node {}", root->Path(), track.Path);
      continue;
    }
    // Both are other ways to write an existing target: "offset" adds to the resting position, and
    // "quaternion" gives the rotation by x, y, z and w instead of angles.
    const bool isOffset = track.Property == "offset";
    const bool isQuaternion = track.Property == "quaternion";
    const auto target = FindTarget(*node, isOffset ? "position" : isQuaternion ? "rotation" : track.Property);
    if (!target) {
      Log::Error("{}: has no property {} to animate", node->Path(), track.Property);
      continue;
    }
    binding.links.push_back({&track, *target, isOffset});
    // Four channel tracks usually share one target, but Sample must convert it only once each way.
    if (isQuaternion && std::ranges::count(binding.quaternions, *target) == 0) {
      binding.quaternions.push_back(*target);
    }
  }
  return binding;
}

std::optional<std::size_t> Pose::FindTarget(Node& node, const std::string& property) {
  // Clips that animate the same property share a target. Without this, a second clip would take
  // the first one's animated value for the rest value.
  if (const auto known = targetIndex.find({&node, property}); known != targetIndex.end())
    return known->second;

  // "ClipPlayer.enabled" is the property "enabled" of the node's ClipPlayer. A name with no dot
  // belongs to the node itself.
  const auto dot = property.find('.');
  Component* component = dot == property.npos ? nullptr : node.GetByTypeName(property.substr(0, dot));
  auto found =
      component ? ComponentProperty(*component, property.substr(dot + 1)) : NodeProperty(node, property);
  if (!found) return std::nullopt;

  const Vec4 rest = found->Get();
  targets.push_back({.owner = component ? component->GetLifetime() : node.GetLifetime(),
                     .property = std::move(*found),
                     .rest = rest,
                     .isRotation = property == "rotation"});
  return targetIndex[{&node, property}] = targets.size() - 1;
}

void Pose::Sample(const Binding& binding, float seconds) {
  // For the time of sampling these targets hold x, y, z and w instead of angles, so channels
  // without a track keep their part of the resting rotation.
  for (const std::size_t target : binding.quaternions) {
    const Quat rest = FromEuler(Vec3(values[target]));
    values[target] = {rest.x, rest.y, rest.z, rest.w};
  }
  for (const auto& [track, target, isOffset] : binding.links) {
    // The curve's one number fills all four channels. With a resting position of (1, 2, 3), a
    // value of 0.5 for "offset.y" gives y = 2.5 and leaves x and z alone.
    const Vec4 sampled = track->Values.Evaluate(seconds) + (isOffset ? targets[target].rest : Vec4(0));
    if (track->Channel == Clip::ALL_CHANNELS) {
      values[target] = sampled;
    } else {
      values[target][track->Channel] = sampled[track->Channel];
    }
  }
  // The channels were interpolated apart, so the result is rarely of unit length and is normalized
  // before it becomes angles again.
  for (const std::size_t target : binding.quaternions) {
    const Vec4 q = values[target];
    values[target] = Vec4(ToEuler(glm::normalize(Quat(q.w, q.x, q.y, q.z))), 0);
  }
}

void Pose::Fade() {
  // Show calls this only while the elapsed time is below the length, so the length is above zero.
  // A quarter of the way in, the weight is about 0.16.
  const float weight = SmoothStep(0, 1, fadeElapsed / fadeLength);
  // Targets bound since the fade began have no starting value and take the new clip's at once.
  for (std::size_t i = 0; i < fadeStart.size(); ++i) {
    // Blends along the shortest turn: from 350 to 10 degrees about one axis is 20 degrees, where
    // blending the angles would swing back through 180.
    if (targets[i].isRotation) {
      values[i] = Vec4(ToEuler(Slerp(FromEuler(Vec3(fadeStart[i])), FromEuler(Vec3(values[i])), weight)), 0);
    } else {
      values[i] = Lerp(fadeStart[i], values[i], weight);
    }
  }
}

}  // namespace tarvo
