// Components that keep a prop moving without an animator.
#pragma once

#include "engine/scene/behaviour.h"

namespace tarvo {

/// Bobs to and fro about the place in the world where it was created.
class Floating : public Component {
 public:
  Floating() = default;
  void Describe(Fields& fields) override;

 protected:
  Floating(float reach, Vec3 along) : length(reach), direction(along) {}

 private:
  void OnCreate() override;
  void Update() override;

  float length = 0.05f;
  float speed = 1;  // Radians a second.
  Vec3 direction = AXIS_UP;
  float currentAngle = 0;
  Vec3 startPos{0};
};

/// Drifts far, towards the viewer and away.
class DFloating : public Floating {
 public:
  DFloating() : Floating(3, AXIS_FORWARD) {}
};

/// Advances its node's Euler angles.
class RotateOverTime : public Component {
 public:
  void Describe(Fields& fields) override { fields.Optional("rotation", rotation); }

 private:
  void Update() override;

  Vec3 rotation{0};  // Degrees a second.
  Vec3 angles{0};
  Quat applied = NO_ROTATION;
};

/// Turns about an axis of the world.
class DemoRotate : public Component {
 public:
  void Describe(Fields& fields) override;

 private:
  void Update() override;

  Vec3 rotateAxis = AXIS_UP;
  float rotateSpeed = 10;  // Degrees a second.
};

/// Paces across the stage and back.
class Walking : public Component {
 public:
  void Describe(Fields& fields) override;

 private:
  void OnCreate() override { FaceDirection(); }
  void Update() override;
  void FaceDirection() { GetNode().SetRotation(LookRotation(direction)); }

  float speed = 1;
  Vec3 direction{-1, 0, 0};
};

/// Follows the camera's shake sideways, and so stays put in the picture.
class PinChildTransformToParent : public Component {
 private:
  void Start() override;
  void Update() override;

  Handle<Node> parentTransform;
};

}  // namespace tarvo
