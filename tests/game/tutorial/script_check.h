#pragma once

// Checks a tutorial script against the rules that the tutorial engine and its step actions put on it, so that
// a mistake in the data shows up in a test rather than as a new player stuck on a step.

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/json.h"
#include "game/shell/screens/screen_names.h"

namespace tarvo {

class Node;

/// The script and the data that its steps name, each as the JSON of its title data.
struct TutorialScript {
  Json Steps;            ///< "Tutorial 2.0"
  Json ScreensOnDemand;  ///< "ScenesWithOnDemand"
  Json SequenceNames;    ///< "LocalyticsTutorialData"
  Json Narratives;       ///< "NarrativeSequence"
  Json Dialogs;          ///< "VisualDialog"
  Json Wheels;           ///< the server's "FortuneWheel"
  Json AiProfiles;       ///< "AIList"
  Json Arenas;           ///< "ArenaData"
  /// Characters in the new player's collection, whose cards are tagged at run time.
  std::set<std::string> StartingCharacters;
  /// What the shop's chest buttons are tagged with at run time.
  std::set<std::string> ChestButtonKeys;
};

/// The tagged objects of a screen, by key: its template's and those of the templates it puts into itself.
/// Null for a screen without a template.
using ScreenKeys = std::function<const std::map<std::string, const Node*>*(ScreenNames)>;

/// Every rule that `script` breaks, one line each, naming the step.
std::vector<std::string> CheckTutorialScript(const TutorialScript& script, const ScreenKeys& keysOf);

}  // namespace tarvo
