/*
 * Builds a Sculpture from a parsed shape description. The skeleton comes first because the part
 * reader is given it, then each part becomes a batch that is lit if need be, tied to a joint,
 * given its picture and merged with a batch that draws alike. A description with a "light" gets
 * that light baked into its vertices, and one without is marked as toon.
 */
#include "pack/model/sculptor.h"

#include <algorithm>
#include <map>

#include "pack/data/includes.h"
#include "pack/model/part_reader.h"

namespace tarvo::pack {
namespace {

constexpr float DEFAULT_OUTLINE_WIDTH = 0.014f;
constexpr const char* SKIN_COLORS = "title_data/SkinColors.json";

// Adds the joint and, when its name begins with "r_", a mirrored "l_" twin right behind it. A
// parent is looked up among the joints read so far, which keeps parents ahead of their children.
void AddJoint(Skeleton& rig, const Entry& entry) {
  entry.AllowOnly("parent at offset turn hidden twinHidden aimed snaps lag");
  Joint joint{
      .Name = entry.Name(), .Rest = {}, .Aimed = entry["aimed"].Flag(), .Snaps = entry["snaps"].Flag()};
  joint.Parent = entry["parent"] ? ReadJoint(entry["parent"], rig) : Joint::NO_PARENT;
  // Without "at", a joint starts from its parent's place. A parent at (0, 1, 0) and an offset of
  // (0.2, 0.1, 0) give (0.2, 1.1, 0), and the twin lands at (-0.2, 1.1, 0).
  joint.At = entry["at"].Vector(entry["parent"] ? rig.Joints[joint.Parent].At : glm::vec3(0)) +
             entry["offset"].Vector({});
  joint.Rest.Turn = entry["turn"].Vector({});
  joint.Rest.Size = glm::vec3(entry["hidden"].Flag() ? HIDDEN_SCALE : 1);
  joint.Lag = entry["lag"].Number(0);
  rig.Joints.push_back(joint);

  if (joint.Name.starts_with("r_")) {
    joint.Name[0] = 'l';
    // The parent's twin is already in the rig, as twins are added in pairs. A parent on the centre
    // line has none and serves both sides.
    joint.Parent = entry["parent"] ? rig.Twin(joint.Parent) : Joint::NO_PARENT;
    joint.At.x = -joint.At.x;
    // A mirror across x keeps turns about x and reverses those about y and z.
    joint.Rest.Turn *= glm::vec3(1, -1, -1);
    joint.Rest.Size = glm::vec3(entry["twinHidden"].Flag() ? HIDDEN_SCALE : 1);
    rig.Joints.push_back(joint);
  }
}

}  // namespace

ColorSet ReadColors(Conversion& conversion, const Entry& entry, size_t set) {
  if (entry.Value().IsString()) {
    const Json table = conversion.ReadJson(SKIN_COLORS);
    const std::vector<Entry> sets = Entry(table, SKIN_COLORS)[entry.Text()].Children();
    if (set >= sets.size()) {
      entry.Fail(fmt::format("the title data has no colour set {} for {}", set, entry.Text()));
    }
    // The chosen set is itself an entry, so the same function reads it.
    return ReadColors(conversion, sets[set]);
  }
  const std::vector<Entry> listed = entry.Children();
  ColorSet colors;
  for (size_t slot = 0; slot < colors.size(); ++slot) {
    // Slots that are not listed become white, which leaves a finish unchanged when multiplied.
    colors[slot] = slot < listed.size() ? listed[slot].Color() : glm::vec4(1);
  }
  return colors;
}

namespace {

Blending ReadBlending(const Entry& entry) {
  if (!entry) {
    return Blending::Opaque;
  }
  if (entry.Text() != "alpha" && entry.Text() != "additive") {
    entry.Fail("expected \"alpha\" or \"additive\"");
  }
  return entry.Text() == "alpha" ? Blending::Alpha : Blending::Additive;
}

/// Paints sky light, sunlight, lamplight and haze onto the vertices, so that scenery costs nothing to light.
void BakeLight(Surface& surface, const Entry& light) {
  light.AllowOnly("sky sun towardsSun lamps haze hazeBetween");
  const glm::vec3 sky = light["sky"].Color();
  const glm::vec3 sun = light["sun"].Color();
  const glm::vec3 towardsSun = glm::normalize(light["towardsSun"].Vector());
  const glm::vec3 haze = light["haze"].Color();
  const glm::vec2 hazeBetween = light["hazeBetween"].Pair();
  struct Lamp {
    glm::vec3 At;
    glm::vec3 Color;
    float Reach;
  };
  std::vector<Lamp> lamps;
  for (const Entry& lamp : light["lamps"].Children()) {
    lamps.push_back({lamp["at"].Vector(), lamp["color"].Color(), lamp["reach"].Number()});
  }

  for (SurfaceVertex& vertex : surface.Vertices) {
    // Sky light runs from 0.7 on a face that looks down to 1 on one that looks up. Faces turned
    // from the sun get none of it, not a negative amount.
    glm::vec3 received =
        sky * (0.85f + 0.15f * vertex.Normal.y) + sun * std::max(glm::dot(vertex.Normal, towardsSun), 0.0f);
    for (const Lamp& lamp : lamps) {
      // The small addition keeps the division below defined for a vertex right at the lamp.
      const float distance = glm::distance(lamp.At, vertex.Position) + 1e-4f;
      const float facing = 0.5f + 0.5f * glm::dot(vertex.Normal, (lamp.At - vertex.Position) / distance);
      // The edges are given in reverse, so light falls from full at the lamp to nothing at its
      // reach: with a reach of 4, a distance of 2 leaves half.
      received += lamp.Color * facing * glm::smoothstep(lamp.Reach, 0.0f, distance);
    }
    const glm::vec3 color = vertex.Look.Color;
    const glm::vec3 lit = glm::mix(glm::min(color * received, 1.0f), haze,
                                   glm::smoothstep(hazeBetween.x, hazeBetween.y, vertex.Position.z));
    // Glow brings back the colour from before both light and haze, and alpha is left alone.
    vertex.Look.Color = {glm::mix(lit, color, vertex.Look.Glow), vertex.Look.Color.a};
  }
}

/// Files a part's triangles with others that can be drawn in the same call.
void AddToBatches(Sculpture& sculpture, Batch part) {
  // Pictures are compared by pointer, so parts merge only if they share one loaded bitmap, which
  // the map in Sculpt sees to.
  const auto alike = std::ranges::find_if(sculpture.Batches, [&](const Batch& batch) {
    return batch.Picture == part.Picture && batch.Blend == part.Blend && batch.Joint == part.Joint;
  });
  if (alike == sculpture.Batches.end()) {
    sculpture.Batches.push_back(std::move(part));
  } else {
    alike->Triangles.Append(part.Triangles);
  }
}

}  // namespace

Skeleton ReadSkeleton(const Entry& description) {
  Skeleton rig;
  for (const Entry& entry : description["joints"].Children()) {
    AddJoint(rig, entry);
  }
  if (rig.Joints.empty()) {
    rig.Joints.emplace_back().Name = "root";
  }
  return rig;
}

Sculpture Sculpt(Conversion& conversion, const Entry& description) {
  description.AllowOnly(
      "extends define comment skinned colors outlineWidth light cell tolerance joints parts poses pictures");
  Sculpture sculpture;
  sculpture.Rig = ReadSkeleton(description);
  sculpture.Colors = ReadColors(conversion, description["colors"]);
  sculpture.Skinned = description["skinned"].Flag();
  sculpture.Toon = !description["light"];
  sculpture.OutlineWidth = description["outlineWidth"].Number(DEFAULT_OUTLINE_WIDTH);

  const PartReader reader(description, sculpture.Rig);
  std::map<std::string, std::shared_ptr<const Bitmap>> pictures;
  for (const Entry& part : description["parts"].Children()) {
    Batch batch{.Triangles = reader.Read(part), .Picture = {}, .Blend = ReadBlending(part["blend"])};
    // Past this check the part has vertices, which front() below relies on.
    if (batch.Triangles.Indices.empty()) {
      part.Fail("expected shapes, solids, marks or a panel");
    }
    // Light goes on before the part joins a batch; afterwards, triangles already there would be
    // lit twice.
    if (!sculpture.Toon) {
      BakeLight(batch.Triangles, description["light"]);
    }
    if (!sculpture.Skinned) {
      // One joint moves the whole part, so the first vertex speaks for all. Skinned batches keep
      // joint 0 and are not split by joint.
      batch.Joint = batch.Triangles.Vertices.front().Joints[0];
    }
    if (const Entry picture = part["picture"]) {
      // A path seen for the first time yields a null pointer here, and filling it through the
      // reference stores the bitmap for later parts.
      std::shared_ptr<const Bitmap>& drawn = pictures[picture.Text()];
      if (!drawn) {
        Bitmap bitmap = RenderSvg(ReadSvg(conversion, picture.Text()));
        bitmap.BleedEdges();
        drawn = std::make_shared<Bitmap>(std::move(bitmap));
      }
      batch.Picture = drawn;
    }
    AddToBatches(sculpture, std::move(batch));
  }
  return sculpture;
}

}  // namespace tarvo::pack
