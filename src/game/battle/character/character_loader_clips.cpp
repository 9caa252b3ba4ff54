/*
 * Turns a character's stored animation data into clips, one for each animation name, and mirrors
 * them on request. GetAnimationClips walks the group and calls SetCurvesOnClip for an object and
 * then for the base it is additive to; that in turn hands each curve to a PathBinder, which writes
 * it to the clip as stored or swaps in the twin node's curve. Mirroring can look properties up in
 * a map from name to index, built before the curves are bound. Mismatched lists and unknown curve
 * types throw, while a missing twin curve is left out.
 */
#include <algorithm>
#include <stdexcept>

#include "base/log.h"
#include "base/strings.h"
#include "engine/anim/clip.h"
#include "game/battle/character/character_loader.h"
#include "game/battle/character/custom_animation_group.h"

namespace tarvo {
namespace {

using PropertyNameMap = CharacterLoader::PropertyNameMap;

constexpr std::string_view QUATERNION = "m_LocalRotation";
constexpr std::string_view EULER = "localEulerAnglesRaw";
constexpr std::string_view SCALE_X = "m_LocalScale.x";

/// What changes its sign in a mirror across x.
constexpr std::string_view NEGATED_PROPERTIES[] = {"m_LocalPosition.x", "localEulerAnglesRaw.y",
                                                   "localEulerAnglesRaw.z", "m_LocalRotation.y",
                                                   "m_LocalRotation.z"};

/// The stored names of a node's placement, and the names that clips know them by.
constexpr std::pair<std::string_view, std::string_view> TRANSFORM_PROPERTIES[] = {
    {"m_LocalPosition", "position"},
    {"m_LocalScale", "scale"},
    {QUATERNION, "quaternion"},
    {EULER, "rotation"}};

std::string ClipProperty(CustomCurveType type, const std::string& property) {
  if (type == CustomCurveType::SkinnedMeshRenderer) return "SkinnedMeshRenderer." + property;
  // "m_LocalPosition.x" becomes "position.x"; a name that matches no entry is passed through as it
  // is.
  for (const auto& [stored, known] : TRANSFORM_PROPERTIES) {
    if (property.starts_with(stored)) return ReplaceAll(property, stored, known);
  }
  return property;
}

/// The same channel of the other way to store a rotation.
std::string InOtherRotationForm(const std::string& property) {
  // "localEulerAnglesRaw.z" becomes "m_LocalRotation.z", and the reverse.
  if (property.starts_with(QUATERNION)) return std::string(EULER) + property.substr(QUATERNION.size());
  if (property.starts_with(EULER)) return std::string(QUATERNION) + property.substr(EULER.size());
  return property;
}

/// Each name at its index; a later list overrides an earlier one for the same name.
void AddNames(const CustomAnimObject& object, PropertyNameMap& names) {
  for (int i = 0; i < std::ssize(object.PropertyNames); ++i) {
    names[object.PropertyNames[i]] = i;
  }
}

/// Puts the curves of one node of an object into a clip. An index that is out of range throws.
struct PathBinder {
  const CustomAnimObject& Object;
  const CustomAnimPathData& Path;
  const std::string& PathName;
  const PropertyNameMap& Names;
  Clip& Target;

  const std::string& PropertyAt(int id) const { return Object.PropertyNames.at(id); }

  void Bind(CustomCurveType type, const std::string& property, const Curve& curve) const {
    Target.SetCurve(PathName.empty() ? "." : PathName, ClipProperty(type, property), curve);
  }

  /// The twin's first curve of the property with that index.
  const CustomCurveData* OnTwin(int propertyId) const {
    for (const CustomCurveData& curve : Object.Paths.at(Path.MirrorPathId).Curves) {
      if (curve.PropertyNameId == propertyId) return &curve;
    }
    return nullptr;
  }

  const CustomCurveData* OnTwin(const std::string& property) const {
    const auto id = Names.find(property);
    return id == Names.end() ? nullptr : OnTwin(id->second);
  }

