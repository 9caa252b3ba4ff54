// The characters and arenas, as the engine loads, animates and draws them.

#include "engine/anim/animator.h"
#include "engine/anim/clip.h"
#include "engine/assets/resources.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/sprite.h"
#include "engine/scene/template.h"
#include "support/engine_test.h"
#include "support/title_data.h"

namespace tarvo {
namespace {

constexpr float SCREEN_HEIGHT = 1280;

std::vector<std::string> Texts(const Json& list) {
  std::vector<std::string> texts;
  for (const Json& item : list.AsArray())
    texts.push_back(item.AsString());
  return texts;
}

// The names that belong to one character. Models starts with the character's own id, followed by
// its other skins; Skills holds the normal ones, then the affinity skills, the super and the
// support skill.
struct Member {
  std::string Id;
  std::vector<std::string> Models;
  std::vector<std::string> Skills;
};

// Works on the raw JSON and reads it again on each call, so every test gets its own list.
std::vector<Member> Cast() {
  const Json characters = ReadTitleData("CharacterList").value();
  std::vector<Member> cast;
  for (const Json& character : characters.AsArray()) {
    Member member{character["ID"].AsString(), Texts(character["Skin_IDs"]), Texts(character["Skills"])};
    member.Models.insert(member.Models.begin(), member.Id);
    for (const std::string& skill : Texts(character["AffinitySkills"]))
      member.Skills.push_back(skill);
    member.Skills.push_back(character["Super"].AsString());
    member.Skills.push_back(character["SupportSkill"].AsString());
    cast.push_back(member);
  }
  return cast;
}

bool HasSprite(const std::string& package, const std::string& name) {
  return Resources::Exists<Sprite>(fmt::format("packages/{}/{}", package, name));
}

class CastTest : public EngineTest {
 protected:
  CastTest() : EngineTest({.Content = true, .ScreenSize = {1920, SCREEN_HEIGHT}}) {}

  static Node& Animated(const std::string& model, std::shared_ptr<AnimatorController> controller) {
    // The numbered placeholder puts the model's name in twice, as folder and as file: abc gives
    // packages/abc/abc_modified. The node stays in the scene until the caller destroys it.
    Node& node = Instantiate(fmt::format("packages/{0}/{0}_modified", model));
    node.Add<Animator>().SetController(std::move(controller));
    return node;
  }

  /// A model that faces the camera, frozen at a share of one of its character's clips.
  static Node& Pose(const std::string& id, const std::string& model, std::string_view clip, float share,
                    Vec2 at = {}, float yaw = 180) {
    // Speed 0 holds the clip at the moment where Play starts it. The clip is named after the
    // character and not the model, since skins move with their character's clips.
    const std::string states =
        fmt::format(R"({{"Held": {{"clip": "packages/{0}_anims/{0}_{1}", "speed": 0}}}})", id, clip);
    // The controller is described in JSON, so a helper node is spawned just to build it.
    Node& holder = Spawn(R"({"Animator": {"controller": {"states": )" + states + "}}}");
    Node& node = Animated(model, holder.Get<Animator>()->Controller());
    // The model shares the controller by now, so the helper can go before it runs or is drawn.
    holder.DestroyNow();
    node.SetLocalPosition({at, 0});
    node.SetLocalEuler({0, yaw, 0});
    node.Get<Animator>()->Play("Held", share);
    return node;
  }

  /// Shows `height` metres with no perspective, the origin at the bottom left.
  static void SpawnSheetCamera(float height) {
    // The screen is 1920 by 1280, so the view is 1.5 times as wide as it is high, and its middle
    // lies at 0.75 and 0.5 of the height. For 10 the camera stands at 7.5, 5 and shows 15 by 10
    // metres; orthographicSize is half the height. Doubled braces come out of the formatting as
    // single ones.
    Spawn(fmt::format(R"({{"position": [{}, {}, -20],
                          "Camera": {{"orthographic": true, "orthographicSize": {}, "backgroundColor": "#5A4A9A"}}}})",
                      height * 0.75f, height / 2, height / 2));
  }
};

