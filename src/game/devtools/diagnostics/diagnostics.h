#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/scene/behaviour.h"
#include "engine/scene/maths.h"

namespace tarvo {

class Label;

/// Frame time and heap size in a corner of the window, refreshed twice a second, in `warningColor` while the
/// heap holds more than the `MemoryStats` beside it allows. It hides itself unless the game was started with
/// `--diagnostics`; the developer screen's frame-rate button shows and hides it.
class DiagnosticsOverlay : public Component {
 public:
  void Describe(Fields& fields) override;
  bool IsShown() const { return GetNode().IsActiveSelf(); }
  void SetShown(bool shown) { GetNode().SetActive(shown); }
  /// "16.7 ms  60 fps  212.4 MB".
  static std::string ReadOut(float smoothedFrameSeconds, std::size_t allocatedBytes);
  /// Shows these figures now.
  void Refresh(float smoothedFrameSeconds, std::size_t allocatedBytes);

 protected:
  void Start() override;
  void Update() override;

 private:
  Handle<Label> text;
  Color warningColor;
  std::optional<Color> normalColor;
  double lastRefresh = -1;
};

/// The memory read-out's settings; it draws nothing of its own.
class MemoryStats : public Component {
 public:
  static constexpr float BYTES_TO_MEGABYTES = 1'048'576;

  void Describe(Fields& fields) override;
  bool ShowMemoryStats() const { return showMemoryStats; }
  void SetShowMemoryStats(bool value) { showMemoryStats = value; }

  /// Megabytes of heap above which the read-out warns.
  float memoryLimit = 450;
  bool showMaxAllocatedMemoryLimitWarning = false;
  std::string statMessage;

 private:
  bool showMemoryStats = false;
};

/// The frame-rate read-out's place: it switches itself off whenever it is switched on.
class FPSCounter : public Component {
 protected:
  void OnEnable() override { SetEnabled(false); }
};

/// Lines of debug text, kept for a read-out; it draws nothing.
class OnScreenDebug : public Component {
 public:
  static constexpr int DEFAULT_LOG_INDEX = 0;

  static void Log(std::string_view) {}
  static void Log(int, std::string_view) {}
  static void Clear() {}
  /// Adds empty lines until there are `size` + 1, at least one.
  static void ExtendList(int size);
  static std::vector<std::string>& DebugLogs();
};

}  // namespace tarvo
