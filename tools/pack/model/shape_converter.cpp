// Turns "x.shape.json" into the model "x" and the pictures that the description asks for.

#include "base/strings.h"
#include "pack/converter.h"
#include "pack/data/includes.h"
#include "pack/image/bitmap.h"
#include "pack/model/description.h"
#include "pack/model/gltf_writer.h"
#include "pack/model/part_reader.h"
#include "pack/model/pose_sheet.h"
#include "pack/model/rasteriser.h"
#include "pack/model/sculptor.h"
#include "pack/model/transform.h"

namespace tarvo::pack {
namespace {

constexpr int MAX_PICTURE_SIDE = 4096;

// Scales the alpha of each pixel by the mask's and leaves the colours as they are: 200 under a
// mask of 128 becomes 100. The mask must have at least as many pixels, since both are read at the
// same index.
void KeepWithin(Bitmap& bitmap, const Bitmap& mask) {
  for (size_t alpha = 3; alpha < bitmap.Pixels.size(); alpha += 4) {
    bitmap.Pixels[alpha] = static_cast<uint8_t>(bitmap.Pixels[alpha] * mask.Pixels[alpha] / 255);
  }
}

/// Takes the pictures of one sculpture.
class Studio {
 public:
  // Conversion and sculpture are held by reference and must outlive the studio.
  Studio(Conversion& conversion, const Entry& description, const Sculpture& sculpture)
      : conversion(conversion), description(description), sculpture(sculpture) {
    if (description["poses"]) {
      posesPath = description["poses"].Text();
      poses = ReadDescription(conversion, posesPath);
    }
  }

  /// A series makes its pictures once for each row of defines that it is "for".
  void ShootSeries(const Entry& series) {
    series.AllowOnly("for make");
    // Without "for", the list holds just the absent entry, so the series is still made once.
    for (const Entry& row : series["for"] ? series["for"].Children() : std::vector{series["for"]}) {
      // The template goes through text so that defines can be put in anywhere in it, names and
      // paths included, and is then parsed afresh for each row.
      const Json pictures = Json::Parse(Substitute(series["make"].Value().Dump(), row.Value()));
      for (const Entry& picture :
           Entry(pictures, conversion.Source(), "pictures." + series.Name()).Children()) {
        EmitPicture(conversion, Shoot(picture, row.Value()),
                    {.Path = picture.Name(), .Package = picture["package"].Text(), .Extension = ".png"});
      }
    }
  }

 private:
  // Layers the picture from back to front: the "under" drawing, the photograph, then the "over"
  // drawing. Each layer is optional, and "span" is what asks for a photograph.
  Bitmap Shoot(const Entry& picture, const Json& defines) {
    picture.AllowOnly("package size pose focus target look distance span outline palette under within over");
    const glm::ivec2 size = picture["size"].Pair();
    // Clamping alters the size exactly when a side is out of range, so one comparison covers both
    // sides and both limits.
    if (glm::clamp(size, 1, MAX_PICTURE_SIDE) != size) {
      picture["size"].Fail("a side must be 1 to 4096 pixels");
    }
    Bitmap bitmap(size.x, size.y);
    DrawSvg(bitmap, picture["under"], defines);
    if (picture["span"]) {
      const Pose pose = PoseSheet(Entry(poses, posesPath), sculpture.Rig).ReadPose(picture["pose"]);
      Bitmap photograph = Photograph(sculpture, pose, ReadShot(picture, pose));
      // The mask cuts only the photograph. It is applied before the layers are joined, so the
      // drawings below and above keep their full extent.
      if (picture["within"]) {
        Bitmap mask(size.x, size.y);
        DrawSvg(mask, picture["within"], defines);
        KeepWithin(photograph, mask);
      }
      DrawOver(bitmap, photograph);
    }
    DrawSvg(bitmap, picture["over"], defines);
    return bitmap;
  }

  // Settings the picture leaves out keep the defaults of Shot, except the span, which Shoot has
  // already found to be present.
  Shot ReadShot(const Entry& picture, const Pose& pose) const {
    Shot shot{.Size = picture["size"].Pair(),
              .Target = picture["target"].Vector({}),
              .Span = picture["span"].Number()};
    if (picture["focus"]) {
      // The target counts from the focus joint as posed, not as built. With the joint at (0, 1.5,
      // 0), a target of (0, 0.1, 0) aims at (0, 1.6, 0).
      shot.Target +=
          TransformPoint(sculpture.Rig.Place(pose)[ReadJoint(picture["focus"], sculpture.Rig)], {});
    }
    if (picture["look"]) {
      shot.Look = picture["look"].Pair();
    }
    shot.Distance = picture["distance"].Number(shot.Distance);
    shot.Outline = picture["outline"].Number(shot.Outline);
    // The model in another of its colour sets, as a player may dress it; a series gives the number as text.
    if (const Entry palette = picture["palette"]) {
      const std::optional<int> set =
          palette.Value().IsString() ? ParseInt(palette.Text()) : static_cast<int>(palette.Number());
      // A negative number has to stop here, because the cast to size_t below would turn it into a
      // huge one.
      if (!set || *set < 0) palette.Fail("expected the number of a colour set");
      shot.Colors = ReadColors(conversion, description["colors"], static_cast<size_t>(*set));
    }
    return shot;
  }

  /// The drawing is given the picture's size as "{width}" and "{height}", and every other define.
  void DrawSvg(Bitmap& bitmap, const Entry& path, Json defines) {
    if (path) {
      // The defines were passed by value, so the size set here does not reach the row's other
      // drawings.
      defines.Set("width", std::to_string(bitmap.Width));
      defines.Set("height", std::to_string(bitmap.Height));
      // Two passes: the row's defines go in first, so text they bring in also goes through the
      // description's own defines.
      const std::string document = Substitute(ReadSvg(conversion, path.Text()), defines);
      DrawOver(bitmap, RenderSvg(Substitute(document, description["define"].Value())));
    }
  }

  Conversion& conversion;
  Entry description;
  const Sculpture& sculpture;
  std::string posesPath;
  Json poses;
};

// The model and its pictures come from one sculpture, which stays alive here for as long as the
// studio refers to it.
void ConvertShapes(Conversion& conversion) {
  const Json source = ReadDescription(conversion, conversion.Source());
  const Entry description(source, conversion.Source());
  const Sculpture sculpture = Sculpt(conversion, description);
  conversion.Emit("model", WriteGlb(sculpture), {.Extension = ".glb"});

  Studio studio(conversion, description, sculpture);
  for (const Entry& series : description["pictures"].Children()) {
    studio.ShootSeries(series);
  }
}

// ConvertShapes is local to this file and is handed out through this registration.
const ConverterRegistration SHAPES({.Pattern = "*.shape.json",
                                    .Sources = {"model", "image", "data"},
                                    .Convert = ConvertShapes});

}  // namespace
}  // namespace tarvo::pack
