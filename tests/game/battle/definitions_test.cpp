/*
 * Checks the two definition assets that battles take their art from, the puzzle definition and the
 * affinity definition. The fixture starts the engine with content, and the tests then ask the
 * shared instances for meshes, sprites and materials. They cover what a lookup returns for a key
 * it does not list, which definition survives a change of colour mode, and whether ranks and skill
 * types have their pictures. The last test also lays the sprites it finds out in a grid for a
 * screenshot.
 */
#include "engine/assets/resources.h"
#include "engine/ui/image.h"
#include "game/backend/player/game_options.h"
#include "game/battle/definitions/affinity_definition.h"
#include "game/battle/definitions/puzzle_definition.h"
#include "support/engine_test.h"
#include "support/title_data.h"

namespace tarvo {
namespace {

using namespace tarvocore;

class DefinitionsTest : public EngineTest {
 protected:
  DefinitionsTest() : EngineTest({.Content = true}) {}
};

TEST_F(DefinitionsTest, LookUpsFallBackForWhatIsNotListed) {
  const auto& puzzle = *PuzzleDefinition::Instance();
  EXPECT_EQ(puzzle.GetGemMesh(GemMeshType::Garbage), puzzle.NormalMesh);
  EXPECT_EQ(puzzle.GetRampTextureFromRankId("RANK_LEGEND"), nullptr);
  EXPECT_EQ(puzzle.GetRewardIcon("ky"), puzzle.kyIcon);
  EXPECT_EQ(puzzle.GetRewardIcon("nobody"), nullptr);
  EXPECT_EQ(puzzle.GetRewardText("nobody"), "nobody");

  const auto colors = AffinityDefinition::Instance();
  EXPECT_EQ(colors->AffinityColors().GetByColorCode(GemColorCode::D), colors->AffinityColors().WHITE);
  EXPECT_EQ(colors->GetAffinityIcon(GemColorCode::N), nullptr);
  EXPECT_EQ(colors->GetCrashMaterial(-1), nullptr);
  EXPECT_EQ(colors->GetCrashMaterial(4), nullptr);
  // The addresses are compared, so index 9 has to yield the very bundle stored for index 3, not an
  // equal copy.
  EXPECT_EQ(&colors->GetPowerMeshVfxMaterialBundle(9), &colors->GetPowerMeshVfxMaterialBundle(3));
}

TEST_F(DefinitionsTest, OnlyTheChosenModesDefinitionStaysLoaded) {
  // A weak pointer, because a shared one held here would keep the old definition alive and
  // expired() below could never become true.
  const std::weak_ptr usual = AffinityDefinition::Instance();
  GameOptions::instance()->SetColorBlindMode(ColorBlindMode::Default);
  EXPECT_EQ(AffinityDefinition::Instance(), usual.lock());

  GameOptions::instance()->SetColorBlindMode(ColorBlindMode::RedGreen);
  EXPECT_TRUE(usual.expired());
  EXPECT_EQ(AffinityDefinition::Instance()->Name(), "AffinityDefinition_RedGreen");
}

TEST_F(DefinitionsTest, AllGemSheetsShareTheLayoutThatTheMeshesAreCutFrom) {
  const auto pattern = Resources::LoadAll<Sprite>("board/gems/red");
  // An empty pattern would let both loops below pass without comparing anything.
  ASSERT_FALSE(pattern.empty());
  for (const char* sheet : {"green", "blue", "yellow", "ember", "mint", "stone"}) {
    for (const auto& sprite : pattern) {
      EXPECT_EQ(Resources::Require<Sprite>(fmt::format("board/gems/{}/{}", sheet, sprite->Name()))->Uv,
                sprite->Uv);
    }
  }
}

TEST_F(DefinitionsTest, EveryRankAndKindOfSkillHasItsArt) {
  Node& sheet = *Spawn(R"({"style": "screen", "children": [{"name": "Backdrop", "style": "backdrop"},
      {"name": "Sheet", "rect": {"margin": 30}, "Grid": {"cell": [200, 200], "columns": 5}}]})")
                     .Find("Sheet");
  std::set<std::shared_ptr<Sprite>> shown;
  // The assertion returns from this lambda alone, so one missing sprite fails the test while the
  // remaining ones are still looked up. The set keeps a sprite that several ranks or types share
  // from being drawn twice.
  const auto show = [&](const std::shared_ptr<Sprite>& sprite) {
    ASSERT_TRUE(sprite);
    if (shown.insert(sprite).second) Spawn(R"({"style": "picture"})", &sheet).Get<Image>()->SetSprite(sprite);
  };

  const auto& puzzle = *PuzzleDefinition::Instance();
  for (const PvpRank& rank : RealBattleData()->Ranks.All()) {
    SCOPED_TRACE(rank.Id);
    EXPECT_TRUE(puzzle.GetRampTextureFromRankId(rank.Id));
    show(Resources::Load<Sprite>("Icons/Ranks/" + rank.Icon));
    show(Resources::Load<Sprite>("Icons/Ranks/rank_titlebars/" + rank.TitleBar));
    if (!rank.SuperUltra.empty())
      show(Resources::Load<Sprite>("Icons/Ranks/rank_SuperUltra/" + rank.SuperUltra));
    for (const std::string& effect : rank.VFXNames) {
      EXPECT_TRUE(Templates::Find("ranks/" + effect));
    }
  }
  // Counts from 0 up to and including UNLOCK, so a type placed after UNLOCK in the enumeration
  // would go unchecked.
  for (int type = 0; type <= static_cast<int>(AbilityComponentType::UNLOCK); ++type) {
    show(puzzle.GetAbilityTypeIcon(AbilityComponentType{type}));
  }
  std::ranges::for_each(puzzle.SkillRarityUIBackgrounds, show);
  Screenshot("ranks_and_skill_icons");
}

}  // namespace
}  // namespace tarvo
