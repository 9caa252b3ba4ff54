// The stored curves from which the character loader builds a model's clips, as authored or mirrored.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/curve.h"
#include "engine/assets/asset.h"
#include "game/battle/character/character_anim_type.h"

namespace tarvo {

/// What an animated property belongs to.
enum class CustomCurveType { Unknown, Transform, SkinnedMeshRenderer };

struct CustomCurveData {
  void Describe(Fields& fields);

  /// Both index the object's `PropertyNames`.
  int PropertyNameId = 0;
  int MirrorPropertyNameId = 0;
  CustomCurveType Type = CustomCurveType::Unknown;
  tarvo::Curve Curve;
};

/// The curves of one node.
struct CustomAnimPathData {
  void Describe(Fields& fields);

  /// The index in the object's `Paths` of the node that mirrors this one.
  int MirrorPathId = 0;
  /// A prop's x scale changes sign in the mirror; what lies under a prop is never mirrored.
  bool IsProp = false;
  bool IsPropChild = false;
  std::vector<CustomCurveData> Curves;
};

class CustomAnimObject : public Asset {
 public:
  static constexpr std::string_view KIND = "custom_anim_object";

  void Describe(Fields& fields);

  /// Further curves for the same clip.
  std::shared_ptr<CustomAnimObject> AdditiveTo;
  /// Relative to the model's root, and parallel to `Paths`.
  std::vector<std::string> PathNames;
  std::vector<std::string> PropertyNames;
  std::vector<CustomAnimPathData> Paths;
};

/// One animation set of one character.
class CustomAnimationGroup : public Asset {
 public:
  static constexpr std::string_view KIND = "custom_animation_group";

  void Describe(Fields& fields);

  /// Nodes that keep their own curves in the mirror.
  std::vector<std::string> MirrorExclusionPaths;
  /// The clip that each of `AnimObjects` goes into.
  std::vector<CharacterAnimType> AnimTypes;
  std::vector<std::shared_ptr<CustomAnimObject>> AnimObjects;
};

}  // namespace tarvo
