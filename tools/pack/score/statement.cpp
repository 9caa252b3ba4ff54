/*
 * Cuts a score into statements and hands out their options one at a time. Split sorts words into
 * keywords, options and plain words. Taking an option removes it, which lets ExpectNoneLeft name
 * one that nobody asked for.
 */
#include "pack/score/statement.h"

#include <fmt/core.h>

#include <algorithm>
#include <sstream>
#include <stdexcept>

#include "base/strings.h"

namespace tarvo {

std::string Options::TakeText(const std::string& name, std::string fallback) {
  auto option = values.extract(name);
  return option ? std::move(option.mapped()) : std::move(fallback);
}

float Options::TakeNumber(const std::string& name, float fallback, float min, float max) {
  // The fallback is returned unchecked, so it may lie outside the range.
  if (!values.contains(name)) return fallback;
  const auto number = ParseFloat(TakeText(name, ""));
  // Phrased so that NaN, which fails both comparisons, is refused too.
  if (!number || !(*number >= min && *number <= max)) {
    throw std::runtime_error(fmt::format("{} must be a number from {} to {}", name, min, max));
  }
  return *number;
}

void Options::ExpectNoneLeft() const {
  if (!values.empty()) throw std::runtime_error("unknown option " + values.begin()->first);
}

std::vector<Statement> Statement::Split(std::string_view text, std::span<const std::string_view> keywords) {
  std::vector<Statement> statements;
  int number = 0;
  for (const std::string& line : tarvo::Split(text, '\n')) {
    ++number;
    std::istringstream words(line.substr(0, line.find("//")));
    bool first = true;
    for (std::string word; words >> word; first = false) {
      // The very first word opens a statement even if it is no keyword, so back() below has
      // something to return.
      if (first && (statements.empty() || std::ranges::find(keywords, word) != keywords.end())) {
        statements.push_back({.Line = number, .Keyword = word});
      } else if (const size_t equals = word.find('='); equals != word.npos) {
        statements.back().Settings.Set(word.substr(0, equals), word.substr(equals + 1));
      } else {
        statements.back().Words.push_back(word);
      }
    }
  }
  return statements;
}

}  // namespace tarvo