TEST_F(CastTest, EveryModelAndSkillHasItsPicturesAndColours) {
  const Json colors = ReadTitleData("SkinColors").value();
  for (const Member& member : Cast()) {
    for (const std::string& model : member.Models) {
      SCOPED_TRACE(model);
      // These pictures are grouped by the last part of the model's name: abc_red is looked for in
      // char_icons_red. A name without an underscore is used whole, because npos + 1 wraps round
      // to 0.
      for (const char* suffix : {"_cp_01", "_cp_03", "_cp_04"})
        EXPECT_TRUE(HasSprite("char_icons_" + model.substr(model.rfind('_') + 1), model + suffix)) << suffix;
      for (const char* suffix : {"_cp_02", "_cf_01", "_st_char"})
        EXPECT_TRUE(HasSprite(model + "_icons", model + suffix)) << suffix;
      // Three sets of six colours for each model, the character's own included.
      ASSERT_EQ(colors[model].Size(), 3u);
      for (const Json& set : colors[model].AsArray())
        EXPECT_EQ(set.Size(), 6u);
    }
    for (const std::string& skill : member.Skills) {
      // The empty suffix stands for the skill's plain picture. All three lie in the character's
      // package, not in those of its skins.
      for (const char* suffix : {"", "_card", "_mini"})
        EXPECT_TRUE(HasSprite(member.Id + "_icons", skill + suffix)) << skill << suffix;
    }
  }
}

TEST_F(CastTest, EveryModelStandsOnTheFloorWithTheJointsThatTheBattleNeeds) {
  for (const Member& member : Cast()) {
    for (const std::string& model : member.Models) {
      SCOPED_TRACE(model);
      Node& node = Pose(member.Id, model, "Idle", 0);
      // The pose has to be applied before joints and bounds are read.
      RunFrames();
      // Asserted because the first checks below follow such a pointer without testing it.
      for (const char* joint : {"camera", "misc_1", "root/hips"})
        ASSERT_TRUE(node.Find(joint)) << joint;
      // The joint's x angle carries the camera's field of view in degrees; it is not a turn of the
      // model.
      EXPECT_NEAR(node.Find("misc_1")->LocalEuler().x, 30, 0.1) << "the field of view";
      const Bounds bounds = node.GetInChildren<SkinnedMeshRenderer>()->WorldBounds();
      EXPECT_NEAR(bounds.Min.y, 0, 0.06);
      // The margin allows heights from 1.5 to 2.2 metres.
      EXPECT_NEAR(bounds.Max.y, 1.85, 0.35);
    }
  }
}

TEST_F(CastTest, EveryAnimationSetComesBackToRestAfterAMove) {
  const std::pair<const char*, const char*> cases[] = {
      {"_aoc", "Attack_3"}, {"_aoc", "Get_Hit_2_In"}, {"_info_aoc", "Skill_2"}, {"_select_aoc", "Idle_3"}};
  for (const Member& member : Cast()) {
    for (const auto& [set, move] : cases) {
      SCOPED_TRACE(member.Id + set + " " + move);
      const std::string controller = fmt::format("packages/{0}_anims/{0}{1}", member.Id, set);
      Node& node = Animated(member.Id, Resources::Require<AnimatorController>(controller));
      Animator& animator = *node.Get<Animator>();
      // Lets the animator take up its resting pose, which the next line records for comparison.
      RunFrames();
      const Vec3 atRest = node.FindDescendant("l_hand")->Position();
      animator.SetTrigger(move);
      // The move must be seen first. Right after the trigger the state may still be Idle, and the
      // wait for rest would then end before anything had happened.
      WaitUntil([&] { return glm::distance(node.FindDescendant("l_hand")->Position(), atRest) > 0.2f; },
                "the move", 1);
      WaitUntil([&] { return animator.CurrentState().IsName("Idle"); }, "rest", 3);
      node.Destroy();
    }
  }
}

TEST_F(CastTest, EveryCharacterKeepsTheTimeThatTheEventsAreSetTo) {
  // One table holds for the whole cast, so a new character's clips have to be cut to these
  // lengths. The comparison allows only for rounding: 1.31 does not pass for 1.3.
  const std::pair<const char*, float> lengths[] = {
      {"Skill_1", 1.3f}, {"Skill_2", 1.3f}, {"Skill_3", 1.3f}, {"Super_1", 2}, {"Victory", 1.6f}};
  for (const Member& member : Cast()) {
    for (const auto& [clip, seconds] : lengths) {
      const std::string name = fmt::format("packages/{0}_anims/{0}_{1}", member.Id, clip);
      EXPECT_FLOAT_EQ(Resources::Require<Clip>(name)->Length(), seconds) << name;
    }
  }
}

