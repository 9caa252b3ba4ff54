/*
 * Keeps each result under a name made from the contents of its inputs, with a separate list that
 * tells which inputs those are. Find retraces what Store did: it reads the list, takes the
 * fingerprints afresh, and arrives at the same file name if they are unchanged. Both must
 * therefore pass ResultFile the same paths in the same order. A miss at any step leads to a new
 * conversion.
 */
#include "pack/conversion_cache.h"

#include <algorithm>

#include "base/files.h"
#include "base/strings.h"
#include "engine/assets/archive.h"
#include "pack/source_hashes.h"
#include "pack/source_tree.h"

namespace tarvo {
namespace {

// The files that shape every converter's results.
constexpr std::string_view COMMON_SOURCES[] = {"converter.cpp", "conversion_cache.cpp", "source_tree.cpp"};

constexpr char PACKAGE_SEPARATOR = ':';
constexpr std::string_view WARNING_KIND = "warning";

// A part names one file or a whole folder: "font" takes "font/build.cpp" but not
// "fonts/build.cpp". A part that matches nothing throws, since a mistyped name would otherwise
// leave code out of the key and let old results live on.
std::string CodeVersion(const Converter& converter) {
  std::vector<std::string> parts = converter.Sources;
  parts.insert(parts.end(), std::begin(COMMON_SOURCES), std::end(COMMON_SOURCES));

  std::string version;
  for (const std::string& part : parts) {
    const size_t before = version.size();
    for (const auto& [path, hash] : SourceHashes()) {
      if (path == part || path.starts_with(part + "/")) version += hash;
    }
    if (version.size() == before) {
      throw std::logic_error(fmt::format("the converter's source tools/pack/{} does not exist", part));
    }
  }
  return version;
}

// A result is stored as an archive whose paths are "package:path", with an entry for each warning.

std::string Encode(const Conversion::Result& result) {
  Archive archive;
  for (const auto& [data, package] : result.Assets) {
    // Decode splits at the first colon, so a path may contain one but a package name must not:
    // "ui:a:b" is package "ui" and path "a:b". A built-in resource starts with the colon.
    archive.Entries.emplace_back(data).Path = package + PACKAGE_SEPARATOR + data.Path;
  }
  for (const std::string& warning : result.Warnings) {
    // The entry's index serves as its path: after three assets the first warning is "3". Decode
    // ignores it and goes by the kind, so no converter may emit an asset of the kind "warning".
    archive.Entries.push_back({.Path = std::to_string(archive.Entries.size()),
                               .Kind = std::string(WARNING_KIND),
                               .Bytes = warning});
  }
  return archive.Write(Archive::Compression::None);
}

Conversion::Result Decode(std::string_view bytes) {
  Conversion::Result result;
  for (AssetData& entry : Archive::Read(bytes).Entries) {
    if (entry.Kind == WARNING_KIND) {
      result.Warnings.push_back(std::move(entry.Bytes));
      continue;
    }
    const size_t separator = entry.Path.find(PACKAGE_SEPARATOR);
    std::string package = entry.Path.substr(0, separator);
    entry.Path.erase(0, separator + 1);
    result.Assets.push_back({std::move(entry), std::move(package)});
  }
  return result;
}

}  // namespace

std::string ConversionCache::Key(const Converter& converter, const std::string& source) const {
  return FingerprintOfBytes(
      Join({converter.Pattern, CodeVersion(converter), source, Fingerprint(assetsRoot, source)}, "\n"));
}

std::optional<Conversion::Result> ConversionCache::Find(const std::string& key) const {
  const auto list = ReadFile(InputsFile(key));
  if (!list) return std::nullopt;
  Conversion::InputList inputs;
  for (const std::string& path : Split(*list, '\n')) {
    // The list ends with a line break, which leaves an empty last piece to skip.
    if (!path.empty()) inputs.emplace_back(path, Fingerprint(assetsRoot, path));
  }

  const auto bytes = ReadFile(ResultFile(key, inputs));
  if (!bytes) return std::nullopt;
  try {
    return Decode(*bytes);
  } catch (const AssetError&) {
    return std::nullopt;
  }
}

void ConversionCache::Store(const std::string& key, const Conversion::InputList& inputs,
                            const Conversion::Result& result) const {
  std::string list;
  for (const auto& [path, fingerprint] : inputs)
    list += path + "\n";
  // The result goes first, so that whoever reads the new list can already find the result it leads
  // to.
  WriteFileAtomically(ResultFile(key, inputs), Encode(result), {.Durable = false});
  WriteFileAtomically(InputsFile(key), list, {.Durable = false});
}

std::filesystem::path ConversionCache::InputsFile(const std::string& key) const {
  return folder / key.substr(0, 2) / (key + ".inputs");
}

std::filesystem::path ConversionCache::ResultFile(const std::string& key,
                                                  const Conversion::InputList& inputs) const {
  // The key is part of the text, so two converters that read the same inputs do not share a
  // result.
  std::string text = key;
  for (const auto& [path, fingerprint] : inputs)
    text += "\n" + path + "\n" + fingerprint;
  return folder / key.substr(0, 2) / (FingerprintOfBytes(text) + ".result");
}

}  // namespace tarvo
