// A game whose tutorial is a script of the test's own.
#pragma once

#include <fmt/core.h>

#include <string_view>

#include "base/files.h"
#include "game/shell/guidance/tutorial_identifier.h"
#include "game/tutorial/tutorial_manager.h"
#include "support/game_test.h"

namespace tarvo {

/// How many requests to activate the starter pack the server has answered: it keeps each answer, which tells
/// whether that request activated the pack. PostgreSQL gives a row as text with the quotes of its values
/// doubled.
inline std::size_t StarterPackRequests(const TestServer& server) {
  const std::string contents = server.Database().Contents();
  std::size_t count = 0;
  for (const std::string_view field : {R"("Activated":)", R"(""Activated"":)"}) {
    for (auto at = contents.find(field); at != std::string::npos; at = contents.find(field, at + 1))
      ++count;
  }
  return count;
}

class ScriptedSteps : public GameTest {
 protected:
  using GameTest::GameTest;

  void Publish(const std::string& key, std::string_view json) {
    server.Stop();
    WriteFileAtomically(server.TitleDataDirectory() / (key + ".json"), json);
    server.Start();
  }

  /// Sequence 0 opens the home screen and leads to the step "a".
  void BootWithScript(std::string_view steps) {
    Publish("Tutorial 2.0",
            fmt::format(R"([{{"Id": "home", "Action": 0, "Value": "home", "NextStepId": "a"}}, {}])", steps));
    BootToHome();
  }

  static TutorialManager& Tutorials() { return *TutorialManager::instance(); }
  static std::string CurrentStep() {
    const Tutorial* step = Tutorials().GetCurrentMainTutorialStep();
    return step ? step->Id : "";
  }
  void WaitForStep(std::string id) {
    try {
      WaitUntil([&id] { return CurrentStep() == id; }, "the step " + id);
    } catch (const std::exception& error) {
      throw std::runtime_error(fmt::format("{}, the tutorial being at \"{}\"", error.what(), CurrentStep()));
    }
  }
  /// Gives a node of an open screen a key for the steps.
  static void Tag(std::string_view node, std::string key) {
    FindNode(node)->GetOrAdd<TutorialIdentifier>().RegisterAs(std::move(key));
  }
};

}  // namespace tarvo
