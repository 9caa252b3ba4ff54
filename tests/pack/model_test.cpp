/*
 * Checks the path from a written description of a figure to its triangles, skeleton, pictures and
 * clips. Sculpted turns JSON text straight into a Sculpture, whose triangles are measured and
 * whose rig is then posed, photographed or used to bake clips. Expected values come from geometry,
 * such as volumes and joint positions, so they hold however the surface is divided. The last test
 * goes through a whole project build instead, to see how faults are reported.
 */
#include <gmock/gmock.h>

#include <map>
#include <tuple>

#include "pack/model/clip_baker.h"
#include "pack/model/rasteriser.h"
#include "pack/model/sculptor.h"
#include "pack/model/transform.h"
#include "scratch_project.h"

namespace tarvo::pack {
namespace {

using testing::HasSubstr;

// Sculpts without any file on disk; the name given to the conversion only stands for the source.
Sculpture Sculpted(std::string_view text) {
  Conversion conversion({}, "figure.shape.json");
  const Json description = Json::Parse(text);
  return Sculpt(conversion, Entry(description, conversion.Source()));
}

/// Negative when the triangles face inwards.
float Volume(const Surface& surface) {
  float volume = 0;
  for (size_t i = 0; i < surface.Indices.size(); i += 3) {
    const auto corner = [&](size_t k) { return surface.Vertices[surface.Indices[i + k]].Position; };
    // Each triangle and the origin span a tetrahedron with a signed volume of a·(b×c)/6. What lies
    // outside the body cancels out in the sum, which is therefore right only for a closed surface.
    volume += glm::dot(corner(0), glm::cross(corner(1), corner(2))) / 6;
  }
  return volume;
}

TEST(Shapes, EncloseTheirVolumeFacingOutwards) {
  // Sizes are measured from the centre: the box is 0.2 × 0.4 × 0.6 = 0.048, and its turn changes
  // nothing. The tube is 0.5 long with round ends, 0.0199, and mirrored it counts twice. The
  // cutting box starts at y = 0 and leaves half of the ball's 0.0335. The lathe makes a cone of
  // 0.01257, and the row holds three of them.
  const std::pair<const char*, float> cases[] = {
      {R"("shapes": [{"ball": [0, 1, 0, 0.3, 0.2, 0.1]}])", 0.02513f},
      {R"("shapes": [{"box": [0, 0, 0, 0.1, 0.2, 0.3], "turn": [10, 20, 30]}])", 0.048f},
      {R"("shapes": [{"drum": [0, 0, 0, 0.3, 0.2, 0.1]}])", 0.05445f},
      {R"("shapes": [{"ring": [0, 0, 0, 0.3, 0.1, 0.1]}])", 0.05922f},
      {R"("shapes": [{"tube": [[0.2, 0, 0, 0.1], [0.5, 0.4, 0, 0.1]]}], "mirror": true)", 0.03979f},
      {R"("shapes": [{"ball": [0, 0, 0, 0.2]}, {"box": [0, 0.3, 0, 0.3], "cut": true}])", 0.01676f},
      {R"("solids": [{"block": [1, 0, 0, 0.1, 0.2, 0.3], "mirror": true}])", 0.096f},
      {R"("solids": [{"lathe": [[0, 0], [0.2, 0], [0, 0.3]], "sides": 48}], "rows": [[3, 1, 0, 0]])",
       0.0377f}};
  for (const auto& [part, volume] : cases) {
    SCOPED_TRACE(part);
    const Sculpture sculpture =
        Sculpted(fmt::format(R"({{"tolerance": 0.001, "parts": {{"it": {{{}}}}}}})", part));
    // The volume is signed, so a shape of the right size with its triangles facing inwards fails
    // too.
    EXPECT_NEAR(Volume(sculpture.Batches.at(0).Triangles), volume, volume * 0.04f);
  }
}

TEST(Shapes, PaintEndsAtASharpEdgeWithoutOpeningTheSkin) {
  // The painting box is centred at y = 0.6 and reaches 0.5 down, so colour 2 begins at y = 0.1 on
  // the ball.
  const Sculpture sculpture = Sculpted(R"({"parts": {"it": {"color": 1, "shapes": [
      {"ball": [0, 0, 0, 0.3]}, {"box": [0, 0.6, 0, 1, 0.5, 1], "paint": true, "color": 2}]}}})");
  const Surface& skin = sculpture.Batches.at(0).Triangles;
  // Keeps the sharp edge from being reached simply by making the triangles finer everywhere.
  EXPECT_LT(skin.TriangleCount(), 1500u);
  for (const SurfaceVertex& vertex : skin.Vertices)
    EXPECT_GT((vertex.Position.y - 0.1f) * (vertex.Look.Slot == 2 ? 1 : -1), -0.001f);

  using Point = std::tuple<float, float, float>;
  // In a closed skin each edge is walked once in either direction by the two triangles that share
  // it, so the counts come to 0. Edges are matched by exact position and not by index, because
  // vertices in two colours can share one place.
  std::map<std::pair<Point, Point>, int> unmatched;
  for (size_t i = 0; i < skin.Indices.size(); ++i) {
    const glm::vec3 a = skin.Vertices[skin.Indices[i]].Position;
    // The next corner of the same triangle; after the third it goes back to the first.
    const glm::vec3 b = skin.Vertices[skin.Indices[i % 3 == 2 ? i - 2 : i + 1]].Position;
    ++unmatched[{{a.x, a.y, a.z}, {b.x, b.y, b.z}}];
    --unmatched[{{b.x, b.y, b.z}, {a.x, a.y, a.z}}];
  }
  EXPECT_THAT(unmatched, testing::Each(testing::Pair(testing::_, 0)));
}

