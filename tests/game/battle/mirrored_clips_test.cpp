/*
 * Builds small animation groups in memory, turns them into clips with CharacterLoader and compares
 * the resulting tracks with expected property and value maps. AddPath fills a CustomAnimObject
 * with constant curves, and Played makes the group's clips and reads one node back through
 * TracksOf. The fixture's group shares ownership of `object`, so a test fills the object after
 * construction and the next Played sees the change.
 */
#include <gtest/gtest.h>

#include "engine/anim/clip.h"
#include "game/battle/character/character_loader.h"
#include "game/battle/character/custom_animation_group.h"

namespace tarvo {
namespace {

/// Constant curves by property.
using Curves = std::map<std::string, float>;

/// Adds a node whose properties each mirror the same property of the node at `twin`.
CustomAnimPathData& AddPath(CustomAnimObject& object, const std::string& name, int twin,
                            const Curves& curves) {
  // PathNames and Paths grow together, so a node's index in both is the id that another node's
  // `twin` refers to: on an empty object the first call makes node 0 and the second node 1.
  object.PathNames.push_back(name);
  CustomAnimPathData& path = object.Paths.emplace_back(CustomAnimPathData{.MirrorPathId = twin});
  for (const auto& [property, value] : curves) {
    // Every curve appends a name entry of its own, even if another node already uses that
    // property. With one m_LocalPosition.x curve on each of two nodes, the first has id 0 and the
    // second id 1.
    const int id = static_cast<int>(object.PropertyNames.size());
    object.PropertyNames.push_back(property);
    path.Curves.push_back({id, id, CustomCurveType::Transform, Curve::Constant(value)});
  }
  return path;
}

class MirroredClips : public testing::Test {
 protected:
  MirroredClips() {
    group.AnimTypes = {CharacterAnimType::Attack_1};
    group.AnimObjects = {object};
  }

  static Curves TracksOf(const Clip& clip, const std::string& path) {
    Curves played;
    for (const Clip::Track& track : clip.Tracks()) {
      // The channel picks a letter, so channel 1 of "position" becomes "position.y". Reading at
      // time 0 is enough because AddPath makes constant curves.
      if (track.Path == path) played[track.Property + '.' + "xyzw"[track.Channel]] = track.Values.Evaluate(0);
    }
    return played;
  }

  Curves Played(const std::string& path, bool mirrored) const {
    return TracksOf(*CharacterLoader::GetAnimationClips(&group, mirrored).at("Attack_1"), path);
  }

