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
#include "engine/text/label.h"
#include "engine/time/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/clip_rect.h"
#include "engine/ui/controls/selectable.h"
#include "engine/ui/event_system.h"
#include "engine/ui/motion.h"
#include "engine/ui/rect_transform.h"
#include "support/deadline.h"
#include "support/idle_threads.h"

namespace tarvo {
namespace {

double FrameSeconds() {
  constexpr int UNLIMITED_RATE = 60;
  return 1.0 / (Time::TargetFrameRate() > 0 ? Time::TargetFrameRate() : UNLIMITED_RATE);
}

int FramesIn(double seconds) {
  return static_cast<int>(std::ceil(seconds / FrameSeconds() - 1e-6));
}

/// Gives outstanding answers, and the game's threads that are still at work, one frame's worth of real time,
/// so that the clock does not run away from a worker that a busy machine starves.
void KeepRealSpeed(const Engine& engine) {
  using namespace std::chrono_literals;
  const auto frameEnd = std::chrono::steady_clock::now() + std::chrono::duration<double>(FrameSeconds());
  while (std::chrono::steady_clock::now() < frameEnd) {
    if (engine.IsExpectingAnswer() || PackageRequest::AnyPending()) {
      std::this_thread::sleep_for(1ms);
    } else if (!IdleThreads::AreIdle()) {
      std::this_thread::yield();
    } else {
      return;
    }
  }
}

/// How long one of the driver's waits may go on: its seconds on the game's clock and as many in real time,
/// since the game's clock runs ahead of work that it does not see, such as a server's on a busy machine.
class WaitingTime {
 public:
  WaitingTime(const Clock& clock, double seconds) : deadline(clock, seconds) {}

  /// Whether the wait may run another frame.
  bool AllowsAFrame() {
    // A worker stops counting as pending just before its result can be seen. If it loses the processor in
    // between, the fast clock runs away from it, so the end of a wait passes at real speed.
    constexpr double REAL_SPEED_SECONDS = 2;
    if (!keepsRealSpeed && deadline.ClockSecondsLeft() <= REAL_SPEED_SECONDS)
      keepsRealSpeed = Engine::ExpectAnswer();
    return !deadline.HasPassed();
  }

  double RealSeconds() const { return deadline.RealSecondsWaited(); }

