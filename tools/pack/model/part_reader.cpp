/*
 * Turns one part of a model description into a surface with looks and joints. PartReader::Read
 * gets the geometry from ReadOnce, repeats it, moves it to its origin and mirrors it. ReadOnce
 * combines solids, a panel and a blob meshed from shapes, or hands over to ReadMarks, which draws
 * on the blob of another part. Finishes pass downwards: a solid, shape or mark starts from its
 * part's look and changes what it names.
 */
#include "pack/model/part_reader.h"

#include <fmt/format.h>
#include <glm/gtx/quaternion.hpp>

#include <stdexcept>

#include "pack/model/blob_mesher.h"
#include "pack/model/primitives.h"
#include "pack/model/transform.h"

namespace tarvo::pack {
namespace {

// AllowOnly refuses a key that is missing here. The pieces join into one text, so each but the
// last needs its closing space.
constexpr std::string_view PART_KEYS =
    "shapes solids marks panel on from lift picture blend joint local at turn scale copies rows vary mirror "
    "color tint "
    "outline glow "
    "smooth cell tolerance";
constexpr std::string_view SHAPE_KEYS =
    "ball box drum ring tube curve round turn scale mirror smooth joint cut paint color tint outline glow";
constexpr std::string_view SOLID_KEYS =
    "block lathe path curve sides flat facets at turn scale copies rows vary mirror color tint outline glow";
constexpr std::string_view MARK_KEYS = "oval line curve turn mirror color tint glow";

constexpr float DEFAULT_CELL = 0.012f;
constexpr float DEFAULT_TOLERANCE = 0.004f;
constexpr float DEFAULT_ROUNDING = 0.015f;
constexpr int DEFAULT_SIDES = 10;
constexpr int CURVE_STEPS = 4;
constexpr float FIRST_MARK_LIFT = 0.005f;
// Marks of one part are stacked in list order, at lifts of 0.005, 0.0066, 0.0082 and so on, so
// that overlapping ones do not share a surface.
constexpr float LIFT_PER_MARK = 0.0016f;

glm::vec3 Position(const std::vector<float>& numbers) {
  return {numbers[0], numbers[1], numbers[2]};
}

glm::mat4 ReadPlacement(const Entry& entry, glm::vec3 origin = {}) {
  // The origin is added to "at", so turning and scaling happen about the origin and not about
  // zero.
  return Placement(origin + entry["at"].Vector({}), entry["turn"].Vector({}),
                   entry["scale"].Vector(glm::vec3(1)));
}

/// Points of `count` numbers each, which `expand` makes into position and radius.
template <typename Expand>
std::vector<glm::vec4> ReadPoints(const Entry& owner, std::string_view key, size_t count, Expand expand) {
  std::vector<glm::vec4> points;
  for (const Entry& point : owner[key].Children()) {
    points.push_back(expand(point.Numbers(count, count)));
  }
  // Checked before the curve is made, which needs points to run through; a missing key ends here
  // too, as it has no children.
  if (points.size() < 2) {
    owner[key].Fail("expected at least two points");
  }
  return owner["curve"].Flag() ? CurveThrough(points, CURVE_STEPS) : points;
}

// The fourth number is the radius and travels in w.
std::vector<glm::vec4> ReadPath(const Entry& owner, std::string_view key) {
  return ReadPoints(owner, key, 4, [](const auto& n) { return glm::vec4(n[0], n[1], n[2], n[3]); });
}

/// A chain of limbs, turned and scaled about its first point.
std::vector<Shape> ReadTube(const Entry& entry) {
  const std::vector<glm::vec4> points = ReadPath(entry, "tube");
  const glm::vec3 start = points.front();
  const glm::mat4 placement = ReadPlacement(entry, start);
  std::vector<Shape> limbs;
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    const glm::vec3 span = points[i + 1] - points[i];
    // A span of zero length has no direction to normalize.
    if (glm::length(span) == 0) {
      entry["tube"].Fail("two points in a row are the same");
    }
    // A limb extends along its own y axis, so this turns y towards the next point.
    const glm::mat4 along = glm::toMat4(glm::rotation(glm::vec3(0, 1, 0), glm::normalize(span)));
    // The size holds the radius at the start, the length and the radius at the end. Read from the
    // right, the matrix turns the limb, moves it to its place relative to the first point and then
    // applies the tube's placement.
    limbs.emplace_back(Shape::Kind::Limb, glm::vec3(points[i].w, glm::length(span), points[i + 1].w), 0,
                       placement * Placement(glm::vec3(points[i]) - start) * along);
  }
  return limbs;
}

std::vector<Shape> ReadShapes(const Entry& entry) {
  if (entry["tube"]) {
    return ReadTube(entry);
  }
  struct Form {
    std::string_view Key;
    Shape::Kind Kind;
  };
  // The first key found in this order wins and yields a single shape.
  for (const auto& [key, kind] : {Form{"ball", Shape::Kind::Ball}, Form{"box", Shape::Kind::Box},
                                  Form{"drum", Shape::Kind::Drum}, Form{"ring", Shape::Kind::Ring}}) {
    if (entry[key]) {
      const std::vector<float> n = entry[key].Numbers(4, 6);
      // Missing sizes repeat the first one, so numbers ending in 0.2, 0.3 give (0.2, 0.3, 0.2).
      const glm::vec3 size(n[3], n.size() > 4 ? n[4] : n[3], n.size() > 5 ? n[5] : n[3]);
      if (size.x <= 0 || size.y <= 0 || size.z <= 0) {
        entry[key].Fail("sizes must be positive");
      }
      return {Shape(kind, size, entry["round"].Number(DEFAULT_ROUNDING), ReadPlacement(entry, Position(n)))};
    }
  }
  entry.Fail("expected a ball, box, drum, ring or tube");
}

/// Lightens or darkens a copy by an amount that depends only on its number, so that builds repeat.
Surface Varied(Surface surface, float variation, uint32_t number) {
  // Adding one keeps copy 0 from hashing to zero. Unsigned overflow wraps, so the result is the
  // same everywhere.
  uint32_t hash = (number + 1) * 2654435761u;
  hash = (hash ^ hash >> 15) * 2246822519u;
  // The top byte, 0 to 255, maps to -1 to 1, so a variation of 0.1 gives factors from 0.9 to 1.1.
  const float change = variation * (static_cast<float>(hash >> 24) / 127.5f - 1);
  for (SurfaceVertex& vertex : surface.Vertices) {
    vertex.Look.Color *= glm::vec4(glm::vec3(1 + change), 1);
  }
  return surface;
}

/// One surface for each of the entry's "copies" (x, y, z, scale, yaw), repeated along each of its "rows"
/// (count and step).
Surface Repeat(const Entry& entry, const Surface& surface) {
  std::vector<glm::mat4> placements;
  for (const Entry& copy : entry["copies"].Children()) {
    const std::vector<float> n = copy.Numbers(3, 5);
    placements.push_back(
        Placement(Position(n), {0, n.size() > 4 ? n[4] : 0, 0}, glm::vec3(n.size() > 3 ? n[3] : 1)));
  }
  // Without copies the surface stands once, unmoved, and rows can still repeat it.
  if (placements.empty()) placements.emplace_back(1);
  for (const Entry& row : entry["rows"].Children()) {
    const std::vector<float> n = row.Numbers(4, 4);
    // A copy, because the loop below appends to `placements` while reading the earlier ones.
    const std::vector<glm::mat4> first = placements;
    // The count includes what is already there, hence the start at 1. Rows multiply: 2 copies with
    // rows of 3 and 2 make 12 surfaces.
    for (float step = 1; step < n[0]; ++step) {
      for (const glm::mat4& placement : first) {
        // The step is applied from the left, so a copy's own turn and scale do not bend or stretch
        // the row.
        placements.push_back(Placement(glm::vec3(n[1], n[2], n[3]) * step) * placement);
      }
    }
  }
  Surface all;
  for (uint32_t i = 0; i < placements.size(); ++i) {
    all.Append(Varied(surface, entry["vary"].Number(0), i), placements[i]);
  }
  return all;
}

Surface Placed(const Surface& surface, const glm::mat4& placement) {
  Surface placed;
  placed.Append(surface, placement);
  return placed;
}

}  // namespace

