// A content package that is being read and checked on a worker thread. Its owner polls it on the main thread:
//
//   auto request = PackageRequest::FromFile(path);
//   co_await Until([&] { return request.IsDone(); });
#pragma once

#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <string>

#include "engine/assets/package.h"

namespace tarvo {

class PackageRequest {
 public:
  static PackageRequest FromFile(std::filesystem::path path);
  static PackageRequest FromMemory(std::string bytes);

  /// True while any worker is still reading, so that a simulated clock can wait for it.
  static bool AnyPending();

  bool IsDone();

  /// Blocks until the request is done.
  void Wait();

  /// Once done: the loaded package, or null and the reason why it is missing or damaged.
  const std::shared_ptr<Package>& Result() const { return package; }
  const std::string& Error() const { return error; }

 private:
  explicit PackageRequest(std::function<std::string()> readBytes);

  std::future<Archive> archive;
  std::shared_ptr<Package> package;
  std::string error;
};

}  // namespace tarvo