 private:
  const Deadline deadline;
  std::shared_ptr<void> keepsRealSpeed;
};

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

Rect ScreenRectOf(const Node& node) {
  return node.Get<RectTransform>()->ScreenRect();
}

/// How opaque a graphic is drawn, with the groups above it; zero below a disabled part of a canvas.
float ShownAlpha(const Graphic& graphic) {
  if (!graphic.IsEnabled()) return 0;
  float alpha = graphic.Alpha();
  for (const Node* node = &graphic.GetNode(); node; node = node->Parent()) {
    if (const auto* group = node->Get<CanvasGroup>()) alpha *= group->Alpha;
    if (const auto* canvas = node->Get<Canvas>(); canvas && !canvas->IsEnabled()) return 0;
  }
  return alpha;
}

/// The part of the screen that the clipping rectangles above a node leave to it.
Rect VisibleArea(const Node& node) {
  Rect area = Rect::FromMinMax(Vec2(0), Display::Size());
  for (const Node* above = &node; above; above = above->Parent()) {
    if (above->Get<ClipRect>() && above->Get<RectTransform>()) area = area.Intersection(ScreenRectOf(*above));
  }
  return area;
}

/// A text as it is drawn: the boxes of its lines, in screen pixels, and where it comes in the drawing.
struct ShownText {
  const Label* Text;
  const Canvas* Root;
  /// That of the nearest canvas: one on a layer of its own is filmed by other cameras, such as a board's.
  int Layer;
  std::size_t Order;
  std::vector<Rect> Lines;
  float CanvasSize;
};

/// An opaque surface, which hides the texts that are drawn before it: those of other interfaces, or of its
/// own too when it covers the whole screen, stops pointers as panels do, or is a balloon. One that lies over
/// only a part of a text, as a card may, spoils it instead.
struct Surface {
  const Graphic* Shape;
  const Canvas* Root;
  int Layer;
  std::size_t Order;
  Rect Area;
  bool HidesItsOwn;
  /// A balloon, or what fills the screen: either is meant to lie over what is below it.
  bool IsMeantToCover;
  /// The parent whose own content it lies over on purpose, as a card's rim does.
  const Node* Overlays;
};

/// What the canvases show, in the order that they draw it: the texts with the lines of them that no surface
/// hides, and the opaque surfaces.
struct View {
  std::vector<ShownText> Texts;
  std::vector<Surface> Surfaces;
};

// Below this a text is shown but fading, or a surface still easing in.
constexpr float SHOWN_ALPHA = 0.5f;
constexpr float OPAQUE_ALPHA = 0.9f;
// Overlaps of a pixel or two, or of the edges of lines, are the glyphs' own slack.
constexpr float SLACK_PIXELS = 2;
constexpr float SLACK_OF_A_LINE = 0.25f;

/// Whether `shared`, the part of `line` that something else lies over, is more than the glyphs' slack.
bool IsMoreThanSlack(const Rect& shared, const Rect& line, float otherHeight) {
  const float slack = std::max(SLACK_PIXELS, SLACK_OF_A_LINE * std::min(line.height, otherHeight));
  return shared.width > SLACK_PIXELS && shared.height > slack;
}

bool IsInBalloon(const Node& node, const std::vector<std::string>& balloons) {
  for (const Node* above = &node; above; above = above->Parent()) {
    if (std::ranges::find(balloons, above->Name()) != balloons.end()) return true;
  }
  return false;
}

/// Each line's box runs from below the baseline to the height of capitals, over the characters that show.
std::vector<Rect> LineBoxes(const Label& text, const Rect& screenRect) {
  const TextLayout& layout = text.GetLayout();
  const Rect local = RectOf(text).LocalRect();
  if (local.width <= 0 || local.height <= 0) return {};
  const Vec2 scale = screenRect.Size() / local.Size();
  constexpr float DESCENT = 0.15f;
  constexpr float CAPITALS = 0.7f;
  std::map<float, Rect> lines;
  for (const PlacedCharacter& placed : layout.Characters) {
    if (placed.Character.Code == U' ' || placed.Advance <= 0) continue;
    const Vec2 low = placed.Pen - Vec2(0, DESCENT * layout.Size);
    const Vec2 high = placed.Pen + Vec2(placed.Advance, CAPITALS * layout.Size);
    const Rect box = Rect::FromMinMax(screenRect.Min() + low * scale, screenRect.Min() + high * scale);
    auto [line, isNew] = lines.try_emplace(placed.Pen.y, box);
    if (!isNew)
      line->second =
          Rect::FromMinMax(glm::min(line->second.Min(), box.Min()), glm::max(line->second.Max(), box.Max()));
  }
  const Rect visible = VisibleArea(text.GetNode());
  std::vector<Rect> boxes;
  for (const auto& [baseline, box] : lines) {
    if (const Rect shown = box.Intersection(visible); !shown.IsEmpty()) boxes.push_back(shown);
  }
  return boxes;
}

/// Every graphic in the order that the canvases draw them, from the back.
void VisitInDrawingOrder(const std::function<void(const Canvas&, const Graphic&, std::size_t)>& visitor) {
  std::size_t order = 0;
  for (const Canvas* root : Canvas::Roots()) {
    if (!root->GetNode().IsActiveInHierarchy()) continue;
    const_cast<Node&>(root->GetNode())
        .Visit(
            [&](Node& node) {
              for (const auto& component : node.Components()) {
                if (const auto* graphic = dynamic_cast<const Graphic*>(component.get()))
                  visitor(*root, *graphic, order++);
              }
            },
            Search::ActiveOnly);
  }
}

/// Whether pointers pass through all of that interface, so that it hides nothing below it.
bool LetsPointersThrough(const Canvas& root) {
  const auto* group = root.Get<CanvasGroup>();
  return group && !group->BlocksRaycasts;
}

/// Whether a surface drawn after `text`, and before `over` when there is one, hides `area` of it.
bool IsHidden(const ShownText& text, const Rect& area, const std::vector<Surface>& surfaces,
              const ShownText* over = nullptr) {
  return std::ranges::any_of(surfaces, [&](const Surface& surface) {
    if (surface.Order < text.Order || (over && surface.Order > over->Order)) return false;
    if (surface.Area.Intersection(area) != area) return false;
    return surface.HidesItsOwn || surface.Root != text.Root;
  });
}

int LayerOf(const Graphic& graphic) {
  return graphic.GetInParent<Canvas>()->GetNode().Layer();
}

float AreaOf(const Rect& area) {
  return area.IsEmpty() ? 0 : area.width * area.height;
}

/// The opaque surface that a graphic makes, if it makes one that counts. One that spans most of its parent,
/// as a card's rim, a highlight or a shade does, lies over the parent's own content on purpose.
std::optional<Surface> SurfaceOf(const Canvas& root, const Graphic& graphic, std::size_t order,
                                 const std::vector<std::string>& balloons) {
  constexpr float FILLS_SCREEN = 0.95f;
  constexpr float SPANS_A_PARENT = 0.5f;
  if (graphic.IsEmpty() || ShownAlpha(graphic) < OPAQUE_ALPHA) return std::nullopt;
  const Rect area = ScreenRectOf(graphic.GetNode()).Intersection(VisibleArea(graphic.GetNode()));
  if (area.IsEmpty()) return std::nullopt;
  const Vec2 screen = Display::Size();
  const bool fills = area.width >= screen.x * FILLS_SCREEN && area.height >= screen.y * FILLS_SCREEN;
  const bool isBalloon = IsInBalloon(graphic.GetNode(), balloons);
  const Node* parent = graphic.GetNode().Parent();
  const Rect own = ScreenRectOf(graphic.GetNode());
  const Rect family = parent && parent->Get<RectTransform>() ? ScreenRectOf(*parent) : Rect();
  const bool spansParent =
      !family.IsEmpty() && AreaOf(own.Intersection(family)) >= SPANS_A_PARENT * AreaOf(family);
  // A glow or a highlight around its parent reaches past it on both sides, and what is below shows through.
  const auto reachesPast = [&](int axis) {
    return own.Min()[axis] < family.Min()[axis] - SLACK_PIXELS &&
           own.Max()[axis] > family.Max()[axis] + SLACK_PIXELS;
  };
  const bool isGlow = spansParent && (reachesPast(0) || reachesPast(1));
  // What turns for ever, as a beam of light or rays do, is seen through.
  const bool spins = graphic.Get<Spin>() != nullptr;
  return Surface{.Shape = &graphic,
                 .Root = &root,
                 .Layer = LayerOf(graphic),
                 .Order = order,
                 .Area = area,
                 .HidesItsOwn = fills || graphic.IsRaycastTarget() || isBalloon,
                 .IsMeantToCover = fills || isBalloon || isGlow || spins,
                 .Overlays = spansParent ? parent : nullptr};
}

View LookAtTheCanvases(const std::vector<std::string>& balloons) {
  View view;
  VisitInDrawingOrder([&](const Canvas& root, const Graphic& graphic, std::size_t order) {
    const auto* text = dynamic_cast<const Label*>(&graphic);
    if (!text && !LetsPointersThrough(root)) {
      if (auto surface = SurfaceOf(root, graphic, order, balloons)) view.Surfaces.push_back(*surface);
    }
    if (!text || text->Text().empty() || ShownAlpha(graphic) < SHOWN_ALPHA || root.ScaleFactor() <= 0) return;
    const Rect local = RectOf(*text).LocalRect();
    const Rect onScreen = ScreenRectOf(text->GetNode());
    if (local.height <= 0) return;
    const float pixelsPerUnit = onScreen.height / local.height;
    std::vector<Rect> lines = LineBoxes(*text, onScreen);
    if (!lines.empty())
      view.Texts.push_back({text, &root, LayerOf(*text), order, std::move(lines),
                            text->GetLayout().Size * pixelsPerUnit / root.ScaleFactor()});
  });
  for (ShownText& text : view.Texts) {
    std::erase_if(text.Lines, [&](const Rect& line) { return IsHidden(text, line, view.Surfaces); });
  }
  std::erase_if(view.Texts, [](const ShownText& text) { return text.Lines.empty(); });
  return view;
}

std::string Describe(const Rect& area) {
  return fmt::format("[{:.0f},{:.0f} {:.0f}x{:.0f}]", area.x, area.y, area.width, area.height);
}

std::string Covers(const Node& cover, const ShownText& text, const Rect& shared) {
  return fmt::format("'{}' covers '{}' ({}) at {}", cover.Path(), text.Text->GetNode().Path(),
                     text.Text->Text(), Describe(shared));
}

/// Whether a surface drawn after `text` may lie over it: one that is meant to cover, one over the content of
/// its own parent, or, unless `anyInterface`, one of another interface, as a popup's panel is over the screen
/// that it opens on.
bool MayLieOver(const Surface& surface, const ShownText& text, bool anyInterface) {
  if (surface.Order < text.Order || surface.Layer != text.Layer || surface.IsMeantToCover) return true;
  if (!anyInterface && surface.Root != text.Root) return true;
  return surface.Overlays && text.Text->GetNode().IsChildOf(*surface.Overlays);
}

/// The first part of a line of `text` that a surface drawn after it lies over, unless it may.
std::optional<std::pair<const Surface*, Rect>> FirstCover(const ShownText& text,
                                                          const std::vector<Surface>& surfaces,
                                                          bool anyInterface = false) {
  for (const Rect& line : text.Lines) {
    for (const Surface& surface : surfaces) {
      if (MayLieOver(surface, text, anyInterface)) continue;
      const Rect shared = line.Intersection(surface.Area);
      if (IsMoreThanSlack(shared, line, surface.Area.height)) return std::pair{&surface, shared};
    }
  }
  return std::nullopt;
}

/// Whether a word too wide for its box goes on in the next line, which leaves both halves unreadable.
bool BreaksAWord(const TextLayout& layout) {
  const auto isLetter = [](const PlacedCharacter& placed) {
    const char32_t code = placed.Character.Code;
    return !placed.Character.IsSprite() && code > U' ' && code != U'-' && code != U'/';
  };
  return std::ranges::adjacent_find(layout.Characters,
                                    [&](const PlacedCharacter& one, const PlacedCharacter& next) {
                                      return isLetter(one) && isLetter(next) && next.Pen.y != one.Pen.y;
                                    }) != layout.Characters.end();
}

}  // namespace

std::vector<std::string> GameDriver::TextFaults(float minimumSize, const std::vector<std::string>& balloons) {
  constexpr float ROUNDING = 0.5f;
  const View view = LookAtTheCanvases(balloons);
  std::vector<std::string> faults;
  for (const ShownText& text : view.Texts) {
    const std::string& path = text.Text->GetNode().Path();
    if (text.CanvasSize + ROUNDING < minimumSize)
      faults.push_back(fmt::format("'{}' is {:.0f} high: {}", path, text.CanvasSize, text.Text->Text()));
    // A term that no text table translates is shown as written.
    if (text.Text->Text().starts_with("IDS_"))
      faults.push_back(fmt::format("'{}' shows a term: {}", path, text.Text->Text()));
    const TextLayout& layout = text.Text->GetLayout();
    const Vec2 box = RectOf(*text.Text).Size();
    if (layout.Extent.y > box.y + layout.Size * ROUNDING || layout.Extent.x > box.x + layout.Size * ROUNDING)
      faults.push_back(
          fmt::format("'{}' runs out of its {:.0f}x{:.0f}: {}", path, box.x, box.y, text.Text->Text()));
    if (BreaksAWord(layout)) faults.push_back(fmt::format("'{}' breaks a word: {}", path, text.Text->Text()));
    if (const auto cover = FirstCover(text, view.Surfaces))
      faults.push_back(Covers(cover->first->Shape->GetNode(), text, cover->second));
  }
  for (auto first = view.Texts.begin(); first != view.Texts.end(); ++first) {
    for (auto second = first + 1; second != view.Texts.end(); ++second) {
      if (first->Layer != second->Layer) continue;
      for (const Rect& one : first->Lines) {
        // Texts come in drawing order, so a surface between the two may hide the first.
        const auto other = std::ranges::find_if(second->Lines, [&](const Rect& line) {
          const Rect shared = one.Intersection(line);
          return IsMoreThanSlack(shared, one, line.height) &&
                 !IsHidden(*first, shared, view.Surfaces, &*second);
        });
        if (other == second->Lines.end()) continue;
        faults.push_back(fmt::format("'{}' ({}) overlaps '{}' ({}) at {}", first->Text->GetNode().Path(),
                                     first->Text->Text(), second->Text->GetNode().Path(),
                                     second->Text->Text(), Describe(one.Intersection(*other))));
        break;
      }
    }
  }
  return faults;
}

std::vector<std::string> GameDriver::TextsCoveredBy(const Node& cover, const Rect& aim) {
  const View view = LookAtTheCanvases({});
  // The cover's own opaque parts, whether or not its interface lets pointers through.
  std::vector<Surface> parts;
  VisitInDrawingOrder([&](const Canvas& root, const Graphic& graphic, std::size_t order) {
    if (dynamic_cast<const Label*>(&graphic) || !graphic.GetNode().IsChildOf(cover)) return;
    if (auto surface = SurfaceOf(root, graphic, order, {})) {
      // Every part of it counts, since all of them lie over another interface.
      surface->IsMeantToCover = false;
      surface->Overlays = nullptr;
      parts.push_back(*surface);
    }
  });
  std::vector<std::string> faults;
  for (const ShownText& text : view.Texts) {
    if (text.Text->GetNode().IsChildOf(cover)) continue;
    if (std::ranges::any_of(text.Lines, [&](const Rect& line) { return line.Overlaps(aim); })) continue;
    if (const auto covered = FirstCover(text, parts, true))
      faults.push_back(Covers(cover, text, covered->second));
  }
  return faults;
}

std::vector<std::string> GameDriver::ControlsCoveredBy(const Node& cover, const Rect& aim) {
  // A control's rectangle reaches a little past what it shows.
  constexpr float SLACK_PIXELS = 8;
  constexpr float FILLS_SCREEN = 0.8f;
  const Rect covered = ScreenRectOf(cover);
  const Vec2 screen = Display::Size();
  // What an interface drawn after the cover shows lies over it.
  const std::vector<Canvas*> roots = Canvas::Roots();
  const auto placeOf = [&](const Node& node) { return std::ranges::find(roots, Canvas::RootOf(node)); };
  std::vector<std::string> faults;
  Scene::Visit([&](Node& node) {
    const auto* control = node.Get<Selectable>();
    if (!control || !control->CanInteract() || !node.Get<RectTransform>() || node.IsChildOf(cover)) return;
    if (placeOf(node) > placeOf(cover)) return;
    const Rect area = ScreenRectOf(node).Intersection(VisibleArea(node));
    // A control as large as the screen catches the taps of a whole page, and lies below everything.
    if (area.width >= screen.x * FILLS_SCREEN && area.height >= screen.y * FILLS_SCREEN) return;
    const Rect shared = area.Intersection(covered);
    if (shared.width <= SLACK_PIXELS || shared.height <= SLACK_PIXELS || area.Overlaps(aim)) return;
    const Node* hit = EventSystem::Raycast(shared.Center()).Target;
    if (!hit || !hit->IsChildOf(node)) return;
    faults.push_back(fmt::format("'{}' covers '{}' at {}", cover.Path(), node.Path(), Describe(shared)));
  });
  return faults;
}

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

namespace {

/// The window that `./dev shots` was asked for, when a test leaves the size to the driver.
IVec2 ScreenSizeFor(const DriverOptions& options) {
  const char* asked = ShotsFolder() ? std::getenv("TARVO_SHOTS_SIZE") : nullptr;
  IVec2 size;
  if (!asked || options.ScreenSize != DriverOptions().ScreenSize ||
      std::sscanf(asked, "%dx%d", &size.x, &size.y) != 2)
    return options.ScreenSize;
  return size;
}

}  // namespace

void GameDriver::StartEngine() {
  const bool draws = options.Graphics || (options.Content && ShotsFolder());
  const GraphicsMode drawingMode = options.InWindow ? GraphicsMode::Window : GraphicsMode::Offscreen;
  engine.emplace(EngineOptions{
      .Graphics = draws ? drawingMode : GraphicsMode::None,
      .ScreenSize = ScreenSizeFor(options),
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
  if (options.KeepsUpWithRealTime) KeepUpWithRealTime();
  if (options.InWindow) engine->PollWindow();
  engine->RunFrame();
}

void GameDriver::KeepUpWithRealTime() {
  const auto now = std::chrono::steady_clock::now();
  const double behind = std::chrono::duration<double>(now - lastFrame).count() - FrameSeconds();
  lastFrame = now;
  if (behind > 0) clock.MoveCalendar(behind);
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
  WaitingTime time(clock, timeout);
  while (!condition()) {
    if (!time.AllowsAFrame()) {
      throw std::runtime_error(fmt::format("Waited {} s in vain for {} ({:.1f} s in real time)", timeout,
                                           what, time.RealSeconds()));
    }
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
  for (WaitingTime time(clock, timeout); time.AllowsAFrame();) {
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
