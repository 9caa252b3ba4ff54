#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace tarvo {

/// The memory that the process holds now, in bytes: what such a cap counts of it.
std::int64_t MemoryInUse();
/// The cap on the memory of the process's control group and the groups above it (a service's `MemoryMax=`, a
/// container's memory limit), beyond which the system ends the process: the lowest of them, under either
/// layout of the system's control groups, where one is set. A group's cap counts the memory of every process
/// under it, and so what the others hold now, beyond the process's own `held`, is left out of it. `root` is
/// where the system's files are found: `/` but for a test.
std::optional<std::int64_t> MemoryCapBytes(const std::filesystem::path& root = "/",
                                           std::int64_t held = MemoryInUse());

}  // namespace tarvo