TEST_F(CastTest, Sheet) {
  // Ten metres hold two models for each character, both seen from the front and from the side,
  // with feet at 7.6, 5.15, 2.7 and 0.25. Columns are 1.85 apart, so the eighth stands at 13.85 of
  // the 15 metres.
  SpawnSheetCamera(10);
  float x = 0.9f;
  for (const Member& member : Cast()) {
    float y = 7.6f;
    for (const std::string& model : member.Models) {
      Pose(member.Id, model, "Select_Idle", 0, {x, y}, 190);
      Pose(member.Id, model, "Select_Idle", 0, {x, y - 2.45f}, 105);
      y -= 4.9f;
    }
    x += 1.85f;
  }
  Screenshot("cast");
}

TEST_F(CastTest, ActionStrips) {
  // Shares of each clip's length, not seconds, from 0 at the start to 1 at the end.
  const std::pair<const char*, std::array<float, 6>> strips[] = {
      {"Attack_3", {0, 0.14f, 0.36f, 0.5f, 0.68f, 0.86f}},
      {"Get_Hit_2_In", {0, 0.15f, 0.37f, 0.65f, 0.8f, 1}},
      {"Super_1", {0, 0.18f, 0.38f, 0.57f, 0.66f, 0.85f}},
      {"Victory", {0, 0.14f, 0.3f, 0.5f, 0.7f, 1}}};
  // Thirteen metres high and 19.5 wide: the four rows stand at 10, 6.75, 3.5 and 0.25, and the
  // sixth frame at 16.45.
  SpawnSheetCamera(13);
  for (const Member& member : Cast()) {
    std::vector<Node*> frames;
    float y = 10;
    for (const auto& [clip, shares] : strips) {
      for (int frame = 0; frame < 6; ++frame)
        frames.push_back(&Pose(member.Id, member.Id, clip, shares[frame], {1.2f + 3.05f * frame, y}));
      y -= 3.25f;
    }
    Screenshot("cast_" + member.Id);
    // The next character uses the same places, so the sheet is cleared first.
    for (Node* frame : frames)
      frame->Destroy();
  }
}

TEST_F(CastTest, EveryArenaMovesAndHasItsPictures) {
  Spawn(R"({"position": [0, 1.7, -7.2], "rotation": [2.6, 0, 0], "Camera": {"fieldOfView": 28}})");
  const std::vector<Member> cast = Cast();
  const Json arenas = ReadTitleData("ArenaData").value();
  // Counts on from arena to arena, so that different characters appear. With a cast of 8, the
  // fifth arena starts again with the first character.
  size_t fighter = 0;
  for (const Json& record : arenas.AsArray()) {
    const std::string id = record["ID"].AsString();
    SCOPED_TRACE(id);
    EXPECT_TRUE(HasSprite("arena_icons", id + "_bg"));
    EXPECT_TRUE(HasSprite("arena_icons", id + "_bg_pve"));
    EXPECT_TRUE(HasSprite(id + "_extra", id + "_bg"));

    Node& arena = Instantiate(fmt::format("packages/{0}/{0}", id));
    // Only the beginning is compared, so the node's name may go on after the id.
    EXPECT_EQ(arena.Name().substr(0, id.size()), id);
    for (const float side : {-1.0f, 1.0f}) {
      const std::string& who = cast[fighter++ % cast.size()].Id;
      Node& node = Pose(who, who, "Idle", 0, {1.2f * side, 0});
      // The fighter on the right gets a negative x scale, which mirrors the pose so that the two
      // face each other.
      node.SetLocalScale({-side, 1, 1});
      // As children of the arena, the fighters are destroyed together with it.
      node.SetParent(&arena);
    }
    Screenshot(id);

    const auto placements = [&] {
      std::vector<Mat4> all;
      // Takes only the direct children of the arena's root node. The fighters hang from the arena
      // itself, so their movement cannot pass for that of the scenery.
      for (const Node* child : arena.Find("root")->Children())
        all.push_back(child->LocalToWorld());
      return all;
    };
    const std::vector<Mat4> before = placements();
    RunSeconds(1);
    // One child that has moved, turned or changed size within the second is enough.
    EXPECT_NE(placements(), before);
    arena.Destroy();
  }
}

}  // namespace
}  // namespace tarvo
