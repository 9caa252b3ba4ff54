#pragma once

#include <glm/glm.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo::pack {

/// The scale of a joint that hides what it carries. Zero would leave its normals undefined.
constexpr float HIDDEN_SCALE = 0.001f;

/// How a joint departs from where the model was built.
struct JointPose {
  glm::vec3 Move{0};
  glm::vec3 Turn{0};  ///< Euler angles in degrees.
  glm::vec3 Size{1};
};

/// One entry for each joint of a skeleton.
using Pose = std::vector<JointPose>;

struct Joint {
  static constexpr int NO_PARENT = -1;

  std::string Name;
  int Parent = NO_PARENT;
  glm::vec3 At{};      ///< In model space. Joints are built unturned.
  JointPose Rest;      ///< The pose when no clip says otherwise.
  bool Aimed = false;  ///< Poses give its turn relative to the first joint, whatever its parents do.
  bool Snaps = false;  ///< Jumps from key to key.
  float Lag = 0;       ///< Seconds by which it trails the key poses.
};

/// The joints of a model, parents before their children. "l_" and "r_" begin the names of twins.
struct Skeleton {
  std::vector<Joint> Joints;

  std::optional<int> Find(std::string_view name) const;

  /// The same joint on the other side; the joint itself when it has no twin.
  int Twin(int joint) const;

  /// "root/hips/spine"
  std::string PathOf(int joint) const;

  /// Where the joint was built, relative to its parent.
  glm::vec3 Offset(int joint) const;

  Pose RestPose() const;

  /// Every joint's placement in model space.
  std::vector<glm::mat4> Place(const Pose& pose) const;

  /// Restates the turns of aimed joints relative to their parents.
  void ResolveAims(Pose& pose) const;
};

}  // namespace tarvo::pack