int ReadJoint(const Entry& name, const Skeleton& rig) {
  const std::optional<int> joint = rig.Find(name.Text());
  if (!joint) {
    name.Fail(fmt::format("there is no joint \"{}\"", name.Text()));
  }
  return *joint;
}

Surface PartReader::Read(const Entry& part) const {
  part.AllowOnly(PART_KEYS);
  Surface surface;
  try {
    surface = Repeat(part, ReadOnce(part));
  } catch (const std::invalid_argument& error) {
    part.Fail(error.what());
  }
  // ReadMarks has already applied the origin, as it must before projecting; a second time would
  // shift the marks off their canvas.
  if (!part["marks"]) {
    surface = Placed(surface, OriginOf(part));
  }
  // Comes after the move to the origin, so the mirror plane is the model's x = 0 and not that of a
  // local joint.
  if (part["mirror"].Flag()) {
    Surface twin = surface;
    for (SurfaceVertex& vertex : twin.Vertices) {
      for (int i = 0; i < 4; ++i) {
        // The twin copy must follow the joints of the other side, so the indices are swapped along
        // with the positions.
        vertex.Joints[i] = rig.Twin(vertex.Joints[i]);
      }
    }
    surface.Append(twin, MirrorX());
  }
  return surface;
}

glm::mat4 PartReader::OriginOf(const Entry& part) const {
  // With "local" the part's coordinates count from its joint, otherwise from the model's origin.
  return Placement(part["local"].Flag() ? rig.Joints[JointOf(part)].At : glm::vec3(0));
}

