/*
 * Turns stored animation curves into named clips, as they are or mirrored across x.
 * `GetAnimationClips` pairs each type with its object, `SetCurvesOnClip` walks the object's nodes,
 * and a `PathBinder` puts each node's curves into the clip under the names that clips use. In a
 * mirrored clip a node takes the curves of its twin, the node at `MirrorPathId`, with the sign
 * turned where the mirror demands it. Lists that don't match, indices out of range and unknown
 * curve types throw, so the caller never gets half a set.
 */
#include <algorithm>
#include <stdexcept>

#include "base/log.h"
#include "base/strings.h"
#include "engine/anim/clip.h"
#include "game/battle/character/custom_animation_group.h"
#include "game/content/characters/character_loader.h"

namespace tarvo {
namespace {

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

// "m_LocalPosition.x" becomes "position.x" and "localEulerAnglesRaw.y" becomes "rotation.y". A
// transform property that isn't in the table keeps its name.
std::string ClipProperty(CustomCurveType type, const std::string& property) {
  if (type == CustomCurveType::SkinnedMeshRenderer) return "SkinnedMeshRenderer." + property;
  for (const auto& [stored, known] : TRANSFORM_PROPERTIES) {
    if (property.starts_with(stored)) return ReplaceAll(property, stored, known);
  }
  return property;
}

/// The same channel of the other way to store a rotation.
std::string InOtherRotationForm(const std::string& property) {
  return property.starts_with(QUATERNION) ? ReplaceAll(property, QUATERNION, EULER)
                                          : ReplaceAll(property, EULER, QUATERNION);
}

/// Puts the curves of one node of an object into a clip. An index that is out of range throws.
struct PathBinder {
  // These are references, so a binder must not outlive the object or the clip. `SetCurvesOnClip`
  // makes a new one for each node.
  const CustomAnimObject& Object;
  const CustomAnimPathData& Path;
  const std::string& PathName;
  Clip& Target;

  const std::string& PropertyOf(const CustomCurveData& curve) const {
    return Object.PropertyNames.at(curve.PropertyNameId);
  }

  void Bind(CustomCurveType type, const std::string& property, const Curve& curve) const {
    Target.SetCurve(PathName.empty() ? "." : PathName, ClipProperty(type, property), curve);
  }

  // Null when the twin has no curve for the property. The result points into the object's own
  // data.
  const CustomCurveData* FindOnTwin(const std::string& property) const {
    for (const CustomCurveData& curve : Object.Paths.at(Path.MirrorPathId).Curves) {
      if (PropertyOf(curve) == property) return &curve;
    }
    return nullptr;
  }

  void BindMirrored(const CustomCurveData& own) const {
    // The node's own curve only tells which property to fetch; the keys nearly always come from
    // the twin.
    std::string property = Object.PropertyNames.at(own.MirrorPropertyNameId);
    if (!FindOnTwin(property)) {
      // The twin may store its rotation in the other form; a quaternion's w then comes along with its z.
      if (property.ends_with(".w")) return;
      // "m_LocalRotation.y" turns into "localEulerAnglesRaw.y", and the other way round. A
      // property that is no rotation stays the same, is missed again below and gets logged.
      property = InOtherRotationForm(property);
      // A node stored in angles has no w of its own to ask for the twin's. Tying it to z fetches
      // it once, and its sign is kept.
      const CustomCurveData* w = property == "m_LocalRotation.z" ? FindOnTwin("m_LocalRotation.w") : nullptr;
      if (w) Bind(own.Type, PropertyOf(*w), w->Curve);
    }
    const CustomCurveData* twin = FindOnTwin(property);
    if (!twin) {
      Log::Info("Couldn't find mirror for: {0}.{1}", PathName, PropertyOf(own));
    } else if (property == SCALE_X && !Path.IsProp) {
      // A node that is no prop keeps its own x scale. A prop takes its twin's with the sign
      // turned, so 1 becomes -1.
      Bind(own.Type, property, own.Curve);
    } else if (property == SCALE_X || std::ranges::count(NEGATED_PROPERTIES, property) > 0) {
      Bind(own.Type, property, CharacterLoader::GetMirroredCurve(twin->Curve));
    } else {
      Bind(own.Type, property, twin->Curve);
    }
  }
};

void SetCurvesOnClip(const CustomAnimationGroup& group, const CustomAnimObject& object, Clip& clip,
                     bool mirrored) {
  for (std::size_t i = 0; i < object.Paths.size(); ++i) {
    const PathBinder binder{object, object.Paths[i], object.PathNames.at(i), clip};
    // Children of props and the group's excluded paths keep their own curves, even in a mirrored
    // clip.
    const bool takesTwin = mirrored && !binder.Path.IsPropChild &&
                           std::ranges::count(group.MirrorExclusionPaths, binder.PathName) == 0;
    for (const CustomCurveData& curve : binder.Path.Curves) {
      if (curve.Type != CustomCurveType::Transform && curve.Type != CustomCurveType::SkinnedMeshRenderer) {
        throw std::runtime_error("Cannot create animation curves of unknown type");
      }
      if (takesTwin) {
        binder.BindMirrored(curve);
      } else {
        binder.Bind(curve.Type, binder.PropertyOf(curve), curve.Curve);
      }
    }
  }
}

}  // namespace

CharacterLoader::Clips CharacterLoader::GetAnimationClips(const CustomAnimationGroup* animGroup,
                                                          bool mirrored) {
  Clips clips;
  if (!animGroup) return clips;
  // Types and objects belong together by index, so their lists must be equally long.
  if (animGroup->AnimObjects.size() != animGroup->AnimTypes.size()) {
    throw std::runtime_error("Anim data lengths dont match");
  }
  for (std::size_t i = 0; i < animGroup->AnimTypes.size(); ++i) {
    const std::string name(EnumName(animGroup->AnimTypes[i]));
    // A type that is listed twice gets a single clip, to which both objects add their curves.
    Clip& clip = *clips.try_emplace(name, std::make_shared<Clip>()).first->second;
    clip.SetName(name);
    const auto& object = animGroup->AnimObjects[i];
    // Without an object the clip stays in the map under its name, with no curves from this entry.
    if (!object) continue;
    SetCurvesOnClip(*animGroup, *object, clip, mirrored);
    // The base object's curves go into the same clip, after the object's own. Only this one step
    // is taken: an `AdditiveTo` of the base is not followed.
    if (object->AdditiveTo) SetCurvesOnClip(*animGroup, *object->AdditiveTo, clip, mirrored);
  }
  return clips;
}

Curve CharacterLoader::GetMirroredCurve(Curve curve) {
  // Works on a copy, so the stored curve stays as it is. Turning a curve over also turns its
  // slopes: a key of 0.5 with tangents of 2 becomes -0.5 with tangents of -2, at the same time.
  for (Keyframe& key : curve.Keys) {
    key = {key.Time, -key.Value, -key.InTangent, -key.OutTangent};
  }
  return curve;
}

}  // namespace tarvo
