/*
 * Owns the window, the mailbox and the services, and runs frames in a fixed order. `Start` sets up
 * what the options ask for, `Run` alternates `PollWindow` and `RunFrame`, and `Shutdown` takes
 * things down both in the destructor and after a failed start. Static methods such as `Quit` and
 * `On` reach the one engine through `current`, which is therefore set before `Start` and cleared
 * at the end of `Shutdown`. `FindService` and `AddService` back the `Service` template with a
 * table of slots.
 */
#include "engine/scene/engine.h"

#include <atomic>
#include <future>
#include <thread>

#include "base/files.h"
#include "base/log.h"
#include "base/random_source.h"
#include "base/system_clock.h"
#include "engine/assets/resources.h"
#include "engine/input/input.h"
#include "engine/os/display.h"
#include "engine/os/window.h"
#include "engine/render/graphics.h"
#include "engine/render/shader.h"
#include "engine/scene/mailbox.h"
#include "engine/scene/scene.h"
#include "engine/time/routine_scheduler.h"
#include "engine/time/time.h"

namespace tarvo {
namespace {

Engine* current = nullptr;

/// Sleeps away what is left of each frame.
class FramePacer {
 public:
  void Wait(int framesPerSecond) {
    using namespace std::chrono_literals;
    // Counts from the last deadline, not from now, so small oversleeps do not add up. At 50 frames
    // per second the deadline moves by 20 ms: a frame that took 15 ms sleeps for 5, one that took
    // 30 does not sleep. At 0 or less there is no limit.
    if (framesPerSecond > 0) next += std::chrono::nanoseconds(1s) / framesPerSecond;
    next = std::max(next, std::chrono::steady_clock::now());  // A late frame is not made up for.
    std::this_thread::sleep_until(next);
  }