Surface PartReader::ReadOnce(const Entry& part) const {
  // Marks stand alone: solids, panel and shapes of the same part are not read.
  if (part["marks"]) {
    return ReadMarks(part);
  }
  Surface rigid;
  for (const Entry& solid : part["solids"].Children()) {
    rigid.Append(ReadSolid(solid, ReadFinish(part)), ReadPlacement(part));
  }
  if (part["panel"]) {
    rigid.Append(Panel(part["panel"].Pair(), ReadFinish(part)), ReadPlacement(part));
  }
  // Ties the rigid geometry to one joint. This has to precede the append of the blob's skin, whose
  // vertices already have their own joints from MeshBlob.
  for (SurfaceVertex& vertex : rigid.Vertices) {
    vertex.Joints[0] = JointOf(part);
  }
  if (!part["shapes"]) {
    return rigid;
  }
  // The part's own value comes first, then the description's, then the default.
  const float cell = part["cell"].Number(description["cell"].Number(DEFAULT_CELL));
  const float tolerance = part["tolerance"].Number(description["tolerance"].Number(DEFAULT_TOLERANCE));
  // Meshed before the part's placement, so cell and tolerance are measured in unscaled units.
  const Surface skin = MeshBlob(ReadBlob(part), cell, tolerance);
  if (skin.Indices.empty()) {
    part.Fail("its shapes leave nothing that is thicker than a \"cell\"");
  }
  rigid.Append(skin, ReadPlacement(part));
  return rigid;
}

Blob PartReader::ReadBlob(const Entry& part) const {
  Blob blob{.Shapes = {}, .Look = ReadFinish(part)};
  for (const Entry& entry : part["shapes"].Children()) {
    AddShapes(entry, part, blob);
  }
  // Cuts and paints need something to act on, so the list has to begin with an added shape.
  if (blob.Shapes.empty() || blob.Shapes.front().Use != Shape::Role::Add) {
    part["shapes"].Fail("expected a first shape that neither cuts nor paints");
  }
  return blob;
}

void PartReader::AddShapes(const Entry& entry, const Entry& part, Blob& blob) const {
  entry.AllowOnly(SHAPE_KEYS);
  std::vector<Shape> shapes = ReadShapes(entry);
  for (Shape& shape : shapes) {
    // Paint takes precedence if an entry sets both flags.
    shape.Use = entry["paint"].Flag() ? Shape::Role::Paint
                : entry["cut"].Flag() ? Shape::Role::Cut
                                      : Shape::Role::Add;
    // The limbs of a tube already meet smoothly, and a fillet would swell each bend.
    shape.Blend = &shape == &shapes.front() ? entry["smooth"].Number(part["smooth"].Number(0)) : 0;
    shape.Joint = JointOf(entry["joint"] ? entry : part);
    // Just a shape with a colour of its own gets Paint, and with it a cut border in the mesh; the
    // others show the blob's look.
    if (entry["color"]) {
      shape.Paint = ReadFinish(entry, blob.Look);
    }
    blob.Shapes.push_back(shape);
  }
  if (entry["mirror"].Flag()) {
    // Runs over the new shapes and not over blob.Shapes, which grows in this loop. The mirrored
    // ones follow all the originals and belong to the twin joints.
    for (const Shape& shape : shapes) {
      blob.Shapes.push_back(shape.Mirrored());
      blob.Shapes.back().Joint = rig.Twin(shape.Joint);
    }
  }
}

