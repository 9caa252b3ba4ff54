/*
 * Turns JSON text into templates, either mounted together as resources or instantiated at once.
 */
#include "support/engine_test.h"

#include "engine/assets/resources.h"
#include "engine/scene/template.h"

namespace tarvo {

// The name doubles as the resource path and gives the source: `Gem` is mounted as `Gem`, from
// `Gem.json`.
void EngineTest::MountTemplates(const std::vector<std::pair<std::string, std::string>>& templates) {
  std::vector<AssetData> entries;
  for (const auto& [name, json] : templates) {
    entries.push_back(
        {.Path = name, .Kind = std::string(Template::KIND), .Bytes = json, .Source = name + ".json"});
  }
  Resources::Mount(std::move(entries));
}

Node& EngineTest::Spawn(std::string_view json, Node* parent) {
  Template source(Json::Parse(json), "inline template");
  source.SetName("Root");
  return Instantiate(source, parent);
}

}  // namespace tarvo