// The part's coordinates start from r_arm at x = 0.3, so the tube runs from 0.3 to the hand at
// 0.7, and the ball at 0.8 reaches out to 0.95. Mirroring adds the left arm with joints named l_.
constexpr const char* ARMS = R"({"skinned": true, "colors": ["#FF0000"], "outlineWidth": 0.05,
  "joints": {"root": {}, "r_arm": {"parent": "root", "at": [0.3, 0, 0]},
             "r_hand": {"parent": "r_arm", "offset": [0.4, 0, 0], "aimed": true}},
  "parts": {"arms": {"joint": "r_arm", "local": true, "mirror": true, "color": 1, "glow": 1, "shapes": [
    {"tube": [[0, 0, 0, 0.1], [0.4, 0, 0, 0.1]]}, {"ball": [0.5, 0, 0, 0.15], "joint": "r_hand"}]}}})";

TEST(Shapes, VerticesFollowTheNearestJointOnTheirOwnSide) {
  const Sculpture sculpture = Sculpted(ARMS);
  for (const SurfaceVertex& vertex : sculpture.Batches.at(0).Triangles.Vertices) {
    EXPECT_NEAR(glm::dot(vertex.Weights, glm::vec4(1)), 1, 1e-5);
    const float reach = std::abs(vertex.Position.x);
    // Around the hand's joint at 0.7 the arm and the hand meet, so either may come first there.
    // Nearer than that it must be the arm, further out the hand.
    if (reach > 0.6f && reach < 0.8f) continue;
    EXPECT_EQ(sculpture.Rig.Joints[vertex.Joints[0]].Name,
              std::string(vertex.Position.x > 0 ? "r_" : "l_") + (reach < 0.7f ? "arm" : "hand"));
  }
}

TEST(Photographs, ShowThePoseInItsColoursWithinAnOutline) {
  const Sculpture sculpture = Sculpted(ARMS);
  // Turning by 90 degrees about z points the right arm straight up from the shoulder at x = 0.3.
  const Json raised = Json::Parse(R"({"r_arm": [0, 0, 90]})");
  const Entry entry(raised, "poses");
  const Bitmap picture = Photograph(sculpture, PoseSheet(entry, sculpture.Rig).ReadPose(entry),
                                    {.Size = {200, 200}, .Distance = 50});
  // Copies the four channels as ints, so that they compare with the expected vectors and a failure
  // prints numbers.
  const auto pixel = [&](int x, int y) { return std::vector<int>(picture.At(x, y), picture.At(x, y) + 4); };
  // Seen from the front, the right arm is on the left. A pixel is a centimetre.
  EXPECT_EQ(pixel(70, 80), (std::vector{255, 0, 0, 255}));
  // The middle of the picture is x = 0, so column 82 is x = 0.18. The raised arm ends at 0.3 - 0.1
  // = 0.2, and the outline of 0.05 covers 0.15 to 0.2.
  EXPECT_EQ(pixel(82, 85), (std::vector{0x1B, 0x16, 0x38, 255}));
  // This is x = 0.6 at shoulder height, where the arm would be if it had not been raised. The left
  // arm, checked next, is still stretched out.
  EXPECT_EQ(pixel(40, 100)[3], 0);
  EXPECT_EQ(pixel(160, 100), (std::vector{255, 0, 0, 255}));

  // Another colour set, as a portrait of a colour that a player may wear.
  ColorSet blue;
  blue.fill(glm::vec4(0, 0, 1, 1));
  const Bitmap recoloured = Photograph(sculpture, PoseSheet(entry, sculpture.Rig).ReadPose(entry),
                                       {.Size = {200, 200}, .Distance = 50, .Colors = blue});
  EXPECT_EQ(std::vector<int>(recoloured.At(70, 80), recoloured.At(70, 80) + 4),
            (std::vector{0, 0, 255, 255}));
}

