/*
 * Writes the given files under a temporary root, builds them with the output and cache beside
 * them, and keeps a good build mounted until the test's project goes away.
 */
#pragma once

#include <map>
#include <string>

#include "base/files.h"
#include "engine/assets/resources.h"
#include "pack/content_builder.h"

namespace tarvo {

/// A temporary assets folder that a test fills and builds. A build without errors is mounted.
class ScratchProject {
 public:
  explicit ScratchProject(const std::map<std::string, std::string>& files) {
    for (const auto& [path, bytes] : files)
      Write(path, bytes);
  }
  // The body runs before Root is destroyed, so the content is unmounted while its folder still
  // exists.
  ~ScratchProject() { Resources::Unmount(); }

  void Write(const std::string& path, const std::string& bytes) {
    WriteFileAtomically(Options.Assets / path, bytes, {.Durable = false});
  }

  BuildReport Build() {
    BuildReport report = BuildContent(Options);
    if (report.Errors.empty()) Resources::Mount(Options.Output);
    return report;
  }

  std::string Output(const std::string& path) const {
    return ReadFile(Options.Output / path).value_or("absent");
  }

  // Must stay declared before Options, whose paths are initialised from it.
  TemporaryDirectory Root;
  BuildOptions Options{.Assets = Root.Path() / "assets",
                       .Output = Root.Path() / "content",
                       .Cache = Root.Path() / "cache",
                       .Jobs = 2};
};

}  // namespace tarvo
