// One run of the tool: converts every source, in parallel and through the cache, and writes the content
// folder.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tarvo {

struct BuildOptions {
  std::filesystem::path Assets;
  std::filesystem::path Output;
  std::filesystem::path Cache;
  std::filesystem::path Dump;  ///< When not empty, every asset is also written here as a file of its own.
  unsigned Jobs = 1;
};

struct BuildReport {
  int Sources = 0;
  int Converted = 0;  ///< The sources that the cache did not have.
  std::vector<std::string> Warnings;
  std::vector<std::string> Errors;
};

/// Reports every bad source, not only the first. With any error the output is left as it was.
BuildReport BuildContent(const BuildOptions& options);

}  // namespace tarvo
