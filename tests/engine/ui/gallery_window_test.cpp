/*
 * Drives the gallery through a real X11 window, with input from xdotool instead of the engine's
 * own test input. VirtualDisplay is the first base of the fixture, so its server runs and the
 * environment names it before EngineTest opens the window, and both outlast the engine. The
 * helpers wait for xdotool to exit and then run a few frames, and the test waits on conditions
 * where an effect may come later still.
 */
#include "base/child_process.h"
#include "engine/os/display.h"
#include "engine/render/graphics.h"
#include "engine/ui/controls/input_field.h"
#include "engine/ui/controls/slider.h"
#include "gallery/gallery.h"
#include "support/engine_test.h"

namespace tarvo {
namespace {

/// A display of its own for as long as it lives.
class VirtualDisplay {
 public:
  VirtualDisplay()
      : server("/usr/bin/Xvfb", {"-displayfd", "1", "-screen", "0", "1600x1200x24", "-nolisten", "tcp"}) {
    // With -displayfd 1 the server picks a free display number itself and prints it once it
    // accepts connections, so reading the line also waits for the start.
    constexpr double START_TIMEOUT = 60;
    const auto number = server.ReadLine(START_TIMEOUT);
    if (!number) throw std::runtime_error("The virtual display did not start");
    Override("DISPLAY", ":" + *number);
    Override("SDL_VIDEODRIVER", "x11");
  }

  ~VirtualDisplay() {
    for (const auto& [name, value] : former) {
      value ? setenv(name, value->c_str(), 1) : unsetenv(name);
    }
  }

 private:
  void Override(const char* name, const std::string& value) {
    // The old value is copied before setenv, which may invalidate the pointer from getenv. Only
    // the pointer to the name is kept, so pass a literal.
    const char* before = std::getenv(name);
    former.emplace_back(name, before ? std::optional<std::string>(before) : std::nullopt);
    setenv(name, value.c_str(), 1);
  }

  ChildProcess server;
  std::vector<std::pair<const char*, std::optional<std::string>>> former;
};

class GalleryWindowTest : private VirtualDisplay, public EngineTest {
 protected:
  GalleryWindowTest() : EngineTest({.Content = true, .Graphics = true, .InWindow = true}) {
    Graphics::SetDrawing(true);
    RunFrames(2);
  }

  /// Works the display's own pointer and keyboard.
  void Send(const std::vector<std::string>& commands) {
    ASSERT_EQ(ChildProcess("/usr/bin/xdotool", commands).Wait(), 0);
    RunFrames(3);
  }

  void PointAt(std::string_view name) {
    const IVec2 point = PositionOf(WaitForNode(name));
    // X counts y from the top and the engine from the bottom: in a window 1000 high, y 300 becomes
    // 700. The %1 stands for the first window the search found.
    Send({"search", "--sync", "--name", Engine::Options().Title, "windowfocus", "mousemove", "--window", "%1",
          std::to_string(point.x), std::to_string(Display::Height() - point.y)});
  }

  void Click(std::string_view name) {
    PointAt(name);
    Send({"click", "1"});
  }

  const std::shared_ptr<void> keepsRealSpeed = Engine::ExpectAnswer();
  Gallery gallery;
};

TEST_F(GalleryWindowTest, TakesRealPointerAndKeyInput) {
  Click("VersusButton");
  WaitForNode("Reward");
  Send({"key", "Escape"});
  WaitUntilGone("Reward");

  Send({"key", "s"});
  Click("NameField");
  const InputField& field = *WaitForNode("NameField").Get<InputField>();
  WaitUntil([&] { return field.IsFocused(); }, "the field to take the keyboard");
  // BackSpace takes the x away again, which leaves Vekt.
  Send({"key", "V", "e", "k", "x", "BackSpace", "t", "Return"});
  WaitUntil([&] { return !field.IsFocused(); }, "the typing to end");
  EXPECT_EQ(field.Text(), "Vekt");

  const Slider& slider = *WaitForNode("SwipeSlider").Get<Slider>();
  PointAt("SwipeSlider");
  Send({"mousedown", "1", "mousemove_relative", "160", "0", "mouseup", "1"});
  WaitUntil([&] { return slider.Value() == 1; }, "the slider to reach its end");
  Screenshot("gallery_window");
}

}  // namespace
}  // namespace tarvo
