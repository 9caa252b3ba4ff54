#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/event.h"
#include "engine/scene/maths.h"

namespace tarvo {

class Clock;
class Mailbox;
class RandomSource;
class Window;

enum class GraphicsMode {
  None,       ///< No window and no GL context; everything but drawing runs.
  Offscreen,  ///< A GL context that needs no display.
  Window,
};

struct EngineOptions {
  std::string Title = "Tarvo";
  GraphicsMode Graphics = GraphicsMode::None;
  IVec2 ScreenSize{540, 960};
  /// One player's settings and files. Empty keeps the settings in memory only.
  std::filesystem::path ProfileFolder = {};
  /// The built content to mount. Empty mounts nothing.
  std::filesystem::path ContentFolder = {};
  /// Both must outlive the engine. Null means the system's.
  Clock* TimeSource = nullptr;
  RandomSource* Random = nullptr;
};

/// The steps of a frame that the engine's other parts join, in the order they run.
enum class Phase {
  Answers,    ///< After input has been read: finished loads and requests report.
  Pointers,   ///< Touches and keys go to the interface. Then: start hooks, `Update`, routines.
  Animation,  ///< Then: start hooks of what this frame made, `LateUpdate`.
  Effects,    ///< Particles, trails and sound, once everything is in its place.
  Layout,
  Render,      ///< Then: routines waiting for the end of the frame, destruction.
  FrameEnded,  ///< After destruction.
};

/// Runs the frame loop and owns everything that lives as long as it does. There is at most one at a time, and
/// the static facades (`Time`, `Input`, `Scene`, ...) all reach that one. Main thread only, except the
/// mailbox.
class Engine {
 public:
  /// Throws `std::runtime_error` with one plain line when the window, GL or the content cannot be had.
  explicit Engine(EngineOptions options = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static bool Exists();
  static Engine& Current();
  /// Where the build puts the content, as seen from its programs.
  static std::filesystem::path DefaultContentFolder();

  /// Runs frames at the target rate until `Quit`.
  void Run();
  void RunFrame();
  /// Takes in what happened to the window; `Run` does this before each frame.
  void PollWindow();
  /// Ends `Run` after this frame. The quit hooks run when the engine is destroyed. A status other than 0
  /// says that the program failed, and stays whatever later calls say.
  static void Quit(int exitStatus = 0);
  static bool IsQuitting();
  /// What the program should return once `Run` has ended.
  int ExitStatus() const { return exitStatus; }

  /// The app goes to the background or comes back. `Run` runs no frames while it is paused.
  void SetPaused(bool value);
  bool IsPaused() const { return paused; }
  /// Raised after the components have been told.
  static Event<bool>& OnPaused();

  static const EngineOptions& Options();
  static Clock& GetClock();
  static RandomSource& Random();
  /// Null without graphics.
  static Window* GetWindow();
  /// How other threads hand work to the `Answers` phase. It stays safe to use after the engine is gone.
  static std::shared_ptr<Mailbox> GetMailbox();

  static Event<>& On(Phase phase);

  /// This engine's one `T`, default-constructed on first use. Services are destroyed after the scene, the
  /// youngest first. This is the home of what would otherwise be a static variable.
  template <class T>
  static T& Service() {
    static const std::size_t slot = NewServiceSlot();
    void* existing = FindService(slot);
    return *static_cast<T*>(existing ? existing : AddService(slot, std::make_shared<T>()));
  }

  /// While any such token lives, an answer from outside is awaited, and a simulated clock keeps to real
  /// speed. A token may be dropped on any thread.
  static std::shared_ptr<void> ExpectAnswer();
  bool IsExpectingAnswer() const;

 private:
  static constexpr std::size_t PHASE_COUNT = static_cast<std::size_t>(Phase::FrameEnded) + 1;

  static std::size_t NewServiceSlot();
  static void* FindService(std::size_t slot);
  static void* AddService(std::size_t slot, std::shared_ptr<void> service);
  void Start();
  void Shutdown();
  void RunPhase(Phase phase);
  void Draw();

  EngineOptions options;
  bool paused = false;
  bool quitting = false;
  int exitStatus = 0;
  std::array<Event<>, PHASE_COUNT> phases;
  Event<bool> onPaused;
  std::shared_ptr<Mailbox> mailbox;
  std::shared_ptr<int> answerToken = std::make_shared<int>();
  std::unique_ptr<Window> window;
  /// Where the window last put the picture.
  Rect windowPictureArea;
  std::vector<std::shared_ptr<void>> services;  // By slot.
  std::vector<std::size_t> serviceOrder;
};

}  // namespace tarvo
