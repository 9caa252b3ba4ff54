/*
 * Finds joints by name and turns poses into placements. Joints refer to their parents by index,
 * and both Place and ResolveAims walk the list once, relying on parents standing before their
 * children. A pose needs an entry for every joint.
 */
#include "pack/model/skeleton.h"

#include <glm/gtx/euler_angles.hpp>

#include "pack/model/transform.h"

namespace tarvo::pack {

std::optional<int> Skeleton::Find(std::string_view name) const {
  for (size_t i = 0; i < Joints.size(); ++i) {
    if (Joints[i].Name == name) {
      return static_cast<int>(i);
    }
  }
  return std::nullopt;
}

int Skeleton::Twin(int joint) const {
  std::string name = Joints[joint].Name;
  if (name.starts_with("l_") || name.starts_with("r_")) {
    name[0] = name[0] == 'l' ? 'r' : 'l';
  }
  return Find(name).value_or(joint);
}

std::string Skeleton::PathOf(int joint) const {
  const Joint& self = Joints[joint];
  return self.Parent == Joint::NO_PARENT ? self.Name : PathOf(self.Parent) + "/" + self.Name;
}

glm::vec3 Skeleton::Offset(int joint) const {
  const Joint& self = Joints[joint];
  // A plain difference is enough because joints are built unturned.
  return self.Parent == Joint::NO_PARENT ? self.At : self.At - Joints[self.Parent].At;
}

Pose Skeleton::RestPose() const {
  Pose pose;
  for (const Joint& joint : Joints) {
    pose.push_back(joint.Rest);
  }
  return pose;
}

std::vector<glm::mat4> Skeleton::Place(const Pose& pose) const {
  std::vector<glm::mat4> placed;
  for (size_t i = 0; i < Joints.size(); ++i) {
    const glm::mat4 local = Placement(Offset(static_cast<int>(i)) + pose[i].Move, pose[i].Turn, pose[i].Size);
    // The parent's matrix must already be in the list, hence the order of joints.
    placed.push_back(Joints[i].Parent == Joint::NO_PARENT ? local : placed[Joints[i].Parent] * local);
  }
  return placed;
}

void Skeleton::ResolveAims(Pose& pose) const {
  for (size_t i = 0; i < Joints.size(); ++i) {
    if (!Joints[i].Aimed) {
      continue;
    }
    glm::mat4 inherited(1);
    // Gathers the ancestors' turns but stops short of joint 0, whose turn the aimed joint still
    // follows.
    for (int parent = Joints[i].Parent; parent > 0; parent = Joints[parent].Parent) {
      inherited = Rotation(pose[parent].Turn) * inherited;
    }
    glm::vec3 angles;
    // The transpose of a rotation is its inverse. Under a parent yawed by 30, an aim of 50 becomes
    // 20; a second call would make it -10, so resolve a pose once.
    glm::extractEulerAngleYXZ(glm::transpose(inherited) * Rotation(pose[i].Turn), angles.y, angles.x,
                              angles.z);
    pose[i].Turn = glm::degrees(angles);
  }
}

}  // namespace tarvo::pack
