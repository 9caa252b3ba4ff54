/*
 * Loads the title data that configures the game and turns it into the global game settings. A load
 * sends the hashes of the stored texts, merges the changes that come back into the stored copy,
 * and falls back to fetching everything when that fails. New data is put in place, tried out by
 * building the globals from it, and withdrawn if that throws. Listeners learn of success and of
 * final failure through the same event and tell them apart by hasTitleDataFailed.
 */
#include "base/log.h"
#include "core/data/constants.h"
#include "core/progression/progression_data_manager.h"
#include "core/progression/title_records.h"
#include "engine/os/display.h"
#include "engine/os/stored_settings.h"
#include "game/backend/game_data.h"
#include "game/backend/session/play_fab_manager.h"
#include "game/backend/title/narrative_sequence_manager.h"
#include "game/backend/title/title_event_manager.h"
#include "game/shell/client_constants.h"
#include "game/shell/guidance/tutorial_state.h"

namespace tarvo {
namespace {

using tarvocore::ArenaData;
using namespace tarvocore::Constants;

/// Empty when the setting is missing or damaged.
template <class Map>
Map ReadStoredMap(std::string_view key) {
  try {
    return FromJson<Map>(Json::Parse(StoredSettings::GetString(key, "{}")));
  } catch (const JsonError&) {
    return {};
  }
}

// An entry is [text, hash]; further elements are tolerated and ignored.
bool IsTextAndHash(const Json& entry) {
  return entry.IsArray() && entry.Size() >= 2 && entry.At(0).IsString() && entry.At(1).IsString();
}

}  // namespace

void PlayFabManager::GetTitleData() {
  hasTitleDataFailed = false;
  const auto cache = ReadStoredMap<TextMap>(TITLE_DATA_CACHE);
  // With texts for A and B but hashes for A and C, only A's hash is sent below.
  auto hashes = ReadStoredMap<TextMap>(TITLE_DATA_HASH_CODE);
  // A hash without its text would keep the backend from ever sending that text.
  std::erase_if(hashes, [&cache](const auto& hash) { return !cache.contains(hash.first); });

  BackendClient::Current().CallFunction(
      {"getUpdatedTitleData", ToJson(hashes)},
      WhileAlive(this,
                 [this, cache, hashes](const Json& changes) { MergeTitleData(cache, hashes, changes); }),
      LogErrorAs("ExecuteCloudScript - getUpdatedTitleData",
                 WhileAlive(this, [this](const BackendError&) { GetWholeTitleData(); })));
}

// Null counts as no usable answer and leads to a full load. An empty object means nothing changed,
// so the stored copy is adopted without being written again.
void PlayFabManager::MergeTitleData(TextMap cache, TextMap hashes, const Json& changes) {
  if (changes.IsNull()) return GetWholeTitleData();
  if (changes.IsObject() && changes.Size() > 0) {
    for (const auto& [key, entry] : changes.AsObject()) {
      // A malformed entry leaves both the old text and the old hash, so the two still match.
      if (!IsTextAndHash(entry)) continue;
      cache[key] = entry.At(0).AsString();
      hashes[key] = entry.At(1).AsString();
    }
    // The texts are written before the hashes. If the game stops in between, new texts sit under
    // old hashes and are merely sent again; the other order could leave old texts under new
    // hashes.
    StoredSettings::SetString(TITLE_DATA_CACHE, ToJson(cache).Dump());
    StoredSettings::SetString(TITLE_DATA_HASH_CODE, ToJson(hashes).Dump());
  }
  if (AdoptTitleData(std::move(cache))) return;

  // The stored copy may be what is damaged. Without its hashes the next load replaces all of it.
  StoredSettings::DeleteKey(TITLE_DATA_HASH_CODE);
  GetWholeTitleData();
}

// The last resort of a load: when it fails, hasTitleDataFailed is set before the event, so
// listeners can see why it was raised. The data fetched here is not written to the stored copy.
void PlayFabManager::GetWholeTitleData() {
  const auto fail = [this] {
    hasTitleDataFailed = true;
    onTitleDataChanged();
  };
  const auto onData = [this, fail](TextMap data) {
    if (!AdoptTitleData(std::move(data))) fail();
  };
  BackendClient::Current().Fetch<TextMap>(
      "GetTitleData", {}, "Data", WhileAlive(this, onData),
      LogErrorAs("GetTitleData", WhileAlive(this, [fail](const BackendError&) { fail(); })));
}

/// Changes nothing, and gives false, for data that no match could be played by.
bool PlayFabManager::AdoptTitleData(TextMap data) {
  // SetGlobals reads through titleData, so the new data has to be in place before it can be tried.
  // The old data is kept for the way back.
  auto previous = std::exchange(titleData, std::move(data));
  try {
    SetGlobals();
  } catch (const std::runtime_error& error) {
    Log::Warning("Tarvo.PlayFabManager.SetGlobals. The title data cannot be used: {}", error.what());
    titleData = std::move(previous);
    return false;
  }
  hasTitleDataFailed = false;
  onTitleDataChanged();
  IndexTitleData();
  return true;
}

// Runs only for data that was adopted, after onTitleDataChanged has been raised.
void PlayFabManager::IndexTitleData() {
  TitleEventManager::PopulateEvents();
  NarrativeSequenceManager::PopulateNarrativeSequence();
  if (const auto tutorial = TutorialState::instance()) tutorial->PopulateVisualDialogues();
}

// The levels and the battle data are both loaded before anything in GameData is replaced, so an
// exception from either load leaves the earlier globals standing. Missing touch constants are no
// failure and fall back to defaults. The last two steps work on GameData and therefore come after
// it is filled.
void PlayFabManager::SetGlobals() {
  // A missing key and an empty text both give nullopt; text that is not JSON makes the parse
  // throw.
  const auto lookup = [this](const std::string& key) -> std::optional<Json> {
    const std::string text = GetTitleRawData(key);
    return text.empty() ? std::nullopt : std::optional(Json::Parse(text));
  };
  tarvocore::ProgressionDataManager levels;
  levels.Initialize(lookup);
  GameData::SetBattle(tarvocore::BattleData::Load(lookup));
  GameData::Levels() = std::move(levels);
  GameData::TouchInput() = GetTitleData<tarvocore::TouchInputConstants>(TOUCH_INPUT_CONSTANTS_TITLE_DATA_NAME)
                               .value_or(tarvocore::TouchInputConstants());
  FormatTouchInputByScreenSize();
  CalculateMinAndMaxAbilityPowerGemMultipliers();
}

// Changes the constants in place, so SetGlobals assigns them afresh first.
void PlayFabManager::FormatTouchInputByScreenSize() {
  GameData::TouchInput().NarrowToScreen(Display::DiagonalInches());
}

void PlayFabManager::CalculateMinAndMaxAbilityPowerGemMultipliers() {
  // 0 stands for no value yet. Multipliers 30, 10, 20 set both to 30, then lower min to 10, then
  // change nothing, giving 10 and 30. If no ability qualifies, both stay 0.
  int min = 0;
  int max = 0;
  for (const auto& skill : GameData::CharacterDB().GetAllAbilities()) {
    if (skill.Class != tarvocore::AbilityClass::NORMAL || skill.ChargeData.size() != 2) continue;
    const int multiplier = skill.GetEffectMultiplier(skill.ChargeData, GameData::Gameplay());
    if (multiplier > max || max == 0) max = multiplier;
    if (multiplier < min || min == 0) min = multiplier;
  }
  ClientConstants::MIN_ABILITY_POWER_GEM_MULTIPLIER() = min;
  ClientConstants::MAX_ABILITY_POWER_GEM_MULTIPLIER() = max;
}

// Gives an empty string for a missing key, so callers cannot tell it from an empty text.
std::string PlayFabManager::GetTitleRawData(std::string_view key) const {
  if (titleData) {
    if (const auto found = titleData->find(key); found != titleData->end()) return found->second;
  }
  Log::Info("[PlayFabError] Cannot Load Data: {}", key);
  return {};
}

// read is not called when the key is missing. A JsonError thrown by read itself is caught and
// logged just like one from parsing.
void PlayFabManager::ReadTitleData(std::string_view key, const std::function<void(const Json&)>& read) const {
  const std::string text = GetTitleRawData(key);
  if (text.empty()) return;
  try {
    read(Json::Parse(text));
  } catch (const JsonError& error) {
    Log::Error("Tarvo.PlayFabManager.GetTitleData. {}: {}", key, error.what());
  }
}

// Replaces texts in the loaded data only. The globals built by SetGlobals and the stored copy stay
// as they are, and onTitleDataChanged is not raised.
void PlayFabManager::UpdateTitleData(const std::vector<std::string>& keys, std::function<void()> callback,
                                     std::function<void()> errorCallback) {
  const auto onData = [this, keys, callback](const TextMap& data) {
    for (const std::string& key : keys) {
      // A requested key that the answer lacks keeps its old text. If no title data is loaded
      // nothing is kept, yet the callback still runs.
      if (titleData && data.contains(key)) (*titleData)[key] = data.at(key);
    }
    CallIfSet(callback);
  };
  BackendClient::Current().Fetch<TextMap>(
      "GetTitleData", Json::Object({{"Keys", ToJson(keys)}}), "Data", WhileAlive(this, onData),
      LogErrorAfter([errorCallback](const BackendError&) { CallIfSet(errorCallback); }, "UpdateTitleData"));
}

// The first arena's ID is remembered once found and not looked up again here. Until the data is
// available the result is empty, and the next call tries again.
const std::string& PlayFabManager::DefaultArena() {
  if (defaultArena.empty()) {
    const auto arenas = GetTitleData<std::vector<ArenaData>>(ARENA_DATA_TITLE_DATA_NAME);
    if (arenas && !arenas->empty()) defaultArena = arenas->front().ID;
  }
  return defaultArena;
}

bool PlayFabManager::IsArenaValid(std::string_view arenaName) const {
  const auto arenas = GetTitleData<std::vector<ArenaData>>(ARENA_DATA_TITLE_DATA_NAME);
  // Points into arenas, which must outlive it. Missing data, an unknown name and an unreleased
  // arena all give false.
  const ArenaData* arena = arenas ? ArenaData::GetById(*arenas, arenaName) : nullptr;
  return arena && arena->Released;
}

}  // namespace tarvo
