/*
 * Turns a test's result into TeamCity service messages. `toString` escapes the scene name, message
 * and stack trace separately, then sets them into the text chosen by the status.
 */
#include "game/devtools/testing/test_result.h"

#include <fmt/core.h>

#include "base/strings.h"
#include "engine/scene/scene.h"

namespace tarvo {

std::string TestResult::EscapeTeamCityCharacters(std::string_view inString) {
  std::string text(inString);
  // The bar must come first, or it would double the bars that the other pairs insert. "it's [ok]"
  // becomes "it|'s |[ok|]".
  for (const auto& [from, to] :
       {std::pair{"|", "||"}, {"'", "|'"}, {"\n", "|n"}, {"\r", "|r"}, {"[", "|["}, {"]", "|]"}}) {
    text = ReplaceAll(text, from, to);
  }
  // Trimmed after escaping, so a line break at either end is already "|n" and stays.
  return std::string(Trim(text));
}

std::string TestResult::toString() const {
  const std::string scene(Trim(EscapeTeamCityCharacters("[" + Scene::ActiveName() + "]")));
  const std::string msg = EscapeTeamCityCharacters(message);
  const std::string stack = EscapeTeamCityCharacters(stackTrace);
  switch (status) {
    case StatusCodes::Warning:
      return fmt::format("##teamcity[message text='{} {}' status='WARNING']", scene, msg);
    case StatusCodes::Timeout:
      return fmt::format("##teamcity[buildProblem description='{} {}' identity='999']", scene, msg);
    case StatusCodes::Error:
      // The "|n" before the stack trace is written already escaped, because nothing escapes the
      // finished text.
      return fmt::format(
          "##teamcity[message text='{0} {1}' errorDetails='{2}' status='ERROR']\n"
          "##teamcity[buildProblem description='{0} {1}|n{2}']",
          scene, msg, stack);
    case StatusCodes::Success:
    case StatusCodes::None:
      break;
  }
  return fmt::format("##teamcity[message text='{} {}' status='NORMAL']", scene, msg);
}

}  // namespace tarvo
