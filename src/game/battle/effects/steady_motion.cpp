/*
 * Moves or turns nodes in `Update`, with steps scaled by the frame's time so that the pace does
 * not hang on the frame rate. Floating works out its position afresh from a stored start, whereas
 * Walking and the two rotators build on the last frame. The pin has no pace and copies a camera
 * offset.
 */
#include "game/battle/effects/steady_motion.h"

#include <numbers>

#include "game/battle/camera/camera_manager.h"

namespace tarvo {
namespace {

const RegisterComponent<Floating> FLOATING("Floating");
const RegisterComponent<DFloating> DEPTH_FLOATING("DFloating");
const RegisterComponent<RotateOverTime> ROTATE_OVER_TIME("RotateOverTime");
const RegisterComponent<DemoRotate> DEMO_ROTATE("DemoRotate");
const RegisterComponent<Walking> WALKING("Walking");
const RegisterComponent<PinChildTransformToParent> PIN("PinChildTransformToParent");

constexpr float FULL_TURN = 2 * std::numbers::pi_v<float>;
constexpr float WALK_LIMIT = 5;

}  // namespace

void Floating::Describe(Fields& fields) {
  fields.Optional("Length", length);
  fields.Optional("speed", speed);
  fields.Optional("direction", direction);
}

void Floating::OnCreate() {
  startPos = GetNode().Position();
  direction = Normalized(direction);
}

void Floating::Update() {
  // Wrapping at a full turn leaves the sine unchanged and keeps the angle small enough for fine
  // steps.
  currentAngle = Repeat(currentAngle + Time::DeltaTime() * speed, FULL_TURN);
  // Set from `startPos`, so rounding does not add up, and a move made by other code is
  // overwritten.
  GetNode().SetPosition(startPos + direction * (std::sin(currentAngle) * length));
}

void RotateOverTime::Update() {
  // Angles read back from a rotation fold over at a quarter turn about X, where the node would get stuck.
  if (GetNode().LocalRotation() != applied) angles = GetNode().LocalEuler();
  angles = glm::mod(angles + rotation * Time::DeltaTime(), 360.0f);
  GetNode().SetLocalEuler(angles);
  // Read back from the node, so that the test above finds a difference when other code has turned
  // it.
  applied = GetNode().LocalRotation();
}

void DemoRotate::Describe(Fields& fields) {
  fields.Optional("rotateAxis", rotateAxis);
  fields.Optional("rotateSpeed", rotateSpeed);
}

void DemoRotate::Update() {
  GetNode().RotateAround(GetNode().Position(), rotateAxis, rotateSpeed * Time::DeltaTime());
}

void Walking::Describe(Fields& fields) {
  fields.Optional("speed", speed);
  fields.Optional("direction", direction);
}

void Walking::Update() {
  Vec3 position = GetNode().Position() + direction * (speed * Time::DeltaTime());
  // Only on the way out: while time stands still, a walker at the edge would turn on every frame.
  if (std::abs(position.x) >= WALK_LIMIT && position.x * direction.x > 0) {
    // With the default direction, a step to -5.02 is put back to -5 and the direction becomes 1.
    // The product is then negative, so no second turn follows.
    position.x = WALK_LIMIT * direction.x;
    direction = -direction;
    FaceDirection();
  }
  GetNode().SetPosition(position);
}

void PinChildTransformToParent::Start() {
  // Without a camera manager the handle stays empty and `Update` leaves the node alone.
  if (CameraManager::instance()) parentTransform = CameraManager::instance()->Offset;
}

void PinChildTransformToParent::Update() {
  if (!parentTransform) return;
  GetNode().SetLocalPosition({parentTransform->LocalPosition().x, GetNode().LocalPosition().y, 0});
}

}  // namespace tarvo
