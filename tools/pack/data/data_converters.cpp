// The sources that are packed much as they are: JSON, title data, plain texts, shaders and hand-made models.

#include "engine/assets/text_asset.h"
#include "pack/converter.h"
#include "pack/data/includes.h"

namespace tarvo {
namespace {

/// "hit.clip.json" is of the kind "clip", and "card.json" a template.
void ConvertJson(Conversion& conversion) {
  const std::string kind = std::filesystem::path(conversion.Source()).stem().extension().string();
  conversion.Emit(kind.empty() ? "template" : kind.substr(1), conversion.ReadJson().Dump());
}

/// The server reads these, and it knows nothing of packages.
void ConvertTitleData(Conversion& conversion) {
  // Only the last extension goes: a key may hold a dot.
  const std::string path = std::filesystem::path(conversion.Source()).replace_extension();
  conversion.Emit(PackedAsset::PLAIN_FILE, conversion.ReadJson().Dump(), {.Path = path});
}

void ConvertText(Conversion& conversion) {
  conversion.Emit(TextAsset::KIND, conversion.Read());
}

void ConvertShader(Conversion& conversion) {
  conversion.Emit(TextAsset::KIND, ReadWithIncludes(conversion, conversion.Source(), "#include \"", "\""));
}

void ConvertBinaryModel(Conversion& conversion) {
  std::string bytes = conversion.Read();
  if (!bytes.starts_with("glTF")) conversion.Fail("byte 0", "not a binary glTF file");
  conversion.Emit("model", std::move(bytes));
}

void ConvertTextModel(Conversion& conversion) {
  const Json model = conversion.ReadJson();
  for (const char* list : {"buffers", "images"}) {
    for (size_t i = 0; i < model[list].Size(); ++i) {
      const Json& uri = model[list].At(i)["uri"];
      if (uri.IsString() && !uri.AsString().starts_with("data:")) {
        conversion.Fail(fmt::format("{}[{}]", list, i), "names another file; export it embedded, or as .glb");
      }
    }
  }
  conversion.Emit("model", model.Dump());
}

const ConverterRegistration CONVERTERS[] = {
    ConverterRegistration({"*.json", {"data"}, ConvertJson}),
    ConverterRegistration({"title_data/*.json", {"data"}, ConvertTitleData}),
    ConverterRegistration({"*.txt", {"data"}, ConvertText}),
    ConverterRegistration({"*.csv", {"data"}, ConvertText}),
    ConverterRegistration({"*.glsl", {"data"}, ConvertShader}),
    ConverterRegistration({"*.vert", {"data"}, ConvertShader}),
    ConverterRegistration({"*.frag", {"data"}, ConvertShader}),
    ConverterRegistration({"*.glb", {"data"}, ConvertBinaryModel}),
    ConverterRegistration({"*.gltf", {"data"}, ConvertTextModel}),
};

}  // namespace
}  // namespace tarvo
