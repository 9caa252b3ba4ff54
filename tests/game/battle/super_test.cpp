// The panel, the camera and the vortex that frame a super.

#include "engine/particles/particle_system.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"
#include "engine/text/label.h"
#include "engine/ui/image.h"
#include "game/battle/cinematics/cinematic_animation_behaviour.h"
#include "game/battle/cinematics/dome_uv_controller.h"
#include "game/battle/cinematics/skill_cut_scene_controller.h"
#include "game/battle/cinematics/super_bkgd_manager.h"
#include "game/battle/definitions/affinity_definition.h"
#include "game/battle/setup/battle_parameters.h"
#include "stage_test.h"

namespace tarvo {
namespace {

using enum CharacterAnimType;

// The cases share a shown arena and spawned one-state animators, so a behaviour can be tried on
// its own without playing a whole super.
class SuperTest : public StageTest {
 protected:
  // The vortex test asks the director for the arena's object, so an arena has to be up before a
  // test body runs.
  SuperTest() { ShowArena("arena_01"); }

  /// An animator whose state "Move" lasts a second and carries these behaviours.
  static Animator& StateWith(std::string_view behaviours, Node* parent) {
    // The EndCutscene trigger is the one way from Move to Next, so an animator found in Next must
    // have had it set. The behaviours are pasted in unquoted and therefore have to be a whole JSON
    // object, braces included.
    return *Spawn(R"({"Animator": {"controller": {"parameters": {"EndCutscene": "trigger"}, "states": {
      "Move": {"clip": {"length": 1, "tracks": {}}, "transitions": [{"to": "Next", "if": "EndCutscene"}],
               "behaviours": )" +
                      std::string(behaviours) + R"(}, "Next": {}}}}})",
                  parent)
                .Get<Animator>();
  }
};

// The parameter is an index into the title data's CharacterList, not a character id.
class EverySuper : public SuperTest, public testing::WithParamInterface<int> {};

TEST_P(EverySuper, IsAnnouncedShownOnTheRivalsSideAndClearedAway) {
  const std::string id = ReadTitleData("CharacterList").value().AsArray().at(GetParam())["ID"].AsString();
  // Even indices play on the left and odd ones on the right, so the run covers both sides without
  // doubling the cases.
  const bool isLeft = GetParam() % 2 == 0;
  auto& actor = Enter(id, isLeft);
  // pelva_01 is the rival of everyone but itself; it meets vekt_01 instead, so the two sides are
  // never the same character.
  const auto& rival = Enter(id == "pelva_01" ? "vekt_01" : "pelva_01", !isLeft);
  actor.PlayAnimation(Super_1);
  WaitForState(actor, Super_1_Intro, 0.7f);
  Screenshot("super_" + id + "_1_charge");
  WaitForState(actor, Super_1_Intro, 1.7f);
  const auto affinity = GameData::CharacterDB().GetCharacter(id)->GetPrimaryAffinity();
  EXPECT_EQ(FindNode("super_cut_scene/Background")->Get<Image>()->GetColor(),
            AffinityDefinition::Instance()->AffinityColors().GetByColorCode(affinity));
  EXPECT_TRUE(FindNode("super_cut_scene/Portrait")->Get<Image>()->GetSprite());
  Screenshot("super_" + id + "_2_panel");

  WaitForState(actor, Super_1, 0.5f);
  Screenshot("super_" + id + "_3_build_up");
  WaitForState(actor, Super_1, 0.7f);
  const Handle<Node> effect = WaitForNode("fx_super");
  // The point 2.4 units along the effect's own x axis has to land on the rival whichever side the
  // actor stands on, which checks the reach and the direction together.
  EXPECT_LT(glm::distance(effect->TransformPoint({2.4f, 0, 0}), rival.GetNode().Position()), 0.1f);
  // Turning the effect half round about the vertical axis would also point its x axis at a rival
  // on the left, but would carry this point to the far side in z. Mirroring it along x keeps the
  // point in front.
  EXPECT_LT(effect->TransformPoint({0, 0, -1}).z, 0) << "its front faces the audience";
  Screenshot("super_" + id + "_4_strike");

  WaitForState(actor, Idle);
  RunSeconds(1);
  // The handle is still dereferenced here: the effect is expected to be switched off, not
  // destroyed.
  EXPECT_FALSE(effect->IsActiveInHierarchy());
}

// Range leaves out its end, so the indices are 0 to 7; the list needs at least eight characters or
// at() throws.
INSTANTIATE_TEST_SUITE_P(Cast, EverySuper, testing::Range(0, 8));

TEST_F(SuperTest, AStateGoesOnWhenItHasNoPanelToWaitFor) {
  // Without a parent there is no character to supply a panel. The state lasts one second, so after
  // 1.2 seconds it must have moved on by itself instead of waiting for good.
  const Animator& unowned = StateWith(R"({"SkillCutsceneTransitionAnimationBehaviour": {}})", nullptr);
  RunSeconds(1.2);
  EXPECT_TRUE(unowned.CurrentState().IsName("Next"));
  // Exactly one error is allowed, so a behaviour that complained again in each frame would be
  // caught.
  EXPECT_EQ(TakeErrors().size(), 1u);

  // Here there is an owner, but with PauseAnimation off the state runs through and, as the last
  // check shows, no panel is left in the scene.
  const Animator& hasty =
      StateWith(R"({"SkillCutsceneTransitionAnimationBehaviour": {"PauseAnimation": false}})",
                &Enter("vekt_01", true).GetNode());
  RunSeconds(1.2);
  EXPECT_TRUE(hasty.CurrentState().IsName("Next"));
  EXPECT_FALSE(FindNode("super_cut_scene"));
}

TEST_F(SuperTest, ThePanelOfAnUnknownCharacterHasNoNameAndTheNeutralColour) {
  auto& panel = *Enter("vekt_01", true).CutSceneAnimations.superIntro->Get<SkillCutSceneController>();
  BattleCharacterParameters unknown{true, "nobody_01", 0, 1, {}, true};
  // The skin id is one that belongs to a character used elsewhere in these tests, which leaves the
  // character id as the unknown part.
  unknown.SkinId = "vekt_01";
  panel.Setup({}, unknown);
  EXPECT_EQ(panel.GetNode().FindDescendant("Text2")->Get<Label>()->Text(), "");
  TakeErrors();  // The database reports the unknown id.

  // False picks the second player's side, although the parameters above were set up separately;
  // the two checks below make sure that just one of the transitions is switched on.
  panel.StartAnimating(false);
  RunSeconds(0.5);
  EXPECT_FALSE(panel.Player1Transition()->IsActiveSelf());
  EXPECT_TRUE(panel.Player2Transition()->IsActiveSelf());
  EXPECT_EQ(panel.Player2Transition()->FindDescendant("Background")->Get<Image>()->GetColor(),
            AffinityDefinition::Instance()->AffinityColors().WHITE);
}

TEST_F(SuperTest, TheCinematicCameraRunsBetweenItsTwoMarks) {
  struct Case {
    std::string Settings;
    bool IsAllowed;
    /// At 0.1, 0.5 and 0.9 of the state, and after it.
    std::string IsOn;
  };
  // The state lasts one second, so ratios and seconds agree: marks at 0.3 and 0.7 leave only the
  // sample at 0.5 lit. An endRatio of 0 means no end mark, so the camera stays on until the state
  // is left, or beyond it when disableOnEnd is false. That last case leaves the camera on, so a
  // case placed after it would start with it lit.
  const Case cases[] = {
      {R"("startRatio": 0.3, "endRatio": 0.7)", true, ".#.."},
      {R"("startRatio": 0, "endRatio": 0)", true, "###."},
      {R"("startRatio": 0, "enabledInGame": false)", true, "...."},
      {R"("startRatio": 0)", false, "...."},
      {R"("startRatio": 0.3, "endRatio": 0, "disableOnEnd": false)", true, ".###"},
  };
  auto& character = Enter("vekt_01", true);
  for (const auto& [settings, isAllowed, expected] : cases) {
    // This switch is static and outlives a case, so each case sets it; the last one leaves it
    // true.
    CinematicAnimationBehaviour::AllowCinematicAnimations() = isAllowed;
    Animator& animator =
        StateWith(R"({"CinematicAnimationBehaviour": {)" + settings + "}}", &character.GetNode());
    std::string isOn;
    // The waits add up to samples at 0.1, 0.5, 0.9 and 1.3 seconds.
    for (const double wait : {0.1, 0.4, 0.4, 0.4}) {
      // Three samples are taken inside the state. The trigger then leaves it, since reaching the
      // end of the clip is no transition in this controller.
      if (isOn.size() == 3) animator.SetTrigger("EndCutscene");
      RunSeconds(wait);
      isOn += character.CinematicCamera->IsEnabled() ? '#' : '.';
    }
    EXPECT_EQ(isOn, expected) << settings;
  }
}

TEST_F(SuperTest, TheVortexBelongsToWhoeverOpenedItLast) {
  const auto open = [this](const std::string& id, bool isLeft) {
    Animator& animator =
        StateWith(R"({"BackgroundVortexAnimationBehaviour": {}})", &Enter(id, isLeft).GetNode());
    // Gives the animator time to enter its state and the behaviour to open the vortex before the
    // next one is opened.
    RunFrames(2);
    return &animator;
  };
  Animator* first = open("vekt_01", true);
  Animator* second = open("oska_01", false);
  for (Animator* leaving : {first, second}) {
    leaving->SetTrigger("EndCutscene");
    RunFrames(2);
    // When the first owner leaves, the vortex already belongs to the second and must stay, with
    // the arena hidden. Only when the second leaves does the arena come back.
    EXPECT_EQ(Director().SuperBackground->GetNode().IsActiveSelf(), leaving == first);
    EXPECT_EQ(Director().GetArenaObject()->IsActiveSelf(), leaving == second);
  }
}

TEST_F(SuperTest, TheVortexFillsWhatALookLacksWithItsOwnTexturesAndCentresWithoutBounds) {
  SuperBkgdManager& vortex = *Director().SuperBackground;
  // Taken once, before the first Enable: the checks below see only what is written into this very
  // material.
  const Material& material = *vortex.GetMaterial();
  vortex.Enable({});
  const auto defaultNoise = material.GetTexture("_NoiseTexture");
  const auto defaultRamp = material.GetTexture("_RampTexture");
  ASSERT_TRUE(defaultNoise && defaultRamp);
  // The noise texture stays unset, so Enable has to fill that one in and keep the given ramp.
  SuperBackgroundData rampOnly;
  rampOnly.rampTexture = Texture::FromPixels(1, 1, Texture::Format::Rgba, {255, 0, 0, 255});
  vortex.Enable(rampOnly);
  EXPECT_EQ(material.GetTexture("_NoiseTexture"), defaultNoise);
  EXPECT_EQ(material.GetTexture("_RampTexture"), rampOnly.rampTexture);
  // Guards the check above, which would prove nothing if the given ramp were the default one.
  EXPECT_NE(rampOnly.rampTexture, defaultRamp);

  // Screen positions from 0 to 1 become 2 * s - 1, so the middle is 0 and the left edge -1.
  // Positions off the screen are not clamped: 1.2 becomes 1.4.
  for (const auto& [screen, written] :
       {std::pair(Vec2(0.5f, 0.5f), Vec2(0, 0)), std::pair(Vec2(0, 1), Vec2(-1, 1)),
        std::pair(Vec2(1.2f, 0.5f), Vec2(1.4f, 0))}) {
    vortex.UpdateCenter(screen.x, screen.y);
    EXPECT_NEAR(material.GetFloat("_CenterX"), written.x, 1e-5) << screen.x;
    EXPECT_NEAR(material.GetFloat("_CenterY"), written.y, 1e-5) << screen.y;
  }
}

TEST_F(SuperTest, ParticlesTakeTheVortexsLookOnceAndFollowItsCentre) {
  SuperBackgroundData data;
  data.uTile = 7;
  Director().EnableSuperBackground(data);
  SuperBkgdManager& vortex = *Director().SuperBackground;
  vortex.UpdateCenter(0, 1);
  const Node& effect =
      Spawn(R"({"ParticleSystem": {"material": {"shader": "vortex"}}, "SuperBkgdManagerParticle": {}})");
  // The effect is spawned after the vortex was set up and moved, so its material must pick up the
  // look and the current centre, 2 * 1 - 1 = 1.
  const Material& look = *effect.Get<ParticleSystem>()->SharedMaterial();
  EXPECT_TRUE(look.GetTexture("_NoiseTexture")) << "the default one";
  EXPECT_EQ(look.GetFloat("_CenterY"), 1);

  // The vortex's own tiling changes to 3, yet the particles keep the 7 they took when they
  // started; the centre alone goes on being followed.
  vortex.UpdateFloat("_U_Tile", 3);
  vortex.UpdateCenter(1.25f, 0.5f);
  EXPECT_EQ(look.GetFloat("_U_Tile"), 7);
  // An exact comparison works because 1.25 and 2 * 1.25 - 1 = 1.5 have exact binary values.
  EXPECT_EQ(look.GetFloat("_CenterX"), 1.5f);
  Director().DisableSuperBackground(data);
}

TEST_F(SuperTest, ADomeScrollsOnlyWhileItIsShown) {
  const Node& node = Spawn(R"({"MeshRenderer": {"mesh": "quad"}, "DomeUVController": {}})");
  // Until EnableDome is called the renderer has to stay off, even after frames have run.
  RunFrames();
  EXPECT_FALSE(node.Get<MeshRenderer>()->IsEnabled());
  node.Get<DomeUVController>()->EnableDome(Material::Create("dome"), {0.1f, 0}, {0, -1});
  RunSeconds(2);
  node.Get<DomeUVController>()->DisableDome();
  // The dome is hidden for this second. Two seconds at 0.1 and -1 give 0.2 and -2; scrolling on
  // would give 0.3 and -3, well outside the tolerances, which each allow a tenth of a second.
  RunSeconds(1);
  const Material& material = *node.Get<MeshRenderer>()->SharedMaterial();
  EXPECT_NEAR(material.GetTextureOffset("_FrontTexture").x, 0.2, 0.01);
  EXPECT_NEAR(material.GetTextureOffset("_BackTexture").y, -2, 0.1);
}

}  // namespace
}  // namespace tarvo
