/*
 * Keeps the picture's size and place in one engine service and derives density and diagonal from
 * the size. `SetPictureArea` sets the corner first and then goes through `SetSize`, so a handler
 * of the resize event sees both anew. A move without a change of size raises nothing.
 */
#include "engine/os/display.h"

#include "engine/os/window.h"
#include "engine/scene/engine.h"

namespace tarvo {
namespace {

// The picture stands for the screen of a phone, so finger distances keep their share of it at any size.
constexpr float PICTURE_WIDTH_INCHES = 2.7f;

struct DisplayState {
  IVec2 Size = Engine::Options().ScreenSize;
  Vec2 Corner{0, 0};
  Event<> onResized;
  bool IsKeptAwake = false;
};

DisplayState& State() {
  return Engine::Service<DisplayState>();
}

}  // namespace

IVec2 Display::Size() {
  return State().Size;
}

float Display::Dpi() {
  return static_cast<float>(Width()) / PICTURE_WIDTH_INCHES;
}

float Display::DiagonalInches() {
  return glm::length(Vec2(Size())) / Dpi();
}

Event<>& Display::OnResized() {
  return State().onResized;
}

void Display::SetSize(IVec2 size) {
  size = glm::max(size, IVec2(1));
  if (std::exchange(State().Size, size) != size) State().onResized();
}

Rect Display::PictureArea() {
  return {State().Corner.x, State().Corner.y, static_cast<float>(Width()), static_cast<float>(Height())};
}

void Display::SetPictureArea(const Rect& area) {
  State().Corner = area.Min();
  // Rounded, as the cast alone would turn 1079.9 into 1079.
  SetSize(IVec2(glm::round(area.Size())));
}

void Display::SetKeepAwake(bool keepAwake) {
  State().IsKeptAwake = keepAwake;
  if (Window* window = Engine::GetWindow()) window->SetKeepAwake(keepAwake);
}

bool Display::IsKeptAwake() {
  return State().IsKeptAwake;
}

}  // namespace tarvo
