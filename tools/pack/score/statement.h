// The lowest level of a score: statements of a keyword, "name=value" options and plain words.
#pragma once

#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

/// Options are taken out as they are read, so that those left over can be reported as unknown.
class Options {
 public:
  void Set(std::string name, std::string value) { values[std::move(name)] = std::move(value); }

  /// Adds those of `defaults` that are not set here.
  void Inherit(const Options& defaults) { values.insert(defaults.values.begin(), defaults.values.end()); }

  std::string TakeText(const std::string& name, std::string fallback);

  /// These throw std::runtime_error.
  float TakeNumber(const std::string& name, float fallback, float min, float max);
  void ExpectNoneLeft() const;

 private:
  std::map<std::string, std::string> values;
};

struct Statement {
  int Line = 0;
  std::string Keyword;
  std::vector<std::string> Words;
  Options Settings;

  /// A line that starts with none of the keywords continues the statement above it. "//" starts a comment.
  static std::vector<Statement> Split(std::string_view text, std::span<const std::string_view> keywords);
};

}  // namespace tarvo
