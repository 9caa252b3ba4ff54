/*
 * Checks a tutorial script without running the game and returns the problems found as readable
 * messages. The steps are first read into plain records and grouped by sequence; then the links
 * within and between sequences are checked, and last each sequence is played through in thought.
 * During that play a Context carries what is known of the open screen and the match, and each step
 * is judged against it and may change it. The passes share the Checker's maps, and later ones need
 * what earlier ones filled in, so their order matters. A problem is noted and the check goes on,
 * so one run can report many.
 */
#include "script_check.h"

#include <fmt/core.h>

#include <optional>

#include "base/enum_names.h"
#include "base/strings.h"
#include "engine/scene/node.h"
#include "engine/ui/controls/button.h"
#include "game/tutorial/actions/battle_wait_actions.h"
#include "game/tutorial/actions/step_values.h"
#include "game/tutorial/tutorial_action.h"

namespace tarvo {
namespace {

// Columns thus run from 0 to 5, rows from 0 to 13 and colours from 0 to 4 in a match's record.
constexpr int BOARD_COLUMNS = 6;
constexpr int BOARD_ROWS = 14;
constexpr int GEM_COLOURS = 5;  // The four colours and the diamond.
constexpr std::string_view LOADOUT_CARD_SUFFIX = "_loadout_element";

struct Step {
  std::string Id;
  int Sequence = 0;
  int Number = 0;
  // Empty when the script's action could not be read; Visit then passes over the step, which
  // ReadSteps has already reported.
  std::optional<TutorialActions> Action;
  bool IsOnDemand = false;
  bool IsPreload = false;
  std::string IsFinal;
  std::string NextId;
  /// The value as the step's action reads it: its text, and that text read as JSON when it is JSON.
  std::string Text;
  // A plain number such as "2" is JSON too, so a filled Record need not be an object or a list;
  // users test its kind first.
  std::optional<Json> Record;
  std::vector<int> Required;
};

// Reads an enum given as a number or as a name, ignoring case and outer blanks. A number is taken
// as it stands, without a look at the entries, which is why CheckOnDemandList also asks whether
// the screen has a name.
template <class E>
std::optional<E> ReadName(const Json& json) {
  if (json.IsInteger()) return static_cast<E>(json.AsInt());
  if (!json.IsString()) return std::nullopt;
  for (const EnumEntry& entry : EnumEntries<E>()) {
    if (EqualsIgnoreCase(entry.name, Trim(json.AsString()))) return static_cast<E>(entry.value);
  }
  return std::nullopt;
}

// Missing fields, or fields of the wrong kind, become empty or zero here instead of failing, so
// that the later checks can report them along with the step's id.
Step ReadStep(const Json& json) {
  Step step;
  step.Id = json["Id"].IsString() ? json["Id"].AsString() : "";
  step.Sequence = json["TutorialSequence"].IsInteger() ? json["TutorialSequence"].AsInt() : 0;
  step.Number = json["TutorialStep"].IsInteger() ? json["TutorialStep"].AsInt() : 0;
  step.Action = ReadName<TutorialActions>(json["Action"]);
  const Json& type = json["TutorialType"];
  step.IsOnDemand = type.IsInteger()
                        ? type.AsInt() == 1
                        : type.IsString() && EqualsIgnoreCase(type.AsString(), "OnDemandTutorial");
  step.IsPreload = json["IsPreLoadStep"].IsInteger() && json["IsPreLoadStep"].AsInt() > 0;
  step.IsFinal = json["IsFinalStep"].IsString() ? json["IsFinalStep"].AsString() : "";
  step.NextId = json["NextStepId"].IsString() ? json["NextStepId"].AsString() : "";
  const Json& value = json["Value"];
  // A value written as a string is kept as it is and any other is dumped to text, so a list and a
  // string holding the same list end up with the same Record.
  step.Text = value.IsNull() ? "" : value.IsString() ? value.AsString() : value.Dump();
  step.Record = Json::TryParse(step.Text);
  for (const Json& number : json["TutorialSequenceRequired"].IsArray()
                                ? json["TutorialSequenceRequired"].AsArray()
                                : Json::Items{}) {
    step.Required.push_back(number.AsInt());
  }
  return step;
}

// Splits the text at commas and judges the first `count` parts; further parts are ignored. With
// `oddAreFlags` the parts at index 1, 3 and so on need only be integers, while the others must lie
// within `low` and `high`. For four parts from 0 to 4, "1,0,4,1" passes, "5,0,1,0" fails on its
// first number, and "1,0,4" fails for being too short.
bool IsOneOfIntegers(std::string_view text, std::size_t count, int low, int high, bool oddAreFlags) {
  std::vector<std::string> parts;
  for (std::size_t start = 0;;) {
    const std::size_t comma = text.find(',', start);
    // At the last part `comma` is npos, and substr cuts the oversized length down to the end of
    // the text.
    parts.emplace_back(Trim(text.substr(start, comma - start)));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  if (parts.size() < count) return false;
  for (std::size_t index = 0; index < count; ++index) {
    const auto number = ParseInt(parts[index]);
    if (!number) return false;
    if (!(oddAreFlags && index % 2 == 1) && (*number < low || *number > high)) return false;
  }
  return true;
}

/// A screen's name, given alone or as the record of a screen to open.
std::string ScreenNameText(const Step& step) {
  if (!step.Record || !step.Record->IsObject()) return step.Text;
  const Json& name = (*step.Record)["ScreenName"];
  return name.IsInteger() ? std::to_string(name.AsInt()) : name.IsString() ? name.AsString() : "";
}

/// What is known, step by step, of the screens while a sequence plays.
struct Context {
  // Empty while no screen is known to be open, as at the start of a main sequence and after a won
  // match. Checks that need a screen then fail.
  std::optional<ScreenNames> Screen;
  /// Screens that one waited for was opened over, which keep their tagged objects meanwhile.
  std::vector<ScreenNames> Beneath;
  // GoToBattle moves this to Opened, ContinueToBattle to Started and WinBattle to Won, from where
  // another match may be opened.
  enum class Battle { None, Opened, Started, Won } Battle = Battle::None;
  /// Whether the match shows the cells where a lesson wants the pair, whose columns are tagged meanwhile.
  bool AreTargetsLit = false;
  bool IsOnDemand = false;
};

// Holds the state of one check. Run may be called once only, as it adds to the members and never
// clears them.
class Checker {
 public:
  Checker(const TutorialScript& script, const ScreenKeys& keysOf) : script(script), keysOf(keysOf) {}

  // CheckSequences fills `exits`, which the two checks after it read; CheckMainChain sets
  // `lastMainSequence` and CheckOnDemandList fills `screensOffering`, which the plays need. An
  // on-demand sequence is played once for each screen that offers it, so one problem may be listed
  // several times.
  std::vector<std::string> Run() {
    ReadSteps();
    CheckSequences();
    CheckMainChain();
    CheckOnDemandList();
    for (const auto& [number, steps] : sequences) {
      if (steps.front()->IsOnDemand) {
        for (const ScreenNames screen : screensOffering[number])
          Play(number, {.Screen = screen, .IsOnDemand = true}, true);
      } else {
        Play(number, {}, true);
        // This second play skips the preload steps, so it finds steps that lean on a screen or
        // match which only a preload step provides.
        if (IsBattleSequence(number)) Play(number, {}, false);  // A lost match replays it so.
      }
    }
    return problems;
  }

 private:
  void Fail(const Step& step, std::string_view message) {
    problems.push_back(fmt::format("step \"{}\" (sequence {}): {}", step.Id, step.Sequence, message));
  }
  void Fail(std::string message) { problems.push_back(std::move(message)); }

  const Step* Find(const std::string& id) const {
    const auto found = byId.find(id);
    return found == byId.end() ? nullptr : found->second;
  }

  void ReadSteps() {
    if (!script.Steps.IsArray() || script.Steps.Size() == 0) return Fail("the script has no steps");
    // All steps are stored before the next loop takes their addresses. The maps keep pointers into
    // this vector, and growing it later would leave them dangling.
    for (const Json& json : script.Steps.AsArray())
      steps.push_back(ReadStep(json));
    for (const Step& step : steps) {
      if (step.Id.empty()) Fail(step, "has no id");
      // emplace keeps the earlier entry, so links to a shared id lead to the first step that has
      // it.
      if (!byId.emplace(step.Id, &step).second) Fail(step, "shares its id with an earlier step");
      if (!step.Action) Fail(step, "names no action that exists");
      // `byId` holds only the steps read so far. A link forward, from the first step to the second
      // say, is found by searching the whole list instead.
      if (!step.NextId.empty() && !byId.contains(step.NextId) && !ContainsId(step.NextId))
        Fail(step, "leads to \"" + step.NextId + "\", which is no step");
      if (!step.IsFinal.empty() && !ParseBool(Trim(step.IsFinal)))
        Fail(step, "has an IsFinalStep that is neither true nor false, so it never saves");
      // Steps keep the script's order within their sequence, so front() is the first one written,
      // whatever its number. The other checks take it as the sequence's start.
      sequences[step.Sequence].push_back(&step);
    }
  }

  bool ContainsId(const std::string& id) const {
    return std::ranges::any_of(steps, [&](const Step& step) { return step.Id == id; });
  }

  /// The last step of a sequence by number, which the engine follows to find the next sequence.
  static const Step& Highest(const std::vector<const Step*>& list) {
    const Step* highest = list.front();
    for (const Step* step : list) {
      // On equal numbers the earlier step stays, as only a greater number replaces it.
      if (step->Number > highest->Number) highest = step;
    }
    return *highest;
  }

  // Checks each sequence by following NextId from its first step until the chain ends, leaves the
  // sequence or repeats itself. The last step visited is stored in `exits`, for the checks that
  // follow the links between sequences.
  void CheckSequences() {
    for (const auto& [number, list] : sequences) {
      const Step& head = *list.front();
      std::set<int> numbers;
      for (const Step* step : list) {
        if (step->IsOnDemand != head.IsOnDemand) Fail(*step, "is of another kind than its sequence");
        if (!numbers.insert(step->Number).second) Fail(*step, "shares its step number in its sequence");
        for (const int required : step->Required) {
          // A required sequence of -1 is let through although no such sequence needs to exist.
          if (!sequences.contains(required) && required != -1)
            Fail(*step, fmt::format("requires sequence {}, which does not exist", required));
        }
      }
      // The chain from the first step must take in the whole sequence, and leave it from its last.
      std::set<const Step*> seen;
      const Step* at = &head;
      const Step* exit = nullptr;
      bool isPastPreload = false;
      while (at && at->Sequence == number) {
        if (!seen.insert(at).second) {
          Fail(*at, "is reached twice: the sequence runs in a loop");
          break;
        }
        if (at->IsPreload && isPastPreload)
          Fail(*at, "is a preload step after the sequence's first own step");
        if (!at->IsPreload && !isPastPreload) {
          isPastPreload = true;
          // The search always finds something, since `at` is itself in the list and no preload
          // step, so `own` may be dereferenced. The first such step in the script's order must
          // also be the first that the chain meets, or a start without preload steps would begin
          // elsewhere.
          const auto own = std::ranges::find_if(list, [](const Step* step) { return !step->IsPreload; });
          if (*own != at) Fail(*at, "is not where a start without preload steps begins");
        }
        exit = at;
        at = at->NextId.empty() ? nullptr : Find(at->NextId);
      }
      // Catches steps that belong to the sequence by number but hang on no link. With steps 1, 2
      // and 3 where 1 leads straight to 3, step 2 is reported.
      for (const Step* step : list) {
        if (!seen.contains(step)) Fail(*step, "is never reached from the first step of its sequence");
      }
      if (!isPastPreload) Fail(head, "begins a sequence that has only preload steps");
      if (exit && exit != &Highest(list))
        Fail(*exit, "leaves its sequence, but the engine looks for the next one after its highest step");
      // An empty IsFinalStep passes. Text that is neither true nor false counts as false here,
      // besides being reported by ReadSteps.
      if (exit && !exit->IsFinal.empty() && !ParseBool(Trim(exit->IsFinal)).value_or(false))
        Fail(*exit, "ends its sequence without saving it, so the sequence would be played again");
      if (at && at != sequences[at->Sequence].front())
        Fail(*exit, "enters another sequence past its first step");
      if (exit) exits[number] = exit;
    }
    for (const auto& [number, list] : sequences) {
      // The sequence number is the index into the names, so its range is tested before At is
      // called.
      const bool isNamed = number >= 0 && number < static_cast<int>(script.SequenceNames.Size()) &&
                           script.SequenceNames.At(number).IsString() &&
                           !script.SequenceNames.At(number).AsString().empty();
      if (!isNamed) Fail(fmt::format("sequence {} has no name for the analytics", number));
    }
  }

  // Follows the main tutorial from sequence 0 by way of each sequence's exit, and demands that it
  // takes in every main sequence and ends with a transition to the home screen.
  void CheckMainChain() {
    int lastMain = -1;
    for (const auto& [number, list] : sequences) {
      // The map is ordered by number, so the last one assigned is the highest main sequence.
      if (!list.front()->IsOnDemand) lastMain = number;
    }
    // Set before the early return below, because CheckOnDemandList reads it even when there is no
    // sequence 0.
    lastMainSequence = lastMain;
    if (!sequences.contains(0) || sequences[0].front()->IsOnDemand)
      return Fail("there is no main sequence 0, where a new player starts");
    std::set<int> played;
    int at = 0;
    const Step* last = nullptr;
    // The insert fails when a sequence comes round again, which ends the walk. If 0 leads to 1 and
    // 1 back to 0, the loop stops with `last` at the exit of 1, which is then reported for not
    // leading home.
    while (played.insert(at).second) {
      last = exits[at];
      if (!last || last->NextId.empty()) break;
      const Step* next = Find(last->NextId);
      // A link to a step that does not exist was reported by ReadSteps, so the walk just ends.
      if (!next) break;
      if (next->IsOnDemand) {
        Fail(*last, "leads the main tutorial into an on-demand sequence");
        break;
      }
      at = next->Sequence;
    }
    for (const auto& [number, list] : sequences) {
      if (!list.front()->IsOnDemand && !played.contains(number))
        Fail(*list.front(), "begins a main sequence that the main tutorial never reaches");
    }
    const bool endsHome = last && last->NextId.empty() && last->Action == TutorialActions::ScreenTransition &&
                          ParseScreenName(ScreenNameText(*last)) == ScreenNames::Home;
    if (last && !endsHome) Fail(*last, "ends the main tutorial without leading to the home screen");
  }

  // Records which screens offer each on-demand sequence, then checks that every such sequence is
  // offered, requires the last main one and leads nowhere further.
  void CheckOnDemandList() {
    std::set<ScreenNames> listed;
    for (const Json& entry :
         script.ScreensOnDemand.IsArray() ? script.ScreensOnDemand.AsArray() : Json::Items{}) {
      const auto screen = ReadName<ScreenNames>(entry["ScreenName"]);
      if (!screen || EnumName(*screen).empty()) {
        Fail("an on-demand entry names no screen: " + entry.Dump());
        continue;
      }
      // A screen listed twice is reported, but its sequences are still taken in.
      if (!listed.insert(*screen).second)
        Fail(fmt::format("{} offers on-demand tutorials twice", EnumName(*screen)));
      for (const Json& number : entry["Sequences"].IsArray() ? entry["Sequences"].AsArray() : Json::Items{}) {
        const auto found = sequences.find(number.AsInt());
        if (found == sequences.end() || !found->second.front()->IsOnDemand)
          Fail(
              fmt::format("{} offers {}, which is no on-demand sequence", EnumName(*screen), number.AsInt()));
        else
          screensOffering[number.AsInt()].push_back(*screen);
      }
    }
    for (const auto& [number, list] : sequences) {
      const Step& head = *list.front();
      if (!head.IsOnDemand) continue;
      // The lookup leaves an empty list behind for a sequence that no screen offers, so Run has no
      // screen to play it from and skips it.
      if (screensOffering[number].empty()) Fail(head, "begins an on-demand sequence that no screen offers");
      if (std::ranges::find(head.Required, lastMainSequence) == head.Required.end())
        Fail(head,
             "may start during the main tutorial: it does not require the main tutorial's last sequence");
      if (exits[number] && !exits[number]->NextId.empty())
        Fail(*exits[number], "leads an on-demand sequence on into another");
    }
  }

  bool IsBattleSequence(int number) {
    return std::ranges::any_of(sequences[number],
                               [](const Step* step) { return step->Action == TutorialActions::GoToBattle; });
  }

  /// Plays a sequence in the mind from its start, knowing of the screens only what `context` says.
  void Play(int number, Context context, bool withPreload) {
    const Step* at = sequences[number].front();
    std::set<const Step*> seen;
    // `seen` ends the play when the steps run in a loop.
    while (at && at->Sequence == number && seen.insert(at).second) {
      if (withPreload || !at->IsPreload) Visit(*at, context);
      at = at->NextId.empty() ? nullptr : Find(at->NextId);
    }
    if (context.Battle == Context::Battle::Opened || context.Battle == Context::Battle::Started)
      Fail(*sequences[number].front(), "begins a sequence whose match has no WinBattle step in it");
  }

  void RequireScreen(const Step& step, const Context& context, ScreenNames screen) {
    // An empty optional differs from every screen, so this fails as well when no screen is known.
    if (context.Screen != screen)
      Fail(step, fmt::format("acts on {}, which is not known to be open then", EnumName(screen)));
  }

  // Accepts a match that is opened but not yet started, so steps between GoToBattle and
  // ContinueToBattle may already act on it.
  void RequireMatch(const Step& step, const Context& context) {
    if (context.Battle != Context::Battle::Opened && context.Battle != Context::Battle::Started)
      Fail(step, "acts on a match outside the one that its sequence opens");
  }

  // Decides whether a key can be found on the screens known at this step. Target columns,
  // character cards and chest buttons have sources of their own and are settled first; then come
  // the screens beneath, and last the open screen's own keys. `isButton` is tested only for a key
  // found in that last place.
  void RequireKey(const Step& step, const Context& context, const std::string& key, bool isButton = false) {
    if (key.empty()) return Fail(step, "names an empty key");
    if (!context.Screen) return Fail(step, "names \"" + key + "\" while no screen is known to be open");
    // This key counts only between ShowGhostingGems and HideGhostingGems, while the match is the
    // open screen.
    if (key == ShowGemGhostingTutorialAction::TARGET_COLUMN_KEY) {
      if (context.Screen != ScreenNames::Battle || !context.AreTargetsLit)
        Fail(step, "names \"" + key + "\" while no targets are lit on the board");
      return;
    }
    const ScreenNames screen = *context.Screen;
    if (screen == ScreenNames::CharacterSelect && key.ends_with(LOADOUT_CARD_SUFFIX)) {
      // Cutting off the suffix leaves the character's id: "mobey_01_loadout_element" gives
      // "mobey_01", which must be among the starting characters.
      const std::string id = key.substr(0, key.size() - LOADOUT_CARD_SUFFIX.size());
      if (!script.StartingCharacters.contains(id))
        Fail(step, "names the card of " + id + ", whom a new player lacks");
      return;
    }
    if (screen == ScreenNames::Shop && script.ChestButtonKeys.contains(key)) return;
    for (const ScreenNames under : context.Beneath) {
      const auto* keys = keysOf(under);
      if (keys && keys->contains(key)) return;
    }
    const auto* keys = keysOf(screen);
    if (!keys)
      return Fail(step, fmt::format("names \"{}\" on {}, which has no template", key, EnumName(screen)));
    const auto found = keys->find(key);
    if (found == keys->end())
      return Fail(step,
                  fmt::format("names \"{}\", which nothing on {} is tagged with", key, EnumName(screen)));
    if (isButton && !found->second->Get<Button>())
      Fail(step, fmt::format("waits for a press of \"{}\", which is no button", key));
  }

  void RequireKeyList(const Step& step, const Context& context) {
    if (!step.Record || !step.Record->IsArray()) return Fail(step, "needs a list of keys");
    // An entry that is not a string is passed on as an empty key, which RequireKey reports.
    for (const Json& key : step.Record->AsArray())
      RequireKey(step, context, key.IsString() ? key.AsString() : "");
  }

  // Reads the screen that a step names, and reports it when there is none. A value without a name
  // in the enum counts as none, so callers can use any result they get without checking it again.
  std::optional<ScreenNames> ScreenIn(const Step& step) {
    const auto screen = ParseScreenName(ScreenNameText(step));
    if (!screen || EnumName(*screen).empty()) Fail(step, "names no screen: " + step.Text);
    return screen && !EnumName(*screen).empty() ? screen : std::nullopt;
  }

  void RequireBool(const Step& step) {
    if (!ParseBool(Trim(step.Text))) Fail(step, "needs true or false");
  }

  // Looks for a record whose field holds the id as a string or as an integer, so an integer 12
  // matches "12". A table that is not a list contains nothing, and every id looked up in it is
  // reported.
  bool Lists(const Json& table, std::string_view field, const std::string& id) {
    if (!table.IsArray()) return false;
    return std::ranges::any_of(table.AsArray(), [&](const Json& record) {
      const Json& value = record[field];
      return (value.IsString() && value.AsString() == id) ||
             (value.IsInteger() && std::to_string(value.AsInt()) == id);
    });
  }

  void CheckStartBattle(const Step& step) {
    // The conditional yields a temporary, whose life this reference extends to the end of the
    // method.
    const Json& record = step.Record ? *step.Record : Json();
    if (!record.IsObject()) return Fail(step, "needs the record of the match to open");
    const Json& enemy = record["EnemyLoadout"];
    if (!enemy.IsObject() || !enemy["MainCharacterID"].IsString()) Fail(step, "names no opponent");
    const Json& gems = record["GemQueue"]["Gems"];
    if (!gems.IsArray() || gems.Size() == 0) Fail(step, "opens a match with no gem queue");
    for (const Json& pair : gems.IsArray() ? gems.AsArray() : Json::Items{}) {
      // A pair is text of four numbers in which the first and third are colours from 0 to 4 and
      // the second and fourth are flags.
      if (!pair.IsString() || !IsOneOfIntegers(pair.AsString(), 4, 0, GEM_COLOURS - 1, true))
        Fail(step, "queues a pair that is not four numbers of colours and flags: " + pair.Dump());
    }
    for (const Json& gem : record["BoardState"].IsArray() ? record["BoardState"].AsArray() : Json::Items{}) {
      // The size is tested first, so that At is never asked for a missing entry. The first three
      // numbers are column, row and colour: a gem beginning 5, 13, 4 fits, while one beginning 6,
      // 0, 1 is off the board. A record without a BoardState passes.
      const bool fits = gem.IsArray() && gem.Size() >= 6 && gem.At(0).IsInteger() && gem.At(1).IsInteger() &&
                        gem.At(0).AsInt() >= 0 && gem.At(0).AsInt() < BOARD_COLUMNS &&
                        gem.At(1).AsInt() >= 0 && gem.At(1).AsInt() < BOARD_ROWS && gem.At(2).IsInteger() &&
                        gem.At(2).AsInt() >= 0 && gem.At(2).AsInt() < GEM_COLOURS;
      if (!fits) Fail(step, "places a gem that does not fit the board: " + gem.Dump());
    }
    const Json& profile = record["TutorialAIOverride"];
    // The profile, like the arena below, may be missing or empty; only a name that is given must
    // exist.
    if (profile.IsString() && !profile.AsString().empty() &&
        !Lists(script.AiProfiles, "ID", profile.AsString()))
      Fail(step, "gives the opponent the computer profile " + profile.AsString() + ", which does not exist");
    const Json& arena = record["Arena"];
    if (arena.IsString() && !arena.AsString().empty() && !Lists(script.Arenas, "ID", arena.AsString()))
      Fail(step, "plays in the arena " + arena.AsString() + ", which does not exist");
  }

  void CheckTooltip(const Step& step, const Context& context) {
    const Json& record = step.Record ? *step.Record : Json();
    if (!record.IsObject() || !record["Message"].IsString() || record["Message"].AsString().empty())
      return Fail(step, "shows a tooltip without a message");
    const Json& key = record["TutorialIdentifier"];
    // A tooltip need not point at anything, so the key is checked only when there is one.
    if (key.IsString() && !key.AsString().empty()) RequireKey(step, context, key.AsString());
  }

  // Checks one step against the context, then changes the context as the step would change the
  // game. After a failure the context still moves on in most cases, so that one mistake does not
  // make every later step fail too.
  void Visit(const Step& step, Context& context) {
    if (!step.Action) return;
    using enum TutorialActions;
    const TutorialActions action = *step.Action;
    switch (action) {
      case ScreenTransition:
        // An unreadable name leaves the former screen standing.
        if (const auto screen = ScreenIn(step)) context.Screen = *screen;
        context.Beneath.clear();
        break;
      case WaitForScreen:
        if (const auto screen = ScreenIn(step)) {
          // Waiting for a screen does not close the one before. With Home open, a wait for Shop
          // puts Home in `Beneath`, and a WaitForScreenClose for Shop later brings it back.
          if (context.Screen && context.Screen != screen) context.Beneath.push_back(*context.Screen);
          context.Screen = *screen;
        }
        break;
      case ShowPopup:
        ScreenIn(step);
        break;
      case WaitForScreenClose:
        // The screen that was waited for has gone, and the one beneath it shows again.
        if (const auto screen = ScreenIn(step);
            screen && context.Screen == screen && !context.Beneath.empty()) {
          context.Screen = context.Beneath.back();
          context.Beneath.pop_back();
        }
        break;
      case GoToBattle:
        if (context.Battle == Context::Battle::Opened || context.Battle == Context::Battle::Started)
          Fail(step, "opens a match while its sequence's last one is still on");
        CheckStartBattle(step);
        context.Battle = Context::Battle::Opened;
        context.Screen = ScreenNames::Battle;
        break;
      case ContinueToBattle:
        if (context.Battle != Context::Battle::Opened)
          Fail(step, "starts a match that its sequence has not opened");
        RequireBool(step);
        context.Battle = Context::Battle::Started;
        break;
      case WinBattle:
        if (context.Battle != Context::Battle::Started)
          Fail(step, "waits for the end of a match that never started");
        context.Battle = Context::Battle::Won;
        context.AreTargetsLit = false;
        // What follows the match is not known, so a later step must first open or wait for a
        // screen before it can name a key.
        context.Screen.reset();
        context.Beneath.clear();
        break;
      case WaitForGemsDropped:
      case WaitForGemMovedDown:
      case WaitForSkillReady:
      case ChargeSuper:
      case WaitForAttack:
      case ListenForInput:
      case RestrictBattleInput:
      case ClearBattleInputRestrictions:
      case SetupGemQueue:
      case SetupBoard:
      case PauseGame:
      case ResumeGame:
      case StopGemMovement:
      case ResumeGemMovement:
      case ResumeBattleInput:
        RequireMatch(step, context);
        break;
      case ShowGhostingGems:
      case HideGhostingGems:
        RequireMatch(step, context);
        // Both actions share this case, so the comparison lights the targets for the one and puts
        // them out for the other.
        context.AreTargetsLit = action == ShowGhostingGems;
        break;
      case BlockBattleInput:
      case WaitForButtonInBattleClick:
        RequireMatch(step, context);
        RequireKey(step, context, step.Text);
        break;
      case ShowMessage:
        if (!Lists(script.Narratives, "SequenceID", step.Text))
          Fail(step, "tells the story " + step.Text + ", which does not exist");
        break;
      case ShowDialog:
        if (!step.Record || !step.Record->IsObject() || !step.Record->Contains("VisualDialogId") ||
            !Lists(script.Dialogs, "SequenceId", std::to_string((*step.Record)["VisualDialogId"].AsInt())))
          Fail(step, "shows a picture dialog that does not exist");
        break;
      case WaitForBattleButtonClick:
        RequireScreen(step, context, ScreenNames::TutorialHomeScreen);
        break;
      case HideObjects:
      case ShowObjects:
      case DisableObjects:
      case EnableObjects:
        RequireKeyList(step, context);
        break;
      case ShowGesture:
        if (!step.Record || !step.Record->IsObject())
          Fail(step, "needs the record of a gesture");
        else if ((*step.Record)["Object"].IsString() && !(*step.Record)["Object"].AsString().empty())
          RequireKey(step, context, (*step.Record)["Object"].AsString());
        break;
      case ShowInputBlocker:
        // An empty value is allowed here, unlike in the other steps that take a key as their text.
        if (!step.Text.empty()) RequireKey(step, context, step.Text);
        break;
      case ShowTooltip:
        CheckTooltip(step, context);
        break;
      case WaitForButtonClick:
        if (!step.Record || !(*step.Record)["TutorialIdentifier"].IsString())
          Fail(step, "names no button to wait for");
        else
          RequireKey(step, context, (*step.Record)["TutorialIdentifier"].AsString(), true);
        break;
      case ShowNonIntrusiveMessage:
      case SetAnimationParameter:
        if (!step.Record || !(*step.Record)["TutorialIdentifier"].IsString())
          Fail(step, "names no object");
        else
          RequireKey(step, context, (*step.Record)["TutorialIdentifier"].AsString());
        break;
      case HideNonIntrusiveText:
        RequireKey(step, context, step.Text);
        break;
      case SetNextFortuneWheel:
        if (!script.Wheels["TutorialWheels"].Contains(step.Text))
          Fail(step, "chooses a wheel that the server lacks: " + step.Text);
        break;
      case FortuneWheelStateChange:
      case WaitForFortuneWheel:
      case ControlFortuneWheelInteractability:
        RequireScreen(step, context, ScreenNames::FortuneWheel);
        break;
      case ActivateLoadoutSlots:
      case WaitForLoadoutSlotDrop:
      case SetActiveLoadout:
      case FilterCharacters:
      case ToggleCharacterScrollMovement:
        RequireScreen(step, context, ScreenNames::CharacterSelect);
        break;
      case LoadoutElementInteractability:
        RequireScreen(step, context, ScreenNames::CharacterSelect);
        for (const Json& element :
             step.Record&& step.Record->IsArray() ? step.Record->AsArray() : Json::Items{}) {
          const Json& id = element["ID"];
          // "all" stands for every card and is no key. An id that is not a string is passed on as
          // empty and so reported.
          if (!id.IsString() || id.AsString() != "all")
            RequireKey(step, context, id.IsString() ? id.AsString() : "");
        }
        break;
      case WaitForLoadoutElementClicked:
        RequireScreen(step, context, ScreenNames::CharacterSelect);
        RequireKey(step, context, step.Text);
        break;
      case WaitForCharactedDescriptionReady:
        // The step names no screen in its value, but once it is over the character's description
        // is known to be open.
        context.Screen = ScreenNames::CharacterDescription;
        break;
      case WaitForShopConfirmationReady:
        RequireScreen(step, context, ScreenNames::Shop);
        if (context.IsOnDemand)
          Fail(step, "waits in an on-demand tutorial for a panel that signals only in the main one");
        break;
      case CheckNumberOfBattlesPlayed:
        // Text that is no number counts as 1 and is reported. In a main sequence only zero or less
        // passes, since a new player has no online battles to count.
        if (!context.IsOnDemand && ParseInt(Trim(step.Text)).value_or(1) > 0)
          Fail(step, "waits in the main tutorial for online battles that a new player has not played");
        break;
      case ControlStatusHudInteractability:
      case BlockBackButtonInteractability:
        RequireBool(step);
        break;
      // Actions not named above ask nothing of the context and leave it as it is.
      default:
        break;
    }
  }

  // Both are references, so the script and the key lookup must outlive the Checker.
  const TutorialScript& script;
  const ScreenKeys& keysOf;
  std::vector<std::string> problems;
  std::vector<Step> steps;
  std::map<std::string, const Step*> byId;
  // Ordered by sequence number, which CheckMainChain relies on to find the last main sequence.
  std::map<int, std::vector<const Step*>> sequences;
  std::map<int, const Step*> exits;
  std::map<int, std::vector<ScreenNames>> screensOffering;
  int lastMainSequence = -1;
};

}  // namespace

std::vector<std::string> CheckTutorialScript(const TutorialScript& script, const ScreenKeys& keysOf) {
  // The Checker lives only for this call; the problems are returned by value, so nothing in the
  // result points into it.
  return Checker(script, keysOf).Run();
}

}  // namespace tarvo
