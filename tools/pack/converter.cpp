/*
 * Runs the bookkeeping around a converter: files are read, tested and listed through a Conversion,
 * which notes each path with its fingerprint, while assets and warnings gather in its result. The
 * cache finds results by those notes, so an input that is used but not noted could change without
 * a new conversion. Registered converters sit in one list that the planner searches.
 */
#include "pack/converter.h"

#include <algorithm>

#include "base/files.h"
#include "pack/source_tree.h"

namespace tarvo {
namespace {

std::string ShownPath(std::string_view path) {
  return (path.starts_with('/') ? "" : "assets/") + std::string(path);
}

std::string Message(std::string_view file, std::string_view place, std::string_view reason) {
  return fmt::format("{}: {}{}{}", ShownPath(file), place, place.empty() ? "" : ": ", reason);
}

// A local static is built on the first call, so registrations in other source files may run before
// this file's own globals are set up.
std::vector<Converter>& Converters() {
  static std::vector<Converter> converters;
  return converters;
}

}  // namespace

SourceError::SourceError(std::string_view file, std::string_view place, std::string_view reason)
    : std::runtime_error(Message(file, place, reason)) {}

Conversion::Conversion(std::filesystem::path root, std::string source)
    : root(std::move(root)), source(std::move(source)) {
  // The parameter `source` has been moved from by now, hence `this->source`.
  Placement placement = Placement::Of(this->source);
  assetPath = std::move(placement.Path);
  packageName = std::move(placement.Package);
}

std::string Conversion::Beside(std::string_view relative) const {
  // Works on the text alone: from "a/b/c.json", "../d.png" gives "a/d.png". Normalizing also gives
  // a file one spelling among the inputs.
  return (std::filesystem::path(source).parent_path() / relative).lexically_normal().generic_string();
}

std::string Conversion::Read(const std::string& path) {
  auto bytes = ReadFile(root / path);
  if (!bytes) Fail("", fmt::format("cannot read {}", ShownPath(path)));
  // For a file under assets/ the fingerprint comes from the very bytes that are returned, so an
  // edit in between cannot slip past. It must equal what Fingerprint gives for the same content,
  // since the cache compares with that. An absolute path replaces the root when joined.
  NoteInput(path, path.starts_with('/') ? Fingerprint(root, path) : FingerprintOfBytes(*bytes));
  return std::move(*bytes);
}

Json Conversion::ReadJson(const std::string& path) {
  try {
    return Json::Parse(Read(path));
  } catch (const JsonError& error) {
    // Names the file that was parsed, which may be another than the source.
    throw SourceError(path, "", error.what());
  }
}

bool Conversion::Exists(const std::string& path) {
  // Noted whatever the answer is, because a "no" shapes the result too.
  NoteInput(path, Fingerprint(root, path));
  return std::filesystem::exists(root / path);
}

void Conversion::DependOn(const std::string& absolutePath) {
  if (!Exists(absolutePath)) Fail("", fmt::format("needs {}, which is not installed", absolutePath));
}

std::vector<std::string> Conversion::List(const std::string& folder) {
  const std::string path = folder.ends_with('/') ? folder : folder + "/";
  NoteInput(path, Fingerprint(root, path));
  return ListSources(root, path);
}

void Conversion::Emit(std::string_view kind, std::string bytes, EmitOptions options) {
  if (options.Path.empty()) options.Path = assetPath;
  // The last extension counts: "x.font.json" gives ".json".
  if (options.Extension.empty()) options.Extension = std::filesystem::path(source).extension().string();
  result.Assets.push_back({.Data = {.Path = std::move(options.Path),
                                    .Kind = std::string(kind),
                                    .Extension = std::move(options.Extension),
                                    .Bytes = std::move(bytes),
                                    .Meta = std::move(options.Meta),
                                    .Source = ShownPath(source)},
                           .Package = options.Package.value_or(packageName)});
}

void Conversion::Fail(std::string_view place, std::string_view reason) const {
  throw SourceError(source, place, reason);
}

void Conversion::Warn(std::string_view file, std::string_view place, std::string_view reason) {
  result.Warnings.push_back(Message(file, place, reason));
}

void Conversion::NoteInput(const std::string& path, std::string fingerprint) {
  // The first fingerprint of a path stays, and a repeat does not change the order that the cache's
  // file name depends on.
  const bool known = std::ranges::any_of(inputs, [&](const auto& input) { return input.first == path; });
  if (!known) inputs.emplace_back(path, std::move(fingerprint));
}

ConverterRegistration::ConverterRegistration(Converter converter) {
  Converters().push_back(std::move(converter));
}

const std::vector<Converter>& ConverterRegistration::All() {
  return Converters();
}

}  // namespace tarvo