Surface PartReader::ReadSolid(const Entry& entry, const Finish& inherited) const {
  entry.AllowOnly(SOLID_KEYS);
  const Finish look = ReadFinish(entry, inherited);
  // Fractions are cut off and three is the least: 6.8 becomes 6 and 2 becomes 3.
  const int sides = std::max(3, static_cast<int>(entry["sides"].Number(DEFAULT_SIDES)));
  Surface surface;
  glm::vec3 origin{0};
  if (entry["block"]) {
    const std::vector<float> n = entry["block"].Numbers(6, 6);
    // The block is built around zero and moved here by its placement, so it turns and scales about
    // its own position. The other forms turn about the part's origin.
    origin = Position(n);
    surface = Block({}, {n[3], n[4], n[5]}, look);
  } else if (entry["lathe"]) {
    // The profile gives radius and height, which go to w and y.
    surface = Lathe(ReadPoints(entry, "lathe", 2, [](const auto& n) { return glm::vec4(0, n[1], 0, n[0]); }),
                    sides, look);
  } else {
    // Serves as the fallback: an entry with no form at all fails in ReadPoints for want of points.
    surface = Sweep(ReadPath(entry, "path"), sides, look);
  }
  if (entry["flat"].Flag()) {
    Flatten(surface);
  }
  // Copies are made of the placed solid, so "at" and "turn" act before the repetition and the
  // mirroring covers the copies.
  surface = Repeat(entry, Placed(surface, ReadPlacement(entry, origin)));
  if (entry["mirror"].Flag()) {
    // Appends a copy, since the surface would otherwise grow while being read.
    surface.Append(Surface(surface), MirrorX());
  }
  // Comes last so that it works on the copies and the mirrored half as well.
  if (entry["facets"].Flag()) {
    Facet(surface);
  }
  return surface;
}

Surface PartReader::ReadMarks(const Entry& part) const {
  const Entry canvas = description["parts"][part["on"].Text()];
  // The canvas is rebuilt as a blob, not a mesh, so marks follow its exact form and not the
  // simplified triangles.
  const Blob blob = ReadBlob(canvas);
  // Read from the right: the part's own placement, then a turn by "from" about the vertical axis,
  // then the origin.
  const glm::mat4 placement = OriginOf(part) * Rotation({0, part["from"].Number(0), 0}) * ReadPlacement(part);
  float lift = part["lift"].Number(FIRST_MARK_LIFT);
  Surface all;
  for (const Entry& mark : part["marks"].Children()) {
    mark.AllowOnly(MARK_KEYS);
    // Marks start without an outline unless their part asks for one.
    const Finish look = ReadFinish(mark, ReadFinish(part, {.Outline = 0}));
    Surface drawing;
    if (mark["oval"]) {
      // With three numbers the last one serves as both radii and gives a circle; a fourth makes an
      // oval.
      const std::vector<float> n = mark["oval"].Numbers(3, 4);
      drawing =
          Placed(Oval({n[2], n.back()}, look), Placement({n[0], n[1], 0}, {0, 0, mark["turn"].Number(0)}));
    } else {
      drawing = Stroke(
          ReadPoints(mark, "line", 3, [](const auto& n) { return glm::vec4(n[0], n[1], 0, n[2]); }), look);
    }
    // Mirrored while still flat, so the copy lies across the drawing's own middle line and is then
    // projected separately onto the canvas.
    if (mark["mirror"].Flag()) {
      drawing.Append(Surface(drawing), MirrorX());
    }
    // Projecting works against the blob, so the drawing has to be in the blob's space first.
    drawing = Placed(drawing, placement);
    Project(drawing, blob, lift);
    all.Append(drawing);
    lift += LIFT_PER_MARK;
  }
  for (SurfaceVertex& vertex : all.Vertices) {
    // A named joint holds the marks rigidly; without one they take the blob's weights and bend
    // along with the skin beneath them.
    if (part["joint"]) {
      vertex.Joints[0] = JointOf(part);
    } else {
      blob.Weigh(vertex);
    }
  }
  return all;
}

Finish PartReader::ReadFinish(const Entry& entry, Finish look) const {
  // A number selects a colour slot, a text gives a fixed colour with slot 0, and an absent key
  // keeps the inherited pair.
  if (const Entry color = entry["color"]; color.Value().IsNumber()) {
    // White drops the inherited colour, so that the tint below is what remains in it.
    look.Color = glm::vec4(1);
    look.Slot = static_cast<int>(color.Number());
    if (look.Slot < 1 || look.Slot > COLOR_SLOT_COUNT) {
      color.Fail("a colour slot is 1 to 6");
    }
  } else if (color) {
    look.Color = color.Color();
    look.Slot = 0;
  }
  // Tints multiply down the levels: 0.5 on a part and 0.5 on its solid leave 0.25. Alpha is
  // untouched.
  look.Color *= glm::vec4(entry["tint"].Vector(glm::vec3(1)), 1);
  look.Outline = entry["outline"].Number(look.Outline);
  look.Glow = entry["glow"].Number(look.Glow);
  return look;
}

}  // namespace tarvo::pack
