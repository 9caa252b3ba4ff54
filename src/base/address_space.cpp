#include "base/address_space.h"

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <limits>
#include <thread>

namespace tarvo {
namespace {

constexpr std::int64_t THREAD_HEAP_SHARE = 16;
// The C library's own bound on the heaps, for each core.
constexpr int THREAD_HEAPS_PER_CORE = 8;

}  // namespace

std::optional<std::int64_t> AddressSpaceBound() {
  rlimit bound{};
  if (getrlimit(RLIMIT_AS, &bound) != 0 || bound.rlim_cur == RLIM_INFINITY) return std::nullopt;
  return static_cast<std::int64_t>(
      std::min<rlim_t>(bound.rlim_cur, static_cast<rlim_t>(std::numeric_limits<std::int64_t>::max())));
}

std::int64_t AddressSpaceInUse() {
  // Its first figure is the size of the whole address space, in pages.
  std::int64_t pages = 0;
  std::ifstream("/proc/self/statm") >> pages;
  return pages * sysconf(_SC_PAGESIZE);
}

int ThreadHeapCount(std::int64_t bound) {
  const auto byCores =
      std::int64_t{THREAD_HEAPS_PER_CORE} * std::max(1U, std::thread::hardware_concurrency());
  return static_cast<int>(
      std::clamp<std::int64_t>(bound / THREAD_HEAP_SHARE / THREAD_HEAP_BYTES, 1, byCores));
}

void LimitThreadHeaps() {
  if (const auto bound = AddressSpaceBound()) mallopt(M_ARENA_MAX, ThreadHeapCount(*bound));
}

}  // namespace tarvo
