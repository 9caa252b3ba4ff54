#include <gmock/gmock.h>

#include "base/random_source.h"
#include "core/combat/combat_room.h"
#include "core/combat/player.h"
#include "support/title_data.h"

namespace tarvocore {
namespace {

using enum SkillID;

/// A room of the game's own title data, for sides that are only set up.
class QuietRoom : public CombatRoom {
 public:
  const BattleData& Data() const override { return *tarvo::RealBattleData(); }
  tarvo::RandomSource& Random() override { return random; }
  bool IsRemoteServer() const override { return false; }
  void SendToPlayer(const Packet&, int) override {}

 private:
  tarvo::SeededRandom random{1};
};

/// The skills that a side was built with, in SkillID order.
std::vector<SkillID> BuiltSkills(const Player& player) {
  std::vector<SkillID> built;
  for (int id = 0; id < ToIndex(Count); ++id) {
    if (player.GetAbility(SkillID{id})) built.push_back(SkillID{id});
  }
  return built;
}

TEST(PlayerSetup, TheDefaultLineUpsPlayWithTheSkillsThatTheyName) {
  const PlayerLoadout first = PlayerLoadout::DefaultPlayer1Loadout();
  QuietRoom room;
  Player left(0);
  Player right(1);
  left.loadout = first.Copy();
  right.loadout = PlayerLoadout::DefaultPlayer2Loadout();
  for (Player* side : {&left, &right}) {
    side->CharacterData = room.Data().CharacterDB.GetCharacter(side->loadout.MainCharacterID);
    side->SetInitialHealth(1);
  }
  left.SetupPlayerAbilities(room, right);
  right.SetupPlayerAbilities(room, left);

  // The first names supports but no skills, and keeps it so when copied: its supports have nothing to
  // charge with.
  EXPECT_THAT(left.loadout.SkillIDs, testing::IsEmpty());
  EXPECT_TRUE(left.loadout.Equals(first));
  EXPECT_THAT(BuiltSkills(left),
              testing::ElementsAre(SkillSuper, SkillAffinity1, SkillAffinity2, SkillAffinity3));
  EXPECT_THAT(BuiltSkills(right), testing::ElementsAre(SkillA, SkillB, SkillSuper, SkillAffinity1,
                                                       SkillAffinity2, SkillAffinity3));
  for (int id = 0; id < ToIndex(NumberOfSkills); ++id) {
    const bool isBuilt = left.GetAbility(SkillID{id}) != nullptr;
    EXPECT_EQ(left.SkillCharges[id].has_value(), isBuilt) << id;
  }
  EXPECT_GT(left.MaxHealth(), 0);
}

}  // namespace
}  // namespace tarvocore
