// Turns "NAME.staging.json" into a character's definition and its groups of animation events (docs/stage.md).

#include "pack/converter.h"
#include "pack/model/description.h"

namespace tarvo::pack {
namespace {

// The names under which an event may carry its data; having one of them places the event in this
// group.
struct Group {
  std::string_view Name;
  std::vector<std::string_view> Payloads;
};

/// The loader leaves the effect group out where nothing is at stake, as on the description screen.
const Group GROUPS[] = {
    {"audio", {"playAudioEventType"}},
    {"effect", {"triggerEffectEventType", "comboCancelEventType"}},
    {"reaction", {"hitReactionEventType", "cameraShakeEventType"}},
    {"vfx", {"playVfxEventType", "toggleObjectEventType", "updateSuperBackgroundEventType"}},
};

// A state is level 0, so sequences may play one another eight deep.
constexpr int MAX_NESTING = 8;

// Null when the event has no known payload. With payloads of several groups, the first in the
// order of GROUPS wins. The result points into GROUPS, so callers can compare groups by address.
const Group* GroupOf(const Json& event) {
  for (const Group& group : GROUPS) {
    for (const std::string_view payload : group.Payloads) {
      if (!event[payload].IsNull()) return &group;
    }
  }
  return nullptr;
}

/// Adds the events of a list, with those of the sequences that it plays, `start` later than they say.
void Expand(const Entry& list, const Entry& sequences, float start, int nesting, std::vector<Json>& events) {
  // A cycle is recognised only by its depth, so a chain of nine different sequences is refused as
  // well.
  if (nesting > MAX_NESTING) list.Fail("plays itself");
  for (const Entry& item : list.Children()) {
    // An item at 0.5 that plays a sequence with an event at 0.2 puts that event at 0.7.
    const float time = start + item["time"].Number(0);
    if (const Entry name = item["play"]) {
      item.AllowOnly("time play");
      const Entry sequence = sequences[name.Text()];
      if (!sequence) name.Fail("names no sequence");
      Expand(sequence, sequences, time, nesting + 1, events);
      continue;
    }
    if (!GroupOf(item.Value())) item.Fail("has no payload");
    // Only the sum is checked: an event at -0.1 in a sequence is accepted when the sequence is
    // played at 0.5.
    if (time < 0) item.Fail("comes before its state begins");
    events.push_back(item.Value());
    // Written even where the source leaves the time out, because StoredGroup sorts by it.
    events.back().Set("time", time);
  }
}

// Expands the states anew for each group and keeps what belongs to it. A state left with no events
// is skipped in both arrays, so that keys[i] still goes with values[i].
Json StoredGroup(const Entry& staging, const Group& group, bool isForSupport) {
  Json keys = Json::Array();
  Json values = Json::Array();
  for (const Entry& state : staging["states"].Children()) {
    if ((state.Name() == "Support") != isForSupport) continue;
    std::vector<Json> events;
    Expand(state, staging["sequences"], 0, 0, events);
    std::erase_if(events, [&group](const Json& event) { return GroupOf(event) != &group; });
    if (events.empty()) continue;
    // Stable, so that events at the same moment keep the order in which they were expanded.
    std::ranges::stable_sort(events, {}, [](const Json& event) { return event["time"].AsFloat(); });
    keys.Push(state.Name());
    values.Push(Json::Members{{"eventList", events}});
  }
  return Json::Members{{"keys", keys}, {"values", values}};
}

void ConvertStaging(Conversion& conversion) {
  const Json description = ReadDescription(conversion, conversion.Source());
  const Entry staging(description, conversion.Source());
  staging.AllowOnly("comment extends define definition sequences states");
  const std::string& id = staging["definition"]["id"].Text();

  conversion.Emit("character_definition", description["definition"].Dump(),
                  {.Path = id + "_def", .Package = id});
  // Emits all eight combinations, even those without events. For the id "hero" one of them is
  // "hero_support_vfx_events" in the package "hero_events".
  for (const bool isForSupport : {false, true}) {
    for (const Group& group : GROUPS) {
      const std::string name = fmt::format("{}{}_{}_events", id, isForSupport ? "_support" : "", group.Name);
      conversion.Emit("event_group", StoredGroup(staging, group, isForSupport).Dump(),
                      {.Path = name, .Package = id + "_events"});
    }
  }
}

const ConverterRegistration STAGING({.Pattern = "*.staging.json",
                                     .Sources = {"staging", "model"},
                                     .Convert = ConvertStaging});

}  // namespace
}  // namespace tarvo::pack
