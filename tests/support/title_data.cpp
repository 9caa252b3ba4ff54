/*
 * Reads the JSON sources under assets/ directly and builds battle data from them, as they stand or
 * with changes laid over them. Loading takes a lookup function from key to value, so changed data
 * differs from the real data only in the lookup passed in.
 */
#include "support/title_data.h"

#include "base/files.h"

namespace tarvo {

using tarvocore::BattleData;

std::filesystem::path AssetSources() {
  return std::filesystem::path(TARVO_SOURCE_DIR) / "assets";
}

std::optional<Json> ReadTitleData(const std::string& key) {
  const auto path = AssetSources() / "title_data" / (key + ".json");
  if (!std::filesystem::exists(path)) return std::nullopt;
  return ReadJsonFile(path);
}

std::shared_ptr<const BattleData> RealBattleData() {
  // The first call loads the data and later calls share the same object.
  static const auto data = BattleData::Load(ReadTitleData);
  return data;
}

std::optional<Json> ChangedTitleData(const std::string& key, const std::string& changeText) {
  std::optional<Json> real = ReadTitleData(key);
  const Json change = Json::Parse(changeText);
  if (change.IsNull()) return std::nullopt;
  if (!change.IsObject() || !real || !real->IsObject()) return change;
  // Members are merged at the top level only: {"A": 3} over {"A": 1, "B": 2} gives {"A": 3, "B":
  // 2}, while a nested object is replaced whole.
  for (const auto& [name, value] : change.AsObject()) {
    real->Set(name, value);
  }
  return real;
}

std::shared_ptr<const BattleData> BattleDataWith(const std::map<std::string, std::string>& changes) {
  return BattleData::Load([&changes](const std::string& key) {
    return changes.contains(key) ? ChangedTitleData(key, changes.at(key)) : ReadTitleData(key);
  });
}

std::map<std::string, std::string> ReadTexts(const std::string& language) {
  std::map<std::string, std::string> texts;
  for (const auto& file : std::filesystem::directory_iterator(AssetSources() / "text" / language)) {
    const Json topic = ReadJsonFile(file.path());
    for (const auto& [key, text] : topic.AsObject()) {
      // A key found in two files keeps the text read last, and the order of a directory's files is
      // unspecified.
      texts[key] = text.AsString();
    }
  }
  return texts;
}

std::string FirstVisitTipsAlone() {
  Json steps =
      Json::Array({Json::Object({{"Id", "home"}, {"Action", "ScreenTransition"}, {"Value", "Home"}})});
  const Json script = ReadTitleData("Tutorial 2.0").value();
  // Each step is a copy, so erasing its requirement leaves the script untouched.
  for (Json step : script.AsArray()) {
    if (step["TutorialType"].AsInt() != 1) continue;
    step.Erase("TutorialSequenceRequired");
    steps.Push(std::move(step));
  }
  return steps.Dump();
}

}  // namespace tarvo
