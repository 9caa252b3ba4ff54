/*
 * Builds small boards or single power gems, changes the gem data beneath them and checks what the
 * views make of it. A test calls the view's own update or removal after writing to the data, then
 * reads the resulting nodes, meshes, labels, effects and log lines. One test stands apart and
 * compares the table of power gem meshes with the sizes it should hold.
 */
#include "board_view_test.h"
#include "engine/text/label.h"
#include "game/battle/board/client_gem_crash_particle.h"
#include "game/battle/board/client_power_gem_vfx.h"
#include "game/battle/board/digital_numbers_controller.h"

namespace tarvo {
namespace {

using namespace tarvocore;

using GemViewsTest = BoardViewTest;

TEST_F(GemViewsTest, ThePowerMeshTableHoldsEachSizeOnceLyingWide) {
  const auto& definition = *PuzzleDefinition::Instance();
  // Each short side from 2 to 6 has one entry per long side from itself up to 12, which gives rows
  // of 11, 10, 9, 8 and 7 entries, 45 in all. The index is the length of the earlier rows plus the
  // long side minus the short side: 4 x 4 is 11 + 10 + 0 = 21, and 6 x 12 is 38 + 6 = 44.
  const std::tuple<int, int, int> places[] = {{2, 2, 0},  {2, 12, 10}, {3, 3, 11}, {4, 4, 21},
                                              {5, 5, 30}, {6, 6, 38},  {6, 12, 44}};
  for (const auto& [shortSide, longSide, index] : places) {
    EXPECT_EQ(PuzzleDefinition::PowerMeshIndex(shortSide, longSide), index) << shortSide << " x " << longSide;
  }
  ASSERT_EQ(definition.PowerMeshes.size(), 45u);
  for (int shortSide = 2; shortSide <= 6; ++shortSide) {
    for (int longSide = shortSide; longSide <= 12; ++longSide) {
      const Mesh& mesh = *definition.PowerMeshes[PuzzleDefinition::PowerMeshIndex(shortSide, longSide)].mesh;
      EXPECT_LT(glm::distance(Vec2(mesh.GetBounds().Size()), Vec2(longSide, shortSide)), 0.01f)
          << shortSide << " x " << longSide;
    }
  }
}

TEST_F(GemViewsTest, AStoneBoardKeepsNoSparkle) {
  Show({"*r...."});
  ClientGem& diamond = ViewAt({0, 0});
  // The holder and the particle have to be there first, or their absence after the change to stone
  // would prove nothing.
  ASSERT_TRUE(diamond.GetNode().FindDescendant("_RotationHolder"));
  ASSERT_TRUE(ViewAt({1, 0}).GetNode().GetInChildren<ClientGemCrashParticle>());

  View().TurnEntireBoardToStone();
  const auto& rock = PuzzleDefinition::Instance()->gemRockMaterial;
  for (const ClientGem* stone : {&diamond, &ViewAt({1, 0})}) {
    EXPECT_EQ(stone->GetRenderer().SharedMaterial(), rock);
    EXPECT_TRUE(stone->GetRenderer().IsEnabled());
    EXPECT_FALSE(stone->GetNode().FindDescendant("_RotationHolder"));
    EXPECT_FALSE(stone->GetNode().GetInChildren<ClientGemCrashParticle>());
  }
  const Quat still = diamond.GetNode().LocalRotation();
  RunSeconds(0.5);
  EXPECT_EQ(diamond.GetNode().LocalRotation(), still);
}

TEST_F(GemViewsTest, ACountdownChangesOnlyItsNumber) {
  Show({"3....."});
  ClientGem& counter = ViewAt({0, 0});
  // Both references are taken before the update and read after it, so the countdown has to change
  // the existing label and not build another.
  const Label& number = *counter.DigitController->GetNode().GetInChildren<Label>();
  EXPECT_EQ(number.Text(), "3");

  GemAt(Grid(), {0, 0})->GarbageCounter = 2;
  View().UpdateStaticGems(Grid());
  EXPECT_TRUE(counter.DigitController->IsActive());
  EXPECT_EQ(number.Text(), "2");
}

TEST_F(GemViewsTest, APowerGemBurstsOnceAndAStunnedOneShowsOnlyTheStun) {
  struct Case {
    const char* name;
    std::function<void(PowerGem&)> prepare;
    std::vector<std::string> effects;
    std::vector<std::string> sounds;
  };
  const Case cases[] = {
      {"plain", [](PowerGem&) {}, {"burst_2x2 1 1"}, {"ExplosionLarge"}},
      {"charging a skill",
       [](PowerGem& gem) { gem.abilities = {SkillID::SkillA}; },
       {"burst_2x2 1 1"},
       {"ExplosionLarge", "ExplosionSpecial"}},
      {"stunned", [](PowerGem& gem) { gem.isStunned = true; }, {"stun 1 1"}, {}},
      {"already exploding", [](PowerGem& gem) { gem.isExploding = true; }, {}, {}},
  };
  for (const auto& [name, prepare, effects, sounds] : cases) {
    SCOPED_TRACE(name);
    ClientPowerGem& stone = PowerGemView(2, 2);
    prepare(*stone.PowerGemData);
    // Discards what was noted before, so that the second call returns only the effects of the
    // removal.
    TakeEffects();
    // No sound bank is loaded, so every sound that is asked for is named in the log.
    std::vector<std::string> played;
    // The listener exists for one round only, so the sounds of one case do not reach the next. It
    // writes to the list by reference, which is why the list is declared before it and outlives
    // it.
    const LogListener listener([&played](LogLevel, std::string_view line) {
      for (const char* sound : {"ExplosionLarge", "ExplosionSpecial"}) {
        if (line.find(sound) != std::string_view::npos) played.emplace_back(sound);
      }
    });
    stone.Remove(Effects(), true);
    EXPECT_EQ(TakeEffects(), effects);
    EXPECT_EQ(played, sounds);
  }
}

TEST_F(GemViewsTest, ASkillBorderFollowsItsPowerGemsSize) {
  // Yields null for a gem without a border, which the checks on both gems rely on.
  const auto border = [](const ClientPowerGem& stone) -> const ClientPowerGemVFX* {
    return stone.GetNode().GetInChildren<ClientPowerGemVFX>();
  };
  const auto borderCells = [&](const ClientPowerGem& stone) {
    return Vec2(border(stone)->BorderSkillVFX->Mesh->GetBounds().Size());
  };

  ClientPowerGem& marked = PowerGemView(2, 2, {SkillID::SkillA});
  ASSERT_TRUE(border(marked));
  const Vec2 square = borderCells(marked);
  // The view does not have to notice this by itself: the data is written first and the update then
  // reads it. Going from a height of 2 to 3 should make the border one cell taller.
  marked.PowerGemData->Height = 3;
  marked.UpdatePowerMesh();
  RunFrames();
  EXPECT_NEAR(borderCells(marked).y - square.y, 1, 0.01f);
  // The larger border has to take the place of the old one, not lie on top of it.
  EXPECT_EQ(marked.GetNode().GetAllInChildren<ClientPowerGemVFX>().size(), 1u);

  ClientPowerGem& plain = PowerGemView(2, 2);
  plain.PowerGemData->Height = 3;
  plain.UpdatePowerMesh();
  EXPECT_FALSE(border(plain));
}

}  // namespace
}  // namespace tarvo
