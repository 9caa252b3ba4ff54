// Turns "x.poses.json" into a clip "x_NAME" for each of its "clips", and passes its "controllers" on.

#include "pack/converter.h"
#include "pack/model/clip_baker.h"
#include "pack/model/description.h"
#include "pack/model/sculptor.h"

namespace tarvo::pack {
namespace {

// The model named by the sheet supplies the skeleton that its clips are read and baked against, so
// it has to be loaded before any of them.
void ConvertPoses(Conversion& conversion) {
  const Json source = ReadDescription(conversion, conversion.Source());
  const Entry sheet(source, conversion.Source());
  sheet.AllowOnly("extends define comment model poses moves clips controllers");
  const Json model = ReadDescription(conversion, sheet["model"].Text());
  const Skeleton rig = ReadSkeleton(Entry(model, sheet["model"].Text()));

  // BakeClips takes the whole set at once, so each clip is read before the first one is emitted.
  std::map<std::string, Performance> performances;
  for (const Entry& clip : sheet["clips"].Children()) {
    performances[clip.Name()] = PoseSheet(sheet, rig).ReadClip(clip);
  }
  for (const auto& [name, clip] : BakeClips(rig, performances)) {
    conversion.Emit("clip", clip.Dump(), {.Path = conversion.AssetPath() + "_" + name});
  }
  // A controller's name is used as its path just as it stands, whereas a clip's path starts with
  // that of the converted asset.
  for (const Entry& controller : sheet["controllers"].Children()) {
    conversion.Emit("animator", controller.Value().Dump(), {.Path = controller.Name()});
  }
}

const ConverterRegistration POSES({.Pattern = "*.poses.json", .Sources = {"model"}, .Convert = ConvertPoses});

}  // namespace
}  // namespace tarvo::pack
