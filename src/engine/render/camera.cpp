/*
 * Keeps the enabled cameras in a shared list and converts between world, viewport and screen. The
 * projection and the point conversions rest on `ViewSizeAt`, which takes its aspect from the
 * rounded `PixelRect`, so what is drawn and what is computed agree. Only the node's position and
 * rotation are read, which is why its scale has no effect.
 */
#include "engine/render/camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/os/display.h"
#include "engine/render/graphics.h"
#include "engine/render/render_texture.h"
#include "engine/scene/behaviour.h"

namespace tarvo {
namespace {

const RegisterComponent<Camera> REGISTRATION("Camera");

// At 0 degrees the view would have no height, and towards 180 the tangent of half the angle grows
// without limit.
constexpr float MIN_FIELD_OF_VIEW = 0.01f;
constexpr float MAX_FIELD_OF_VIEW = 179;

std::vector<Camera*> enabledCameras;

}  // namespace

std::vector<Camera*> Camera::All() {
  std::vector<Camera*> cameras = enabledCameras;
  // False sorts before true, so cameras with a target texture come first, then rising depth. The
  // stable sort leaves equal ones in the order in which they were enabled.
  std::ranges::stable_sort(
      cameras, {}, [](const Camera* camera) { return std::pair(!camera->TargetTexture, camera->Depth); });
  return cameras;
}

Camera* Camera::Main() {
  const auto found = std::ranges::find(enabledCameras, "MainCamera",
                                       [](const Camera* camera) { return camera->GetNode().Tag(); });
  return found == enabledCameras.end() ? nullptr : *found;
}

void Camera::Describe(Fields& fields) {
  fields.Optional("orthographic", Orthographic);
  fields.Optional("orthographicSize", OrthographicSize);
  fields.Optional("fieldOfView", FieldOfView);
  fields.Optional("nearPlane", NearPlane);
  fields.Optional("farPlane", FarPlane);
  fields.Optional("viewport", Viewport);
  fields.Optional("cullingMask", CullingMask);
  fields.Optional("clearFlags", ClearFlags);
  fields.Optional("backgroundColor", BackgroundColor);
  fields.Optional("depth", Depth);
  fields.Optional("smoothEdges", SmoothEdges);
}

void Camera::Render() {
  Graphics::RenderOnDemand(*this);
}

Rect Camera::PixelRect() const {
  const Vec2 size = TargetTexture ? TargetTexture->Size() : Vec2(Display::Size());
  // Rounds the edges, not the size, so two viewports that share an edge meet without a gap or an
  // overlap.
  const auto toPixels = [size](Vec2 fraction) { return glm::round(glm::clamp(fraction, 0.0f, 1.0f) * size); };
  return Rect::FromMinMax(toPixels(Viewport.Min()), toPixels(Viewport.Max()));
}

float Camera::Aspect() const {
  const Rect pixels = PixelRect();
  return pixels.IsEmpty() ? 1 : pixels.width / pixels.height;
}

Vec2 Camera::ViewSizeAt(float distance) const {
  const float angle = glm::radians(glm::clamp(FieldOfView, MIN_FIELD_OF_VIEW, MAX_FIELD_OF_VIEW));
  // A field of view of 60 degrees at distance 10 gives a height of about 11.55. An orthographic
  // size of 5 gives 10 at any distance.
  const float height = 2 * (Orthographic ? OrthographicSize : distance * std::tan(angle / 2));
  return {height * Aspect(), height};
}

Mat4 Camera::ViewMatrix() const {
  // The inverse of the node's placement: the conjugate undoes a unit rotation, after the position
  // has been subtracted.
  return glm::translate(glm::mat4_cast(glm::conjugate(GetNode().Rotation())), -GetNode().Position());
}

Mat4 Camera::ProjectionMatrix() const {
  // A frustum is given by its extent on the near plane.
  const Vec2 half = ViewSizeAt(NearPlane) / 2.0f;
  return Orthographic ? glm::orthoLH_NO(-half.x, half.x, -half.y, half.y, NearPlane, FarPlane)
                      : glm::frustumLH_NO(-half.x, half.x, -half.y, half.y, NearPlane, FarPlane);
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
  const Vec3 local = glm::conjugate(GetNode().Rotation()) * (world - GetNode().Position());
  const Vec2 size = ViewSizeAt(local.z);
  // In the plane of a perspective camera the size is 0, and the point is put at the centre. Behind
  // it the size is negative, so x and y come out mirrored; the negative z tells the two cases
  // apart.
  return {(size.y == 0 ? Vec2(0) : Vec2(local) / size) + 0.5f, local.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  const Vec3 point = WorldToViewportPoint(world);
  const Rect pixels = PixelRect();
  return {pixels.Min() + Vec2(point) * pixels.Size(), point.z};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 viewport) const {
  const Vec3 local((Vec2(viewport) - 0.5f) * ViewSizeAt(viewport.z), viewport.z);
  return GetNode().Position() + GetNode().Rotation() * local;
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  const Rect pixels = PixelRect();
  // At least one pixel, so that an empty viewport does not divide by zero.
  return ViewportToWorldPoint({(Vec2(screen) - pixels.Min()) / glm::max(pixels.Size(), 1.0f), screen.z});
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
  const Vec3 origin = ScreenToWorldPoint({screen, NearPlane});
  // Taking two points makes this work for both projections: the rays of an orthographic camera
  // come out parallel.
  return {origin, Normalized(ScreenToWorldPoint({screen, FarPlane}) - origin)};
}

std::vector<ImageEffect*> Camera::ImageEffects() const {
  std::vector<ImageEffect*> effects;
  for (const auto& component : GetNode().Components()) {
    auto* effect = dynamic_cast<ImageEffect*>(component.get());
    if (effect && component->IsEnabled()) effects.push_back(effect);
  }
  return effects;
}

void Camera::OnEnable() {
  // Appending keeps the order of enabling, on which `Main` and ties in `All` depend.
  enabledCameras.push_back(this);
}

void Camera::OnDisable() {
  std::erase(enabledCameras, this);
}

}  // namespace tarvo
