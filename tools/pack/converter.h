// What turns one source under assets/ into assets. A converter is a function that registers itself:
//
//   void ConvertFont(Conversion& conversion) { conversion.Emit("font", Build(conversion.ReadJson())); }
//   const ConverterRegistration FONT({.Pattern = "*.font.json", .Sources = {"font"}, .Convert =
//   ConvertFont});
//
// Converters run on several threads at once. Their results are cached, so they must read their inputs only
// through the Conversion, and the same inputs must give the same bytes.
#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "engine/assets/asset.h"

namespace tarvo {

/// A fault in a source, worded as "file: place: reason".
class SourceError : public std::runtime_error {
 public:
  SourceError(std::string_view file, std::string_view place, std::string_view reason);
};

/// One asset that a conversion made, and where it goes.
struct PackedAsset {
  /// The kind of an asset that is written to the content folder as a plain file.
  static constexpr std::string_view PLAIN_FILE = "file";

  AssetData Data;
  std::string Package;  ///< Without suffix; empty for a built-in resource.
};

/// How an emitted asset differs from the default, which is the source's own name and package.
struct EmitOptions {
  std::string Path;                    ///< Within the package; Conversion::AssetPath() when empty.
  std::optional<std::string> Package;  ///< "" is the built-in resources.
  std::string Extension;               ///< The source's last extension when empty.
  std::string Meta;
};

/// One run of a converter on one source file or folder.
class Conversion {
 public:
  /// `source` is relative to `root`, the assets folder; a folder ends with '/'.
  Conversion(std::filesystem::path root, std::string source);

  /// "characters/vekt_01/vekt_01.package/vekt_01.shape.json"
  const std::string& Source() const { return source; }

  /// The source's asset path and package, by the folders it lies in: "vekt_01" and "vekt_01".
  const std::string& AssetPath() const { return assetPath; }
  const std::string& PackageName() const { return packageName; }

  /// The path of a file named relative to the source's folder, for Read.
  std::string Beside(std::string_view relative) const;

  /// The source itself.
  std::string Read() { return Read(source); }
  Json ReadJson() { return ReadJson(source); }

  /// Another input, by its path under assets/ or, for a file that the system provides, its absolute path.
  std::string Read(const std::string& path);
  Json ReadJson(const std::string& path);
  bool Exists(const std::string& path);

  /// Notes a system file as an input without reading it, for libraries that open it themselves.
  void DependOn(const std::string& absolutePath);

  /// The files below a folder under assets/, sorted, as paths for Read. Names starting with '_' are left out.
  std::vector<std::string> List(const std::string& folder);

  void Emit(std::string_view kind, std::string bytes, EmitOptions options = {});

  /// Ends the conversion. `place` is a line, a member or a node of the source. Any other exception also ends
  /// it.
  [[noreturn]] void Fail(std::string_view place, std::string_view reason) const;

  /// Reports a flaw that does not stop the build.
  void Warn(std::string_view file, std::string_view place, std::string_view reason);

  struct Result {
    std::vector<PackedAsset> Assets;
    std::vector<std::string> Warnings;
  };
  Result TakeResult() { return std::move(result); }

  /// Every path that was read, listed or tested, in order, with its Fingerprint at that moment.
  using InputList = std::vector<std::pair<std::string, std::string>>;
  const InputList& Inputs() const { return inputs; }

 private:
  void NoteInput(const std::string& path, std::string fingerprint);

  std::filesystem::path root;
  std::string source;
  std::string assetPath;
  std::string packageName;
  InputList inputs;
  Result result;
};

struct Converter {
  /// A shell pattern for the source's path under assets/, where '*' also matches '/'. One that ends with '/'
  /// takes a whole folder as one source. The longest pattern that matches wins.
  std::string Pattern;

  /// The folders or files under tools/pack/ that hold its code. Its cached results end when one of them
  /// changes.
  std::vector<std::string> Sources;

  void (*Convert)(Conversion& conversion);
};

/// Adds a converter to the tool when the program starts.
class ConverterRegistration {
 public:
  explicit ConverterRegistration(Converter converter);

  static const std::vector<Converter>& All();
};

}  // namespace tarvo
