/*
 * Checks how a loadout is written to a packet, read back, compared and turned into lists of
 * skills. Serialized puts the loadout behind a message code, and Received must pop that code
 * before it can read the loadout. The last tests look up the same TEAM in the game's own character
 * tables.
 */
#include "core/combat/player_loadout.h"

#include <gmock/gmock.h>

#include "base/fields.h"
#include "core/net/packet.h"
#include "support/title_data.h"

namespace tarvocore {
namespace {

using testing::ElementsAre;

// The numbers all differ so that swapped fields show up, and 200 fits in the level's byte only if
// that is unsigned.
const PlayerLoadout TEAM = {
    .MainCharacterID = "vekt_01",
    .SupportCharacterIDs = {"halrin_01", "oska_01"},
    .MainCharacterSkinID = "vekt_02",
    .SupportCharacterSkinIDs = {"", "oska_02"},
    .MainCharacterColorIndex = 1,
    .SupportCharacterColorIndices = {0, 2},
    .SkillIDs = {"", "vekt_01_sp_03"},
    .SkillLevels = {3, 200},
    .Level = 4,
    .SupportLevel = {5, 6},
};

PacketPtr Serialized(const PlayerLoadout& loadout) {
  PacketPtr packet = Packet::Create(MessageCode::BattleInfoResponse);
  loadout.SerializeForMessage(*packet);
  return packet;
}

PlayerLoadout Received(const PlayerLoadout& sent) {
  Packet packet(Serialized(sent)->Bytes());
  packet.PopMessageCode();
  return PlayerLoadout::CreateFromPacket(packet);
}

// After the names and the integers, each skill slot sends its name followed directly by its level
// as one byte.
TEST(PlayerLoadout, KeepsItsFieldOrderOnTheWire) {
  const PacketPtr expected =
      Packet::Create(MessageCode::BattleInfoResponse, "vekt_01", "halrin_01", "oska_01", "vekt_02", "",
                     "oska_02", 1, 0, 2, 4, 5, 6, "", uint8_t{3}, "vekt_01_sp_03", uint8_t{200});
  EXPECT_TRUE(std::ranges::equal(Serialized(TEAM)->Bytes(), expected->Bytes()));
}

TEST(PlayerLoadout, TravelsWithoutItsModifiers) {
  PlayerLoadout sent = TEAM;
  sent.Difficulty = 7;
  sent.GarbageMultiplier = 2;
  // JSON is compared because Equals would overlook a lost character level.
  EXPECT_EQ(tarvo::ToJson(Received(sent)).Dump(), tarvo::ToJson(TEAM).Dump());
}

// Null, empty and absent lists all arrive as two blank entries, so the received copy no longer
// equals its source.
TEST(PlayerLoadout, MissingListsAreSentAsEmptySlots) {
  const auto saved = tarvo::FromJson<PlayerLoadout>(
      tarvo::Json::Parse(R"({"MainCharacterID": "vekt_01", "SkillIDs": null, "SupportLevel": []})"));
  const PlayerLoadout received = Received(saved);
  EXPECT_THAT(received.SkillIDs, ElementsAre("", ""));
  EXPECT_THAT(received.SupportCharacterIDs, ElementsAre("", ""));
  EXPECT_THAT(received.SupportLevel, ElementsAre(0, 0));
  EXPECT_FALSE(received.Equals(saved));
}

TEST(PlayerLoadout, EqualityIgnoresCharacterLevelsButNotSkillLevels) {
  PlayerLoadout other = TEAM;
  other.Level = 9;
  other.SupportLevel = {1, 1};
  EXPECT_TRUE(other.Equals(TEAM));
  EXPECT_EQ(other.GetHashCode(), TEAM.GetHashCode());
  other.SkillLevels[0] = 9;
  EXPECT_FALSE(other.Equals(TEAM));
}

// The level is the number of characters of the colour minus one: one gives 0, two give 1 and none
// gives -1.
TEST(PlayerLoadout, EachCharacterOfAColourRaisesItsAffinityLevel) {
  const CharacterDatabase& database = tarvo::RealBattleData()->CharacterDB;
  EXPECT_EQ(TEAM.GetAffinitySkillLevel(GemColorCode::R, database), 0);
  EXPECT_EQ(TEAM.GetAffinitySkillLevel(GemColorCode::B, database), 1);
  EXPECT_EQ(TEAM.GetAffinitySkillLevel(GemColorCode::Y, database), -1);
}

// Blank slots are skipped. The chosen skills come first, then the super and the affinity skills in
// order.
TEST(PlayerLoadout, ListsTheSkillsOfFilledSlots) {
  const CharacterDatabase& database = tarvo::RealBattleData()->CharacterDB;
  const auto skill = [](const char* id) { return testing::Field(&AbilityDatabaseElement::Id, id); };
  PlayerLoadout loadout = TEAM;
  loadout.SupportCharacterIDs[0] = "";
  EXPECT_THAT(loadout.GetSupportSkills(database), ElementsAre(skill("oska_01_support")));
  EXPECT_THAT(loadout.GetSkills(database),
              ElementsAre(skill("vekt_01_sp_03"), skill("vekt_01_super"), skill("vekt_01_affinity_1"),
                          skill("vekt_01_affinity_2"), skill("vekt_01_affinity_3")));
}

}  // namespace
}  // namespace tarvocore
