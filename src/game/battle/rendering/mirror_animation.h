#pragma once

#include <string>
#include <vector>

#include "engine/scene/behaviour.h"

namespace tarvo {

class SkinnedMeshRenderer;

/// Shows a model's animation as its mirror image across the local YZ plane, for the player on the right.
/// It mirrors the pose in place every frame, so the clips must write every value that they mirror.
///
/// "l_NAME" and "r_NAME" change places, as do blend shapes "NAME_L" and "NAME_R". A "prop_NAME" is flipped as
/// a whole. An "fx_NAME", a node tagged "NoMirror", and all below them are left alone.
class MirrorAnimation : public Component {
 public:
  /// The nodes that have one name, but for the side.
  struct TransformMirror {
    static std::string GetMapName(const std::string& name, bool isPropChild);
    void Assign(Node& node, bool isPropChild);
    void Mirror() const;

    std::string mapName;
    Handle<Node> left;
    Handle<Node> right;
    Handle<Node> center;
    bool IsProp = false;
    bool IsPropChild = false;
  };

  struct BlendshapeMirror {
    void Mirror() const;

    Handle<SkinnedMeshRenderer> renderer;
    int index1 = 0;
    int index2 = 0;
  };

  struct MirrorMap {
    /// Parents come before their children.
    std::vector<TransformMirror> transformMirrorMap;
    std::vector<BlendshapeMirror> blendshapeMirrorMap;
  };

  static MirrorMap BuildMirrorMap(Node& root);
  static void MirrorPose(const MirrorMap& map);
  static void MirrorPose(Node& root) { MirrorPose(BuildMirrorMap(root)); }

  static bool IsVfx(std::string_view name);
  /// Renames an effect that is put on a model, so that the mirror does not take it for a joint.
  static void MarkAsVfx(Node& effect);

 private:
  static void BuildTransformMap(Node& node, bool isPropChild, std::vector<TransformMirror>& outMap);
  static std::vector<BlendshapeMirror> BuildBlendshapeMap(Node& root);

  void Start() override { mirrorMap = BuildMirrorMap(GetNode()); }
  void LateUpdate() override { MirrorPose(mirrorMap); }

  MirrorMap mirrorMap;
};

}  // namespace tarvo