  std::shared_ptr<CustomAnimObject> object = std::make_shared<CustomAnimObject>();
  CustomAnimationGroup group;
};

// The node's own curves and its kind decide what is played, and the twin supplies the values. A
// twin position of (3, 4) gives (-3, 4), and angles of (20, 30) give (20, -30), even though the
// node itself is keyed with a quaternion. Children of props and excluded nodes keep their own
// values.
TEST_F(MirroredClips, ANodePlaysItsTwinReflected) {
  enum Kind { Limb, Prop, PropChild, Excluded };
  const struct {
    const char* name;
    Kind kind;
    Curves own, twin, expected;
  } cases[] = {
      {"position",
       Limb,
       {{"m_LocalPosition.x", 1}, {"m_LocalPosition.y", 2}},
       {{"m_LocalPosition.x", 3}, {"m_LocalPosition.y", 4}},
       {{"position.x", -3}, {"position.y", 4}}},
      {"a limb keeps its own width",
       Limb,
       {{"m_LocalScale.x", 1}},
       {{"m_LocalScale.x", 2}},
       {{"scale.x", 1}}},
      {"a prop is flipped", Prop, {{"m_LocalScale.x", 1}}, {{"m_LocalScale.x", 2}}, {{"scale.x", -2}}},
      {"under a prop",
       PropChild,
       {{"m_LocalPosition.x", 1}},
       {{"m_LocalPosition.x", 2}},
       {{"position.x", 1}}},
      {"excluded", Excluded, {{"m_LocalPosition.x", 1}}, {{"m_LocalPosition.x", 2}}, {{"position.x", 1}}},
      {"the twin has angles",
       Limb,
       {{"m_LocalRotation.x", 1}, {"m_LocalRotation.y", 1}, {"m_LocalRotation.w", 1}},
       {{"localEulerAnglesRaw.x", 20}, {"localEulerAnglesRaw.y", 30}},
       {{"rotation.x", 20}, {"rotation.y", -30}}},
      {"the twin has a quaternion",
       Limb,
       {{"localEulerAnglesRaw.z", 10}},
       {{"m_LocalRotation.z", 0.6f}, {"m_LocalRotation.w", 0.8f}},
       {{"quaternion.z", -0.6f}, {"quaternion.w", 0.8f}}},
      {"the twin lacks it", Limb, {{"m_LocalPosition.z", 1}}, {}, {}},
  };
  // Each case empties the object in place instead of replacing the pointer, so the group still
  // refers to it and node and property ids start again at 0.
  for (const auto& [name, kind, own, twin, expected] : cases) {
    SCOPED_TRACE(name);
    *object = {};
    // The flags are set before the second AddPath because this reference points into Paths, whose
    // elements may move when it grows.
    CustomAnimPathData& left = AddPath(*object, "left", 1, own);
    left.IsProp = kind == Prop;
    left.IsPropChild = kind == PropChild;
    AddPath(*object, "right", 0, twin);
    // No node here is called "camera", so the other cases run with an exclusion list that matches
    // nothing.
    group.MirrorExclusionPaths = {kind == Excluded ? "left" : "camera"};
    EXPECT_EQ(Played("left", true), expected);
  }
}

// The entry's object has position.x 1 and position.y 2, the object it is additive to replaces y
// with 5, and a second Attack_1 entry adds the scale. The root's empty path comes out as ".".
TEST_F(MirroredClips, TheBaseAndLaterEntriesFeedTheSameClip) {
  AddPath(*object, "", 0, {{"m_LocalPosition.x", 1}, {"m_LocalPosition.y", 2}});
  object->AdditiveTo = std::make_shared<CustomAnimObject>();
  AddPath(*object->AdditiveTo, "", 0, {{"m_LocalPosition.y", 5}});
  group.AnimTypes.push_back(CharacterAnimType::Attack_1);
  AddPath(*group.AnimObjects.emplace_back(std::make_shared<CustomAnimObject>()), "", 0,
          {{"m_LocalScale.y", 7}});
  EXPECT_EQ(Played(".", false), (Curves{{"position.x", 1}, {"position.y", 5}, {"scale.y", 7}}));
}

// The map turns a property name into the id to look for on the twin. Id 1 is the curve on "right",
// so 3 is played as -3; id 0 belongs to "left", the twin has no such curve, and no track results.
// With no map given, the object's own names lead to the right curve.
TEST_F(MirroredClips, TheNameMapSaysWhichOfTheTwinsCurvesToTake) {
  AddPath(*object, "left", 1, {{"m_LocalPosition.x", 1}});
  AddPath(*object, "right", 0, {{"m_LocalPosition.x", 3}});
  const struct {
    CharacterLoader::PropertyNameMap names;
    Curves expected;
  } cases[] = {
      {{{"m_LocalPosition.x", 1}}, {{"position.x", -3}}},
      {{{"m_LocalPosition.x", 0}}, {}},
  };
  for (const auto& [names, expected] : cases) {
    Clip clip;
    CharacterLoader::SetCurvesOnClip(group, *object, clip, true, &names);
    EXPECT_EQ(TracksOf(clip, "left"), expected) << names.begin()->second;
  }
  Clip byOwnNames;
  CharacterLoader::SetCurvesOnClip(group, *object, byOwnNames, true);
  EXPECT_EQ(TracksOf(byOwnNames, "left"), (Curves{{"position.x", -3}}));
}

// The times -0.2 and 1.4 lie outside the keys, where the wrap modes decide the value, so the
// negation has to hold there as well as between keys.
TEST_F(MirroredClips, AMirroredCurveIsTheNegativeEverywhere) {
  const Curve curve{{{0, 0, 0, 50}, {0.5f, 30, 2, -1}, {1, 0, -9, 0}}, WrapMode::Loop, WrapMode::PingPong};
  for (const float time : {-0.2f, 0.3f, 0.7f, 1.4f}) {
    EXPECT_FLOAT_EQ(CharacterLoader::GetMirroredCurve(curve).Evaluate(time), -curve.Evaluate(time));
  }
}

// The faults build on each other. Twin 9 does not exist, which matters only when mirroring; the
// Unknown curve type fails without mirroring too; and clearing AnimObjects leaves an animation
// type with no object to go with it.
TEST_F(MirroredClips, AMalformedGroupIsRefused) {
  CustomAnimPathData& path = AddPath(*object, "left", 9, {{"m_LocalPosition.x", 1}});
  EXPECT_THROW(Played("left", true), std::out_of_range);
  path.Curves[0].Type = CustomCurveType::Unknown;
  EXPECT_THROW(Played("left", false), std::runtime_error);
  group.AnimObjects.clear();
  EXPECT_THROW(Played("left", false), std::runtime_error);
}

}  // namespace
}  // namespace tarvo
