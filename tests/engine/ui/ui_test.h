#pragma once

#include <gmock/gmock.h>

#include "engine/ui/rect_transform.h"
#include "support/engine_test.h"

namespace tarvo {

inline void PrintTo(const Rect& rect, std::ostream* out) {
  *out << fmt::format("({}, {}, {} x {})", rect.x, rect.y, rect.width, rect.height);
}

/// The built theme and parts on a screen of 1080 x 1920, so that a pixel is a canvas unit. No graphics.
class UiTest : public EngineTest {
 protected:
  UiTest() : EngineTest({.Content = true, .ScreenSize = {1080, 1920}}) {}

  /// A screen with these nodes, given as JSON and separated by commas, after its first frame.
  Node& Screen(std::string_view children) {
    Node& screen = Spawn(fmt::format(R"({{"style": "screen", "children": [{}]}})", children));
    RunFrames();
    return screen;
  }

  template <class T>
  static T& The(std::string_view name) {
    return *Handle<T>(Handle<Node>(FindNode(name))->Get<T>());
  }

  /// In whole pixels.
  static Rect AreaOf(std::string_view name) {
    const Rect area = The<RectTransform>(name).ScreenRect();
    return Rect::FromMinMax(glm::round(area.Min()), glm::round(area.Max()));
  }
  static Vec2 MiddleOf(std::string_view name) { return AreaOf(name).Center(); }
};

}  // namespace tarvo