TEST(Poses, AreMirroredForTheLeftAndKeepAimedJointsAimed) {
  const Skeleton rig = Sculpted(ARMS).Rig;
  // "arm" without a side poses both arms. "+arm" adds to the pose before it, so the turn about z
  // is 20 + 25 = 45 degrees.
  const Json json =
      Json::Parse(R"({"poses": {"up": {"arm": [10, -30, 20]}}, "it": ["up", {"+arm": [0, 0, 25]}]})");
  const Entry sheet(json, "poses");
  const std::vector<glm::mat4> placed = rig.Place(PoseSheet(sheet, rig).ReadPose(sheet["it"]));
  const glm::mat4 right = placed[*rig.Find("r_hand")];
  // The turn about z comes first, then x, then y. It lifts the hand by 0.4 sin 45°, the turn about
  // x leaves cos 10° of that, and the one about y does not change the height: about 0.279.
  EXPECT_NEAR(right[3].y, 0.4f * std::sin(glm::radians(45.0f)) * std::cos(glm::radians(10.0f)), 1e-4);
  EXPECT_LT(glm::distance(MirrorX() * right[3], placed[*rig.Find("l_hand")][3]), 1e-4);
  // The diagonal of a rotation adds up to 3 only when there is no turn, so the aimed hand has not
  // taken on the arm's.
  EXPECT_NEAR(right[0].x + right[1].y + right[2].z, 3, 1e-4) << "the hand is unturned";
}

TEST(Clips, HoldEveryPosedPropertyOfBothTwinsAndNoOther) {
  const Skeleton rig = Sculpted(ARMS).Rig;
  const Json json = Json::Parse(R"({"Still": {"keys": [[0], [1]]},
                                    "Reach": {"keys": [[0], [2, "linear", {"r_arm.move": [1, 0, 0]}]]}})");
  const Entry clips(json, "poses");
  const PoseSheet sheet(clips, rig);
  auto baked =
      BakeClips(rig, {{"Still", sheet.ReadClip(clips["Still"])}, {"Reach", sheet.ReadClip(clips["Reach"])}});
  // Still poses nothing, yet it needs the offset that Reach moves, or the arm would stay displaced
  // when the clips change. The left arm has a track as the twin of the right. A value that never
  // changes takes one key, although the clip has two.
  EXPECT_EQ(baked["Still"]["tracks"], Json::Parse(R"({"r_arm": {"offset": [[0, [0, 0, 0], "linear"]]},
                                                      "l_arm": {"offset": [[0, [0, 0, 0], "linear"]]}})"));
  EXPECT_EQ(baked["Reach"]["tracks"]["r_arm"]["offset"],
            Json::Parse(R"([[0, [0, 0, 0], "linear"], [2, [1, 0, 0], "linear"]])"));
}

TEST(ShapeSources, AFaultNamesFilePlaceAndReason) {
  // Each row holds one fault. The oval's mark at x = 1 lies far outside the ball of radius 0.1,
  // and two keys at time 0 do not move forward.
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"x.shape.json", R"({"parts": {"a": {"shapes": [{"bal": [0, 0, 0, 1]}]}}})",
       "parts.a.shapes[0].bal: unknown key"},
      {"x.shape.json", R"({"parts": {"a": {"shapes": [{"ball": [0, 1]}]}}})",
       "ball: expected 4 to 6 numbers"},
      {"x.shape.json", R"({"parts": {"a": {"joint": "toe", "panel": [1, 1]}}})",
       "parts.a.joint: there is no joint"},
      {"x.shape.json", R"({"parts": {"a": {"color": 7, "panel": [1, 1]}}})", "a colour slot is 1 to 6"},
      {"x.shape.json", R"({"parts": {"a": {"shapes": [{"ball": [0, 0, 0, 90]}]}}})",
       "parts.a: \"cell\" is too small"},
      {"x.shape.json",
       R"({"extends": ["_base.json"], "parts": {"dot": {"on": "ball", "marks": [{"oval": [1, 0, 0.1]}]}}})",
       "parts.dot: a mark misses"},
      {"x.shape.json", R"({"extends": ["x.shape.json"]})", "in a circle"},
      {"x.poses.json", R"({"model": "_base.json", "clips": {"A": {"keys": [[0], [0]]}}})",
       "clips.A.keys[1]: key times"},
      {"x.poses.json", R"({"model": "_base.json", "clips": {"A": {"keys": [[0], [1, "bow"]]}}})",
       "no pose \"bow\""}};
  for (const auto& [file, source, message] : cases) {
    SCOPED_TRACE(source);
    // The base file is there in each project, since some rows extend it or take it as their model.
    // It must add no errors of its own.
    ScratchProject project(
        {{"_base.json", R"({"parts": {"ball": {"shapes": [{"ball": [0, 0, 0, 0.1]}]}}})"}, {file, source}});
    EXPECT_THAT(project.Build().Errors,
                testing::ElementsAre(testing::AllOf(HasSubstr(file), HasSubstr(message))));
  }
}

}  // namespace
}  // namespace tarvo::pack
