#pragma once

#include <cstdint>
#include <optional>

namespace tarvo {

/// The bound on the process's address space (ulimit -v), in bytes, when there is one. Every thread's stack,
/// every heap and every mapping counts towards it, whether or not its memory was ever touched.
std::optional<std::int64_t> AddressSpaceBound();
/// The address space that the process takes now, in bytes.
std::int64_t AddressSpaceInUse();

/// Under a bound, the C library gives each thread that allocates a heap of its own, of `THREAD_HEAP_BYTES`
/// of address space, up to eight for each core: a few dozen threads would fill the bound with heaps of
/// which they use a few kilobytes. The heaps that it makes are held to a sixteenth of the bound, at least
/// one (the process's own). Call before any thread starts.
void LimitThreadHeaps();
/// How many heaps `LimitThreadHeaps` allows under `bound`, the process's own among them.
int ThreadHeapCount(std::int64_t bound);
inline constexpr std::int64_t THREAD_HEAP_BYTES = std::int64_t{64} << 20;

}  // namespace tarvo
