// The results of earlier conversions, found by the contents of everything that went into them.
//
// A first key (the converter's code, the source's path and bytes) leads to the list of inputs that the
// conversion read; the fingerprints of those make the key of the result. Files are only ever replaced whole,
// so any number of threads and processes may share the folder, and it may be deleted at any time.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "pack/converter.h"

namespace tarvo {

class ConversionCache {
 public:
  ConversionCache(std::filesystem::path folder, std::filesystem::path assetsRoot)
      : folder(std::move(folder)), assetsRoot(std::move(assetsRoot)) {}

  std::string Key(const Converter& converter, const std::string& source) const;

  /// None when the result is not there or is damaged.
  std::optional<Conversion::Result> Find(const std::string& key) const;
  void Store(const std::string& key, const Conversion::InputList& inputs,
             const Conversion::Result& result) const;

 private:
  std::filesystem::path InputsFile(const std::string& key) const;
  std::filesystem::path ResultFile(const std::string& key, const Conversion::InputList& inputs) const;

  std::filesystem::path folder;
  std::filesystem::path assetsRoot;
};

}  // namespace tarvo
