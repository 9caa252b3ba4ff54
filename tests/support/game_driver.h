#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/files.h"
#include "base/log.h"
#include "base/manual_clock.h"
#include "base/random_source.h"
#include "engine/input/input.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene.h"

namespace tarvo {

struct DriverOptions {
  /// Mounts the built content; the test program then NEEDS the target `content`.
  bool Content = false;
  /// Opens a GL context that needs no display. Frames are drawn only for screenshots. Under `./dev shots`
  /// every driver with content has one.
  bool Graphics = false;
  /// With `Graphics`: a window on the display instead, which takes real input.
  bool InWindow = false;
  /// Under `./dev shots`, TARVO_SHOTS_SIZE ("414x736") replaces the usual size, to look at another window.
  IVec2 ScreenSize{540, 960};
  /// Empty for a new, temporary one.
  std::filesystem::path ProfileFolder = {};
  std::optional<DateTime> StartTime = std::nullopt;
  /// For a game that goes by a real server's calendar: its own calendar never runs slower than real time,
  /// however slowly the machine makes frames, so that what it reckons by the server's time is as on a quiet
  /// machine. The frames and their timers keep to the simulated clock.
  bool KeepsUpWithRealTime = false;
  std::uint64_t Seed = 1;
  /// A sound event that no loaded bank has is logged as a warning; with this it fails the test as an error
  /// does. For a game that loads its own banks, where such a sound is one that the player misses.
  bool MissingSoundsFail = false;
};

/// Plays the player's part against a whole engine: through real input, on a simulated clock that runs as fast
/// as the machine allows, and at real speed while an answer is outstanding or another thread of the process
/// is still at work. Any error in the log fails the test. An operation that cannot be done throws, which
/// ends the test with the reason.
class GameDriver {
 public:
  static constexpr double DEFAULT_TIMEOUT = 30;

  explicit GameDriver(DriverOptions options = {});
  virtual ~GameDriver();

  /// Ends the engine and starts a new one on the same profile and clock.
  void RestartEngine();
  ManualClock& GetClock() { return clock; }

  // Time. A frame lasts as long as the target frame rate says. A wait gives up once its timeout has passed
  // both on the simulated clock and in real time: that clock runs far ahead on a quiet machine, and on a busy
  // one it can run ahead of work that the driver does not see, such as a server's.

  void RunFrames(int count = 1);
  void RunSeconds(double seconds);
  /// `what` names the condition in the failure.
  void WaitUntil(const std::function<bool()>& condition, std::string_view what = "a condition",
                 double timeout = DEFAULT_TIMEOUT);

  // Nodes, by name or as "Ancestor/Descendant" with any nodes between the two.

  /// The first active match, or null.
  static Node* FindNode(std::string_view name);
  Node& WaitForNode(std::string_view name, double timeout = DEFAULT_TIMEOUT);
  void WaitUntilGone(std::string_view name, double timeout = DEFAULT_TIMEOUT);

  // Input. Positions are pixels from the bottom left corner.

  /// Waits until a node of that name is uncovered, interactable and nearly at rest, and taps its middle.
  void Tap(std::string_view name, double timeout = DEFAULT_TIMEOUT);
  /// The middle of an interface node.
  static Vec2 PositionOf(const Node& node);
  void TapAt(Vec2 position);
  void TouchDown(Vec2 position, int finger = 0);
  void TouchMove(Vec2 position, int finger = 0);
  void TouchUp(Vec2 position, int finger = 0);
  void Drag(Vec2 from, Vec2 to, double seconds = 0.3);
  void PressKey(Key key);
  void HoldKey(Key key, double seconds);
  void TypeText(std::string text);

  // Looks, as a player would notice them. Each fault is one line that names the nodes.

  /// Texts that are drawn over one another, texts smaller than `minimumSize` canvas units once shrunk, texts
  /// that run out of their rectangle, terms shown untranslated, and texts that an opaque surface, such as a
  /// card, lies over. A surface drawn over the whole of a text hides it when it belongs to another interface,
  /// fills the screen, stops pointers as panels do, or lies in one of the `balloons`: the nodes that a tap
  /// opens over their own screen to explain something, until the next tap. A surface that lies over a text
  /// without hiding it, or over a part of it, spoils it, unless it fills the screen or is a balloon, which
  /// are meant to lie over what is below. An interface that lets pointers through, such as a tip, hides
  /// nothing.
  static std::vector<std::string> TextFaults(float minimumSize, const std::vector<std::string>& balloons);
  /// The controls that a finger could reach below `cover`, other than those that meet `aim`.
  static std::vector<std::string> ControlsCoveredBy(const Node& cover, const Rect& aim);
  /// The texts that the opaque parts of `cover` lie over, such as those below a tip's bubble, other than its
  /// own and those that meet `aim`.
  static std::vector<std::string> TextsCoveredBy(const Node& cover, const Rect& aim);

  /// Runs a frame and draws it; under `./dev shots` it is saved as NAME.png.
  void Screenshot(std::string_view name);

  /// Takes the errors logged so far, so that they do not fail the test.
  std::vector<std::string> TakeErrors();

 private:
  void StartEngine();
  void RunFrame();
  void DeliverInput();
  /// Moves the calendar on by as much as real time has run ahead of it since the last frame.
  void KeepUpWithRealTime();

  DriverOptions options;
  std::mutex errorsMutex;
  std::vector<std::string> errors;
  LogListener logListener;
  TemporaryDirectory temporaryProfile;
  ManualClock clock;
  std::chrono::steady_clock::time_point lastFrame = std::chrono::steady_clock::now();
  SeededRandom random;
  std::optional<Engine> engine;
};

}  // namespace tarvo