  void BindMirrored(const CustomCurveData& own) const {
    const CustomCurveData* twin = OnTwin(own.MirrorPropertyNameId);
    if (!twin) {
      // The twin may store its rotation in the other form; a quaternion's w then comes along with its z.
      std::string property = PropertyAt(own.MirrorPropertyNameId);
      // Euler angles have no w, so a quaternion's w has no counterpart on such a twin and is
      // dropped without a log entry.
      if (property.ends_with(".w")) return;
      property = InOtherRotationForm(property);
      // The name is now in the twin's form, so this is the case of an own Euler z. Three Euler
      // channels ask for x, y and z of the quaternion, and no curve would ask for w. It is bound
      // with its sign kept.
      if (property == "m_LocalRotation.z") {
        if (const CustomCurveData* w = OnTwin("m_LocalRotation.w"))
          Bind(own.Type, PropertyAt(w->PropertyNameId), w->Curve);
      }
      twin = OnTwin(property);
      if (!twin)
        return Log::Info("Couldn't find mirror for: {0}.{1}", PathName, PropertyAt(own.PropertyNameId));
    }
    const std::string& property = PropertyAt(twin->PropertyNameId);
    // An ordinary node keeps its own x scale, neither swapped nor negated; a prop takes the twin's
    // with the sign turned, which flips its shape.
    if (property == SCALE_X && !Path.IsProp) {
      Bind(own.Type, property, own.Curve);
    } else if (property == SCALE_X || std::ranges::count(NEGATED_PROPERTIES, property) > 0) {
      Bind(own.Type, property, CharacterLoader::GetMirroredCurve(twin->Curve));
    } else {
      Bind(own.Type, property, twin->Curve);
    }
  }
};

}  // namespace

CharacterLoader::Clips CharacterLoader::GetAnimationClips(const CustomAnimationGroup* animGroup,
                                                          bool mirrored) {
  Clips clips;
  if (!animGroup) return clips;
  // The two lists run in parallel: the type at an index names the object at the same index.
  if (animGroup->AnimObjects.size() != animGroup->AnimTypes.size()) {
    throw std::runtime_error("Anim data lengths dont match");
  }
  for (std::size_t i = 0; i < animGroup->AnimTypes.size(); ++i) {
    const std::string name(EnumName(animGroup->AnimTypes[i]));
    // A type that occurs twice keeps its first clip, and both objects' curves go into it. An entry
    // without an object still yields a clip, but adds no curves.
    Clip& clip = *clips.try_emplace(name, std::make_shared<Clip>()).first->second;
    clip.SetName(name);
    const auto& object = animGroup->AnimObjects[i];
    if (!object) continue;
    // An object and its base share one map, the base's indices winning.
    PropertyNameMap names;
    if (mirrored) {
      AddNames(*object, names);
      if (object->AdditiveTo) AddNames(*object->AdditiveTo, names);
    }
    const PropertyNameMap* map = mirrored ? &names : nullptr;
    SetCurvesOnClip(*animGroup, *object, clip, mirrored, map);
    if (object->AdditiveTo) SetCurvesOnClip(*animGroup, *object->AdditiveTo, clip, mirrored, map);
  }
  return clips;
}

void CharacterLoader::SetCurvesOnClip(const CustomAnimationGroup& animGroup,
                                      const CustomAnimObject& animObject, Clip& clip, bool mirrored,
                                      const PropertyNameMap* propertyNameMap) {
  PropertyNameMap ownNames;
  // Without a caller's map the object has to supply the names itself, or the lookup by name for
  // the other rotation form would find nothing.
  if (mirrored && !propertyNameMap) AddNames(animObject, ownNames);
  const PropertyNameMap& names = propertyNameMap ? *propertyNameMap : ownNames;

  for (std::size_t i = 0; i < animObject.Paths.size(); ++i) {
    const PathBinder binder{animObject, animObject.Paths[i], animObject.PathNames.at(i), names, clip};
    // The child of a prop and the excluded paths keep their own motion unreflected even in a
    // mirrored clip.
    const bool takesTwin = mirrored && !binder.Path.IsPropChild &&
                           std::ranges::count(animGroup.MirrorExclusionPaths, binder.PathName) == 0;
    for (const CustomCurveData& curve : binder.Path.Curves) {
      if (curve.Type != CustomCurveType::Transform && curve.Type != CustomCurveType::SkinnedMeshRenderer) {
        throw std::runtime_error("Cannot create animation curves of unknown type");
      }
      if (takesTwin) {
        binder.BindMirrored(curve);
      } else {
        binder.Bind(curve.Type, binder.PropertyAt(curve.PropertyNameId), curve.Curve);
      }
    }
  }
}

Curve CharacterLoader::GetMirroredCurve(Curve curve) {
  for (Keyframe& key : curve.Keys) {
    // The tangents turn with the value, or the curve would bend the wrong way between keys: value
    // 2 with tangents 1 and -3 becomes -2 with -1 and 3. The time stays.
    key = {key.Time, -key.Value, -key.InTangent, -key.OutTangent};
  }
  return curve;
}

}  // namespace tarvo
