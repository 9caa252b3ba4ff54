#include "support/game_driver.h"

#include <dlfcn.h>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <link.h>

#include <thread>

#include "base/strings.h"
#include "engine/assets/package_request.h"
#include "engine/audio/mixer.h"
#include "engine/os/display.h"
#include "engine/render/graphics.h"
#include "engine/time/time.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/controls/selectable.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"

namespace tarvo {
namespace {

double FrameSeconds() {
  constexpr int UNLIMITED_RATE = 60;
  return 1.0 / (Time::TargetFrameRate() > 0 ? Time::TargetFrameRate() : UNLIMITED_RATE);
}

int FramesIn(double seconds) {
  return static_cast<int>(std::ceil(seconds / FrameSeconds() - 1e-6));
}

/// Gives outstanding answers one frame's worth of real time.
void KeepRealSpeed(const Engine& engine) {
  using namespace std::chrono_literals;
  const auto frameEnd = std::chrono::steady_clock::now() + std::chrono::duration<double>(FrameSeconds());
  while ((engine.IsExpectingAnswer() || PackageRequest::AnyPending()) &&
         std::chrono::steady_clock::now() < frameEnd) {
    std::this_thread::sleep_for(1ms);
  }
}

/// Null unless screenshots are wanted.
const char* ShotsFolder() {
  return std::getenv("TARVO_SHOTS");
}

/// The GL driver is unloaded with its context, and the leak checker would then report what it keeps in
/// globals.
void KeepLibrariesLoaded() {
  std::vector<std::string> names;
  dl_iterate_phdr(
      [](dl_phdr_info* library, std::size_t, void* list) {
        static_cast<std::vector<std::string>*>(list)->emplace_back(library->dlpi_name);
        return 0;
      },
      &names);
  for (const std::string& name : names) {
    dlopen(name.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
  }
}

bool Matches(const Node& node, const std::vector<std::string>& names) {
  if (node.Name() != names.back()) return false;
  auto wanted = names.rbegin() + 1;
  for (const Node* above = node.Parent(); above && wanted != names.rend(); above = above->Parent()) {
    if (above->Name() == *wanted) ++wanted;
  }
  return wanted == names.rend();
}

std::vector<Node*> FindNodes(std::string_view name) {
  const auto names = Split(name, '/');
  std::vector<Node*> found;
  Scene::Visit([&](Node& node) {
    if (Matches(node, names)) found.push_back(&node);
  });
  return found;
}

/// Why a tap on the middle of the node would be in vain; empty when it would not.
std::string WhatKeepsFromTapping(const Node& node) {
  if (!node.Get<RectTransform>()) return "it has no rectangle";
  const Vec2 position = GameDriver::PositionOf(node);
  if (!Rect::FromMinMax(Vec2(0), Display::Size()).Contains(position)) return "it is off the screen";

  const Node* hit = EventSystem::Raycast(position).Target;
  if (!hit) return "nothing catches a pointer there";
  // A control is what catches the taps on its own caption or icon.
  const auto* control = node.GetInParent<Selectable>();
  if (!hit->IsChildOf(control ? control->GetNode() : node))
    return fmt::format("'{}' is hit instead", hit->Path());
  if (control ? !control->CanInteract() : !CanvasGroup::AllowsInteraction(node))
    return "it is not interactable";
  return {};
}

}  // namespace

GameDriver::GameDriver(DriverOptions driverOptions)
    : options(std::move(driverOptions)),
      logListener([this](LogLevel level, std::string_view message) {
        const std::lock_guard lock(errorsMutex);
        const bool isMissingSound =
            level == LogLevel::Warning && message.starts_with(EventNotFoundError::MESSAGE_START);
        if (level == LogLevel::Error || (isMissingSound && options.MissingSoundsFail))
          errors.emplace_back(message);
      }),
      clock(options.StartTime.value_or(ManualClock().UtcNow())),
      random(options.Seed) {
  StartEngine();
}

GameDriver::~GameDriver() {
  engine.reset();
  for (const std::string& error : TakeErrors()) {
    ADD_FAILURE() << "An error was logged: " << error;
  }
}

void GameDriver::StartEngine() {
  const bool draws = options.Graphics || (options.Content && ShotsFolder());
  const GraphicsMode drawingMode = options.InWindow ? GraphicsMode::Window : GraphicsMode::Offscreen;
  engine.emplace(EngineOptions{
      .Graphics = draws ? drawingMode : GraphicsMode::None,
      .ScreenSize = options.ScreenSize,
      .ProfileFolder = options.ProfileFolder.empty() ? temporaryProfile.Path() : options.ProfileFolder,
      .ContentFolder = options.Content ? Engine::DefaultContentFolder() : std::filesystem::path(),
      .TimeSource = &clock,
      .Random = &random,
  });
  Graphics::SetDrawing(false);
  if (draws) KeepLibrariesLoaded();
}

void GameDriver::RestartEngine() {
  engine.reset();
  StartEngine();
}

void GameDriver::RunFrame() {
  KeepRealSpeed(*engine);
  clock.Advance(FrameSeconds());
  if (options.InWindow) engine->PollWindow();
  engine->RunFrame();
}

void GameDriver::RunFrames(int count) {
  for (int i = 0; i < count; ++i) {
    RunFrame();
  }
}

void GameDriver::RunSeconds(double seconds) {
  const double end = clock.Elapsed() + seconds - 1e-6;
  while (clock.Elapsed() < end) {
    RunFrame();
  }
}

void GameDriver::WaitUntil(const std::function<bool()>& condition, std::string_view what, double timeout) {
  // A worker stops counting as pending just before its result can be seen. If it loses the processor in
  // between, the fast clock runs away from it, so the end of a wait passes at real speed.
  constexpr double REAL_SECONDS = 2;
  std::shared_ptr<void> keepsRealSpeed;
  const double end = clock.Elapsed() + timeout;
  while (!condition()) {
    if (clock.Elapsed() >= end - REAL_SECONDS) keepsRealSpeed = Engine::ExpectAnswer();
    if (clock.Elapsed() >= end)
      throw std::runtime_error(fmt::format("Waited {} s in vain for {}", timeout, what));
    RunFrame();
  }
}

Node* GameDriver::FindNode(std::string_view name) {
  const auto found = FindNodes(name);
  return found.empty() ? nullptr : found.front();
}

Node& GameDriver::WaitForNode(std::string_view name, double timeout) {
  WaitUntil([name] { return FindNode(name) != nullptr; }, fmt::format("'{}' to appear", name), timeout);
  return *FindNode(name);
}

void GameDriver::WaitUntilGone(std::string_view name, double timeout) {
  WaitUntil([name] { return FindNode(name) == nullptr; }, fmt::format("'{}' to go", name), timeout);
}

void GameDriver::DeliverInput() {
  while (Input::HasQueued()) {
    RunFrame();
  }
}

Vec2 GameDriver::PositionOf(const Node& node) {
  return Handle<RectTransform>(node.Get<RectTransform>())->ScreenRect().Center();
}

void GameDriver::Tap(std::string_view name, double timeout) {
  constexpr float RESTING_PIXELS_PER_FRAME = 3;
  std::optional<Vec2> lastPosition;
  std::string obstacle;
  for (const double end = clock.Elapsed() + timeout; clock.Elapsed() < end;) {
    RunFrame();
    obstacle = "there is no such active node";
    std::optional<Vec2> position;
    for (const Node* node : FindNodes(name)) {
      obstacle = WhatKeepsFromTapping(*node);
      if (!obstacle.empty()) continue;
      position = PositionOf(*node);
      obstacle = "it keeps moving";
      break;
    }
    if (position && lastPosition && glm::distance(*position, *lastPosition) <= RESTING_PIXELS_PER_FRAME) {
      return TapAt(*position);
    }
    lastPosition = position;
  }
  throw std::runtime_error(fmt::format("Cannot tap '{}': {}", name, obstacle));
}

void GameDriver::TapAt(Vec2 position) {
  TouchDown(position);
  TouchUp(position);
}

void GameDriver::TouchDown(Vec2 position, int finger) {
  Input::QueueTouch(finger, TouchPhase::Began, position);
  DeliverInput();
}

void GameDriver::TouchMove(Vec2 position, int finger) {
  Input::QueueTouch(finger, TouchPhase::Moved, position);
  DeliverInput();
}

void GameDriver::TouchUp(Vec2 position, int finger) {
  Input::QueueTouch(finger, TouchPhase::Ended, position);
  DeliverInput();
}

void GameDriver::Drag(Vec2 from, Vec2 to, double seconds) {
  TouchDown(from);
  const int steps = std::max(FramesIn(seconds), 1);
  for (int step = 1; step <= steps; ++step) {
    TouchMove(Lerp(from, to, static_cast<float>(step) / static_cast<float>(steps)));
  }
  TouchUp(to);
}

void GameDriver::PressKey(Key key) {
  HoldKey(key, 0);
}

void GameDriver::HoldKey(Key key, double seconds) {
  Input::QueueKey(key, true);
  RunSeconds(seconds);
  Input::QueueKey(key, false);
  DeliverInput();
}

void GameDriver::TypeText(std::string text) {
  Input::QueueText(std::move(text));
  DeliverInput();
}

void GameDriver::Screenshot(std::string_view name) {
  RunFrame();  // Lays out what was made since the last one.
  if (!Graphics::IsAttached()) return;
  const auto picture = Graphics::Screenshot();
  if (ShotsFolder()) picture.SavePng(std::filesystem::path(ShotsFolder()) / fmt::format("{}.png", name));
}

std::vector<std::string> GameDriver::TakeErrors() {
  const std::lock_guard lock(errorsMutex);
  return std::exchange(errors, {});
}

}  // namespace tarvo
