/*
 * Drives the animation test bed as a developer would: it stores selections, opens the screen,
 * waits for the staged characters and then plays clips, presses keys or toggles panels. Sides are
 * numbered 0 and 1 in the code, while the interface calls them Player1 and Player2. Stored
 * settings are written before the screen opens, because it reads them as it builds the stage. What
 * happens on stage is followed through onCharacterChanged and the battle manager.
 */
#include "game/devtools/screens/anim_test_bed.h"

#include <set>

#include "engine/anim/animator.h"
#include "engine/input/input.h"
#include "engine/os/stored_settings.h"
#include "engine/render/camera.h"
#include "engine/time/time.h"
#include "game/backend/game_data.h"
#include "game/battle/character/battle_character_controller.h"
#include "game/battle/director/battle_manager.h"
#include "services/launch_settings.h"
#include "support/game_test.h"

namespace tarvo {
namespace {

TEST(AnimTestBed, TheMusicOfAnArenaWithoutASecondPartIsLeftAlone) {
  // The suffix is the part between the first underscore and the next one, or the end:
  // "arena_02_night" gives "02". An empty part counts as none, so "arena_" has no suffix.
  const std::pair<std::string_view, std::optional<std::string>> cases[] = {
      {"arena_01", "01"},      {"arena_02_night", "02"}, {"", std::nullopt},
      {"arena", std::nullopt}, {"arena_", std::nullopt}, {"_", std::nullopt},
  };
  for (const auto& [arena, suffix] : cases)
    EXPECT_EQ(AnimTestBed::ArenaSuffix(arena), suffix) << arena;
}

class AnimTestBedTest : public GameTest {
 protected:
  // The server flag has to be set before the screen opens, since on a public server the screen
  // shows an error instead of its stage.
  AnimTestBedScreen& OpenTestBed(bool privateServer) {
    BootToHome();
    LaunchSettings::Current().IsPrivateServer = privateServer;
    return Open<AnimTestBedScreen>(ScreenNames::AnimTestBed);
  }
  // Looked up again at each call, because choosing another character replaces the one on stage. It
  // is null until that side is staged.
  static BattleCharacterController* Fighter(int side) {
    return BattleManager::instance()->GetBattleController(side);
  }
  // Opening the screen does not wait for the characters, so a test calls this before it uses a
  // fighter.
  void WaitForFighters() {
    WaitUntil([] { return Fighter(0) && Fighter(1); }, "both characters on stage");
  }
};

TEST_F(AnimTestBedTest, StagesTheStoredCharactersAndPlaysEveryClipOfTheDrivenSide) {
  StoredSettings::SetString("AnimTestBedSelection1", "halrin_01");
  StoredSettings::SetString("AnimTestBedSkinSelection1", "no_such_skin");
  StoredSettings::SetString("AnimTestBedSupportSkinSelection0", "no_such_skin");
  auto& bed = OpenTestBed(true);
  EXPECT_FALSE(FindNode("Error/Message"));
  WaitForFighters();
  EXPECT_TRUE(BattleManager::instance()->GetCharacterObjects().contains("halrin_01"));
  // A support chosen from its list joins its side.
  bed.SelectPlayer1Support(4);
  // Two main characters and one support make three objects.
  WaitUntil([] { return BattleManager::instance()->GetCharacterObjects().size() == 3; }, "the support");
  // A skin that the character does not have is forgotten, and a support's own skin can be chosen.
  EXPECT_EQ(StoredSettings::GetString("AnimTestBedSkinSelection1"), "");
  EXPECT_EQ(StoredSettings::GetString("AnimTestBedSupportSkinSelection0"), "");
  const std::string support = StoredSettings::GetString("AnimTestBedSupportSelection0");
  const auto& skins = GameData::CharacterDB().GetCharacter(support)->Skin_IDs;
  // Stops the test here, since front() below needs at least one skin.
  ASSERT_FALSE(skins.empty()) << support;
  std::string stagedSkin;
  // Subscribed before the skin is chosen, so the change cannot be missed.
  const auto staged = bed.onCharacterChanged.Subscribe(
      [&stagedSkin](int player, const std::string&, const std::string& skin, bool isSupport) {
        if (player == 0 && isSupport) stagedSkin = skin;
      });
  // Index 1 is the character's first skin, as the list has one entry ahead of the skins.
  bed.SelectPlayer1SupportSkin(1);
  EXPECT_EQ(StoredSettings::GetString("AnimTestBedSupportSkinSelection0"), skins.front());
  WaitUntil([&] { return stagedSkin == skins.front(); }, "the support in its skin");
  // The handler writes to a local variable, so it must not outlive this test.
  bed.onCharacterChanged.Unsubscribe(staged);
  EXPECT_EQ(StoredSettings::GetString(AnimTestBed::ARENA_SELECTION_KEY), AnimTestBed::SelectedArena());
  Screenshot("anim_test_bed");

  const auto clips = bed.ClipsOf(0);
  ASSERT_GT(clips.size(), 10u);
  std::set<int> played;
  Tap("PlayAll");
  WaitUntil(
      [&] {
        // The condition also records: each time it is checked it notes the current state, before
        // it looks whether the run is over. The set drops repeats of a state that lasts several
        // frames.
        played.insert(Fighter(0)->StateMachine->CurrentState().ShortNameHash);
        return !bed.isPlayingEveryClip;
      },
      "every clip", 120);
  EXPECT_GE(played.size(), clips.size());
}

TEST_F(AnimTestBedTest, EveryCharacterOnTheListPlaysEachOfItsClips) {
  auto& bed = OpenTestBed(true);
  WaitForFighters();
  std::string staged;
  const auto subscription = bed.onCharacterChanged.Subscribe(
      [&staged](int player, const std::string& id, const std::string&, bool isSupport) {
        if (player == 0 && !isSupport) staged = id;
      });
  const auto& characters = GameData::CharacterDB().GetAllCharacters();
  // Without this an empty list would let the loop below pass with nothing tested.
  ASSERT_GE(characters.size(), 8u);
  for (int index = 0; index < static_cast<int>(characters.size()); ++index) {
    const std::string id = characters[index].ID;
    SCOPED_TRACE(id);
    // Cleared before the selection, so that the wait ends on this character's own event and not on
    // an earlier one.
    staged.clear();
    bed.SelectPlayer1Character(index);
    WaitUntil([&] { return staged == id; }, "the character on stage");
    const auto clips = bed.ClipsOf(0);
    EXPECT_GT(clips.size(), 10u);
    std::set<int> played;
    bed.PlayEveryClip();
    WaitUntil(
        [&] {
          played.insert(Fighter(0)->StateMachine->CurrentState().ShortNameHash);
          return !bed.isPlayingEveryClip;
        },
        "every clip", 120);
    // Stricter than comparing counts: every clip must have been seen as a state of the same name.
    for (const auto& clip : clips)
      EXPECT_TRUE(played.contains(NameHash(clip))) << clip;
  }
  bed.onCharacterChanged.Unsubscribe(subscription);
}

TEST_F(AnimTestBedTest, KeysStepTheSpeedSwapSidesAndStageAFinalHit) {
  auto& bed = OpenTestBed(true);
  WaitForFighters();
  // The speeds form a cycle of four steps: the third press reaches 0.1 and the fourth returns to
  // 1.
  for (int press = 0; press < 3; ++press)
    PressKey(Key::Backquote);
  RunFrames(2);
  EXPECT_FLOAT_EQ(Time::Scale(), 0.1f);
  EXPECT_EQ(TextOf("Speed/Label"), "Speed: 0.1x");
  PressKey(Key::Backquote);
  RunFrames(2);
  EXPECT_FLOAT_EQ(Time::Scale(), 1.0f);

  Tap("Keys");
  RunFrames(1);
  EXPECT_EQ(bed.NumKeysForPlayer1, 1);
  EXPECT_EQ(bed.SupportPlayer, 1);
  Tap("Keys");
  RunFrames(1);
  EXPECT_EQ(bed.NumKeysForPlayer1, 0);

  // The argument names the side that strikes, so side 0 takes the health of player 2 to 0 and
  // knocks out fighter 1. A second call undoes both.
  bed.ToggleFinalHit(0);
  EXPECT_EQ(bed.p2Health, 0);
  EXPECT_TRUE(Fighter(1)->StateMachine->GetBool("KO"));
  EXPECT_EQ(TextOf("Counters/FinalHitText"), "Final Hit: On");
  bed.ToggleFinalHit(0);
  EXPECT_EQ(bed.p2Health, 1);
  EXPECT_FALSE(Fighter(1)->StateMachine->GetBool("KO"));
  // There is no side 7, and the call changes nothing.
  bed.ToggleFinalHit(7);
  EXPECT_EQ(bed.p1Health, 1);
}

TEST_F(AnimTestBedTest, PanelsKeepWhetherTheyShowAndOverdrawRedrawsEveryCameraInOneMaterial) {
  StoredSettings::SetInt(AnimTestBedScreen::PLAYER2_SUPPORT_SHOW_UI_KEY, 0);
  auto& bed = OpenTestBed(true);
  WaitForFighters();
  EXPECT_FALSE(FindNode("Player2/SupportGroup")) << "hidden as stored";
  EXPECT_TRUE(FindNode("Player1/SupportGroup"));
  Tap("Panels/Player1");
  RunFrames(1);
  EXPECT_FALSE(FindNode("Bottom/Attacks1"));
  // The default passed here is the opposite of the expected value, so a setting that was not
  // stored fails the check.
  EXPECT_EQ(StoredSettings::GetInt(AnimTestBedScreen::PLAYER1_SHOW_UI_KEY, 1), 0);
  Tap("Panels/Player2Support");
  RunFrames(1);
  EXPECT_TRUE(FindNode("Player2/SupportGroup"));
  EXPECT_EQ(StoredSettings::GetInt(AnimTestBedScreen::PLAYER2_SUPPORT_SHOW_UI_KEY, 0), 1);

  Tap("Toggles/Overdraw");
  RunFrames(1);
  EXPECT_TRUE(bed.isInOverdrawMode);
  EXPECT_EQ(TextOf("Overdraw/Label"), "Overdraw: on");
  // An empty list of cameras would make both loops below pass without checking one.
  ASSERT_FALSE(Camera::All().empty());
  for (const Camera* camera : Camera::All())
    EXPECT_TRUE(camera->ReplacementMaterial);
  Screenshot("anim_test_bed_overdraw");
  bed.ToggleOverdrawMode();
  for (const Camera* camera : Camera::All())
    EXPECT_FALSE(camera->ReplacementMaterial);
}

TEST_F(AnimTestBedTest, OnAPublicServerShowsOnlyItsErrorPanel) {
  OpenTestBed(false);
  EXPECT_TRUE(FindNode("Error/Message"));
  EXPECT_FALSE(FindNode("Main/Top"));
  // Gives a stage that loads late the time to appear before its absence is checked.
  RunSeconds(1);
  EXPECT_FALSE(Fighter(0));
}

}  // namespace
}  // namespace tarvo