 private:
  std::chrono::steady_clock::time_point next = std::chrono::steady_clock::now();
};

}  // namespace

Engine::Engine(EngineOptions options) : options(std::move(options)), mailbox(std::make_shared<Mailbox>()) {
  if (current) throw std::logic_error("there is an engine already");
  current = this;
  try {
    Start();
  } catch (...) {
    // The destructor does not run for an object whose constructor throws, so a partial start is
    // taken down here.
    Shutdown();
    throw;
  }
}

Engine::~Engine() {
  // Set first, so that `IsQuitting` is already true in the quit and destroy hooks.
  quitting = true;
  Scene::Current().NotifyQuit();
  Scene::Current().DestroyAll();
  Shutdown();
}

void Engine::Start() {
  if (!options.TimeSource) options.TimeSource = &Service<SystemClock>();
  if (!options.Random) options.Random = &Service<SeededRandom>();
  // Reading the content and opening the window both take a while, so they overlap.
  std::future<Archive> content;
  if (!options.ContentFolder.empty()) {
    content = std::async(std::launch::async, &Resources::ReadContent, options.ContentFolder);
  }
  if (options.Graphics != GraphicsMode::None) {
    window = std::make_unique<Window>(options.Title, options.ScreenSize,
                                      options.Graphics == GraphicsMode::Offscreen);
    windowPictureArea = window->PictureArea();
    Display::SetPictureArea(windowPictureArea);
    Graphics::Attach();
  }
  // `get` waits for the reader and rethrows its exception here, on the main thread.
  if (content.valid()) Resources::Mount(options.ContentFolder, content.get());
  Time::RealElapsed();  // Time counts from here.
  Scene::Current();     // Made early, so that it outlives the services that hold parts of it.
}

void Engine::Shutdown() {
  mailbox->Close();
  Resources::Unmount();
  // The list is read afresh each time round, so a service that another one's destructor creates is
  // destroyed too.
  while (!serviceOrder.empty()) {
    const std::size_t youngest = serviceOrder.back();
    serviceOrder.pop_back();
    // The slot is null before the destructor runs, so `FindService` cannot return a service that
    // is half destroyed.
    std::exchange(services[youngest], nullptr);
  }
  Shader::ResetGlobals();
  Graphics::Detach();
  window.reset();
  current = nullptr;
}

bool Engine::Exists() {
  return current != nullptr;
}

Engine& Engine::Current() {
  if (!current) throw std::logic_error("there is no engine");
  return *current;
}

std::filesystem::path Engine::DefaultContentFolder() {
  return ContentDirectory();
}

void Engine::Run() {
  FramePacer pacer;
  while (!quitting) {
    PollWindow();
    if (paused && window) {
      window->WaitForEvent();
      continue;
    }
    RunFrame();
    pacer.Wait(Time::TargetFrameRate());
  }
}

void Engine::PollWindow() {
  if (!window) return;
  window->PollEvents();
  if (window->WantsToClose()) quitting = true;
  SetPaused(window->IsMinimized());
  // Only when the window has moved it, so that a picture placed otherwise, as a phone's in a test, stays.
  if (paused) return;
  // The exchange stores the new area and yields the old one, so the display is told once for each
  // change.
  if (const Rect area = window->PictureArea(); area != std::exchange(windowPictureArea, area))
    Display::SetPictureArea(area);
}

void Engine::RunFrame() {
  Scene& scene = Scene::Current();
  auto& routines = Service<RoutineScheduler>();

  Time::BeginFrame();
  Input::BeginFrame();
  mailbox->Deliver();
  RunPhase(Phase::Answers);
  RunPhase(Phase::Pointers);

  scene.RunStartHooks();
  scene.Update();
  routines.ResumeAfterUpdate();
  RunPhase(Phase::Animation);
  scene.RunStartHooks();  // So that nothing made in this frame is drawn before it has started.
  scene.LateUpdate();

  RunPhase(Phase::Effects);
  RunPhase(Phase::Layout);
  RunPhase(Phase::Render);
  Draw();

  // These routines run before destruction, so they still find what was marked for removal in this
  // frame.
  routines.ResumeAtEndOfFrame();
  scene.RunDestruction();
  RunPhase(Phase::FrameEnded);
}

void Engine::RunPhase(Phase phase) {
  try {
    // A subscriber that throws ends this phase for those after it, but the frame goes on with the
    // next phase.
    On(phase).Raise();
  } catch (const std::exception& error) {
    Log::Error("The frame's {} phase failed: {}", EnumName(phase), error.what());
  }
}

void Engine::Draw() {
  try {
    Graphics::RenderFrame();
  } catch (const std::exception& error) {
    Log::Error("Drawing the frame failed: {}", error.what());
  }
  if (options.Graphics != GraphicsMode::Window) return;
  Graphics::Present(window->PictureArea());
  window->Swap();
}

void Engine::Quit(int exitStatus) {
  Engine& engine = Current();
  engine.quitting = true;
  // The first status other than 0 wins: calls with 0, 3 and 5 leave 3.
  if (engine.exitStatus == 0) engine.exitStatus = exitStatus;
}

bool Engine::IsQuitting() {
  return Current().quitting;
}

void Engine::SetPaused(bool value) {
  // `PollWindow` calls this on each poll, so an unchanged value must do nothing.
  if (std::exchange(paused, value) == value) return;
  if (paused) Input::QueueReleaseAll();
  Scene::Current().NotifyPause(paused);
  onPaused(paused);
}

Event<bool>& Engine::OnPaused() {
  return Current().onPaused;
}

const EngineOptions& Engine::Options() {
  return Current().options;
}

Clock& Engine::GetClock() {
  return *Options().TimeSource;
}

RandomSource& Engine::Random() {
  return *Options().Random;
}

Window* Engine::GetWindow() {
  return Current().window.get();
}

std::shared_ptr<Mailbox> Engine::GetMailbox() {
  return Current().mailbox;
}

Event<>& Engine::On(Phase phase) {
  return Current().phases[static_cast<std::size_t>(phase)];
}

std::shared_ptr<void> Engine::ExpectAnswer() {
  return Current().answerToken;
}

bool Engine::IsExpectingAnswer() const {
  // The engine holds one reference itself, so a count of 2 means that one token is out.
  return answerToken.use_count() > 1;
}

std::size_t Engine::NewServiceSlot() {
  static std::atomic<std::size_t> slots = 0;
  return slots++;
}

void* Engine::FindService(std::size_t slot) {
  const auto& services = Current().services;
  // Slots are numbered for the whole process, so a later engine can be asked for one past the end
  // of its own table.
  return slot < services.size() ? services[slot].get() : nullptr;
}

void* Engine::AddService(std::size_t slot, std::shared_ptr<void> service) {
  Engine& engine = Current();
  if (slot >= engine.services.size()) engine.services.resize(slot + 1);
  // `Service` constructs the object before this call, so services that its constructor asked for
  // are already listed and outlive it.
  engine.serviceOrder.push_back(slot);
  engine.services[slot] = std::move(service);
  return engine.services[slot].get();
}

}  // namespace tarvo
