/*
 * Reads and parses a package on a worker thread and turns it into a Package on the thread that
 * polls. The worker produces no more than an Archive, because packages belong to the main thread.
 * Wait takes it out of the future, which leaves the future invalid, and that is how IsDone knows
 * that the outcome is settled.
 */
#include "engine/assets/package_request.h"

#include <atomic>
#include <chrono>

#include "base/files.h"

namespace tarvo {
namespace {

std::atomic<int> pendingCount = 0;

struct PendingMark {
  PendingMark() { ++pendingCount; }
  PendingMark(const PendingMark&) = delete;
  ~PendingMark() { --pendingCount; }
};

}  // namespace

PackageRequest PackageRequest::FromFile(std::filesystem::path path) {
  return PackageRequest([path = std::move(path)] {
    auto bytes = ReadFile(path);
    if (!bytes) throw AssetError("cannot read " + path.string());
    return std::move(*bytes);
  });
}

PackageRequest PackageRequest::FromMemory(std::string bytes) {
  return PackageRequest([bytes = std::move(bytes)]() mutable { return std::move(bytes); });
}

PackageRequest::PackageRequest(std::function<std::string()> readBytes) {
  archive = std::async(std::launch::async,
                       [readBytes = std::move(readBytes), mark = std::make_unique<PendingMark>()]() mutable {
                         // Held as a local so that the count drops when reading ends, by return or
                         // by exception, not when the future lets go of this lambda.
                         const auto pending = std::move(mark);
                         return Archive::Read(readBytes());
                       });
}

bool PackageRequest::AnyPending() {
  return pendingCount > 0;
}

bool PackageRequest::IsDone() {
  if (archive.valid() && archive.wait_for(std::chrono::seconds(0)) == std::future_status::ready) Wait();
  return !archive.valid();
}

void PackageRequest::Wait() {
  if (!archive.valid()) return;
  try {
    // get() empties the future even when it rethrows the worker's error, so a failed request is
    // done too.
    Archive contents = archive.get();
    package = Package::FromEntries(std::move(contents.Name), std::move(contents.Entries));
  } catch (const AssetError& failure) {
    error = std::string("The package could not be loaded: ") + failure.what();
  }
}

}  // namespace tarvo
