/*
 * Plays short fights between two sides and checks the health, effects and messages that result,
 * then drives skill charge meters on their own. A Duel builds both sides from the small title data
 * below and writes each message it is asked to send into sent. Use queues a skill and triggers it
 * at once; tests about the gap between the two steps make the calls separately. ReportedLoss reads
 * the damage and refills the side, so one duel can serve several hits.
 */
#include <fmt/format.h>
#include <gmock/gmock.h>

#include "base/random_source.h"
#include "core/combat/combat_room.h"
#include "core/combat/player.h"
#include "core/net/packet.h"
#include "support/title_data.h"

namespace tarvocore {
namespace {

using enum SkillID;
using testing::ElementsAre;
using testing::IsEmpty;

// The hero's health at level 1 with a modifier of 1, which is what ReportedLoss refills to.
constexpr int FULL = 1000;
constexpr int NO_AFFINITY = -1;

// Lists run by level, so level 2 has 1500 health and level 3 does not exist. Affinity skills count
// from zero: 0 is hit and 1 is mend.
constexpr const char* CHARACTERS = R"([
  {"ID": "hero", "HP": [1000, 1500], "Super": "super", "SupportSkill": "lent", "DropPattern": ["R"],
   "Affinity": ["R"], "AffinitySkills": ["hit", "mend"],
   "LightAttackDMG": [10, 11], "MediumAttackDMG": [20, 22], "HeavyAttackDMG": [30, 33]}])";

// A single tag takes its amount from Data1 and its turns from Data2, except that "gamble" holds
// four possible amounts. In a joined skill the second part's damage comes from Data3, which "half"
// lacks.
constexpr const char* SKILLS = R"([
  {"Id": "super", "TaggedComponents": ["DMG"], "Data1": [300, 400], "ChargeData": [40]},
  {"Id": "lent", "TaggedComponents": ["DMG"], "Data1": [5, 10]},
  {"Id": "hit", "TaggedComponents": ["DMG"], "Data1": [100], "ChargeData": [2, 2]},
  {"Id": "big hit", "TaggedComponents": ["DMG"], "Data1": [200, 250], "ChargeData": [3, 4]},
  {"Id": "gamble", "TaggedComponents": ["DMGR"], "Data1": [10], "Data2": [20], "Data3": [30], "Data4": [40]},
  {"Id": "mend", "TaggedComponents": ["HEAL"], "Data1": [40]},
  {"Id": "burn", "TaggedComponents": ["DOT"], "Data1": [10], "Data2": [3]},
  {"Id": "regrow", "TaggedComponents": ["HOT"], "Data1": [10], "Data2": [2]},
  {"Id": "stun", "TaggedComponents": ["DIS"], "Data2": [4]},
  {"Id": "block", "TaggedComponents": ["BLOCK"], "Data2": [2]},
  {"Id": "unlock", "TaggedComponents": ["UNLOCK"], "Data2": [1]},
  {"Id": "rage", "TaggedComponents": ["DMG_BUFF"], "Data1": [50], "Data2": [2]},
  {"Id": "guard", "TaggedComponents": ["DEF_BUFF"], "Data1": [60], "Data2": [2]},
  {"Id": "tonic", "TaggedComponents": ["HEAL_BUFF"], "Data1": [50], "Data2": [2]},
  {"Id": "rage and hit", "TaggedComponents": ["DMG_BUFF-DMG"], "Data1": [50], "Data2": [2], "Data3": [100]},
  {"Id": "both", "TaggedComponents": ["DMG-DMG"], "Data1": [100], "Data3": [7]},
  {"Id": "first locked", "TaggedComponents": ["DMG-LOCKED-DMG"], "Data1": [100], "Data3": [7]},
  {"Id": "second locked", "TaggedComponents": ["DMG-DMG-LOCKED"], "Data1": [100], "Data3": [7]},
  {"Id": "three", "TaggedComponents": ["DMG-DMG-DMG"], "Data1": [100], "Data3": [7]},
  {"Id": "half", "TaggedComponents": ["DMG-HEAL"], "Data1": [100]}])";

PlayerLoadout Hero(std::string skillA, std::string skillB = "") {
  return {.MainCharacterID = "hero", .SkillIDs = {std::move(skillA), std::move(skillB)}};
}

/// Two sides, set up as the referee does it, in a room that writes down what the skills send.
class Duel : public CombatRoom {
 public:
  // Both sides get their character and health before either sets up abilities, because each setup
  // is also handed the other side. A loadout that cannot be served throws from here.
  explicit Duel(PlayerLoadout leftLoadout, PlayerLoadout rightLoadout = Hero(""), float healthModifier = 1) {
    left.loadout = std::move(leftLoadout);
    right.loadout = std::move(rightLoadout);
    for (Player* player : {&left, &right}) {
      player->CharacterData = Data().CharacterDB.GetCharacter(player->loadout.MainCharacterID);
      player->SetInitialHealth(healthModifier);
    }
    left.SetupPlayerAbilities(*this, right);
    right.SetupPlayerAbilities(*this, left);
  }

  // The tables are built once, on the first call, and outlive each duel that points into them.
  const BattleData& Data() const override {
    static const auto data = tarvo::BattleDataWith({
        {"CharacterList", CHARACTERS},
        {"SkillList", SKILLS},
        {"GameplayConstants", R"({"PercentMultiplier": 100, "MinSupportDimensionForMultiplier": 3,
                                  "SupportMultiplierBySize": [150, 200]})"},
    });
    return *data;
  }
  tarvo::RandomSource& Random() override { return random; }
  bool IsRemoteServer() const override { return isRemote; }

  // Both kinds of message start with a code and a byte that is 0 when the receiver's own side is
  // affected. A stun then has a byte of 1 and its turns, while an effect has its type and then the
  // 1. The last check catches a field that is not read here.
  void SendToPlayer(const Packet& packet, int side) override {
    Packet message(packet.Bytes());
    const bool isStun = message.PopMessageCode() == MessageCode::StunResponse;
    const std::string_view whose = message.PopByte() == 0 ? "own" : "other";
    if (isStun) {
      EXPECT_EQ(message.PopByte(), 1);
      sent.push_back(fmt::format("to {}: {} side stunned for {}", side, whose, message.PopInt32()));
    } else {
      const auto type = static_cast<AbilityOverTimeTypes>(message.PopInt32());
      EXPECT_EQ(message.PopByte(), 1);
      sent.push_back(fmt::format("to {}: {} side gets {}", side, whose, tarvo::EnumName(type)));
    }
    EXPECT_FALSE(message.HasMore());
  }

  Player left{0};
  Player right{1};
  bool isRemote = false;
  std::vector<std::string> sent;

 private:
  tarvo::SeededRandom random{7};
};

/// Fires a skill and lets it land.
void Use(Player& player, SkillID skill, int uses = 1) {
  // Triggering lands the oldest entry in the skill's queue, so an earlier firing still waiting
  // there would land instead of this one.
  player.QueueAbilityAction(skill, NO_AFFINITY, uses);
  player.TriggerEffect(ToIndex(skill));
}

/// The health that a side has lost, which must be what was noted for the games.
int ReportedLoss(Player& player) {
  // SetHealth returns the health regained, which is the loss if the side started from FULL.
  // SumHealthChanges counts damage as positive and healing as negative, and starts afresh after
  // each read.
  const int lost = player.SetHealth(FULL);
  EXPECT_EQ(player.SumHealthChanges(), lost);
  return lost;
}

// The level's health is multiplied by both modifiers: 1500 * 1.5 * 1.1 = 2475 on the left, 1000 *
// 1.1 = 1100 on the right.
TEST(CombatSetup, HealthAndAttacksFollowTheLevelAndModifiers) {
  Duel duel({.MainCharacterID = "hero", .Level = 2, .MaxHealthMultiplier = 1.5f}, Hero(""), 1.1f);
  EXPECT_EQ(duel.left.MaxHealth(), 2475);
  EXPECT_EQ(duel.right.Health(), 1100);

  const std::pair<SkillID, int> attacks[] = {
      {NormalAttackLight, 11}, {NormalAttackMedium, 22}, {NormalAttackHeavy, 33}};
  for (const auto& [attack, damage] : attacks) {
    // The attacks are noted but not triggered, so the right side still has 1100 when the super
    // takes 400.
    duel.left.QueueNormalAttack(attack);
    EXPECT_EQ(duel.right.SumHealthChanges(), damage);
  }
  Use(duel.left, SkillSuper);
  EXPECT_EQ(duel.right.Health(), 700);

  // Without a character the health starts from 100, and half of that is 50.
  Player withoutCharacter(0);
  withoutCharacter.SetInitialHealth(0.5f);
  EXPECT_EQ(withoutCharacter.Health(), 50);
}

// The supports are named but their slots hold no skill, so they get no meter and firing them does
// nothing.
TEST(CombatSetup, ASupportNeedsTheSkillOfItsSlot) {
  Duel duel({.MainCharacterID = "hero", .SupportCharacterIDs = {"hero", "hero"}});
  for (const SkillID absent : {SkillA, SkillB, SkillSupportA, SkillSupportB}) {
    EXPECT_FALSE(duel.left.SkillCharges[ToIndex(absent)]);
    Use(duel.left, absent);
  }
  EXPECT_EQ(ReportedLoss(duel.right), 0);
}

// Unknown names and a character level beyond the list give std::invalid_argument. A skill that
// lacks a value gives TitleDataError: "big hit" has no level 3, and "half" has no amount for its
// heal.
TEST(CombatSetup, RefusesWhatTheTitleDataCannotServe) {
  EXPECT_THROW(Duel({.MainCharacterID = "nobody"}), std::invalid_argument);
  EXPECT_THROW(Duel(Hero("no such skill")), std::invalid_argument);
  EXPECT_THROW(Duel({.MainCharacterID = "hero", .Level = 3}), std::invalid_argument);
  EXPECT_THROW(Duel({.MainCharacterID = "hero", .SkillIDs = {"big hit"}, .SkillLevels = {3}}),
               TitleDataError);
  EXPECT_THROW(Duel(Hero("half")), TitleDataError);
  // A support cannot take its strength from a skill that has no power-gem size.
  EXPECT_THROW(Duel({.MainCharacterID = "hero", .SupportCharacterIDs = {"hero"}, .SkillIDs = {"super"}}),
               TitleDataError);
}

// The firings are noted as 100 + 11 * 100 = 1200 when queued, so the later block cannot reduce
// them. Each trigger lands one, in order: 1000 - 100 = 900, then 900 - 1100 = -200. Health may go
// below zero, and a trigger on the emptied queue changes nothing.
TEST(Combat, DamageIsDecidedWhenQueuedAndLandsWhenTriggered) {
  Duel duel(Hero("hit"), Hero("block"));
  duel.left.QueueAbilityAction(SkillA, NO_AFFINITY, 1);
  duel.left.QueueAbilityAction(SkillA, NO_AFFINITY, 11);
  EXPECT_EQ(duel.right.SumHealthChanges(), 1200);
  Use(duel.right, SkillA);

  // Empty queues and indices outside the range must be ignored.
  for (const int otherQueue : {-1, ToIndex(SkillB), ToIndex(Count), 1 << 30}) {
    duel.left.TriggerEffect(otherQueue);
  }
  EXPECT_EQ(duel.right.Health(), FULL);
  for (const int health : {900, -200, -200}) {
    duel.left.TriggerEffect(ToIndex(SkillA));
    EXPECT_EQ(duel.right.Health(), health);
  }
}

// Percentages are added up before they scale the hit. One rage and one guard give 100 + 50 - 60 =
// 90, while two guards give -20, which is held at zero so that the hit does not heal.
TEST(Combat, BuffsAndBlocksScaleAHit) {
  const struct {
    const char* name;
    int rages;
    const char* defence;
    int defences;
    int damage;
  } cases[] = {
      {"plain", 0, "guard", 0, 100},
      {"buffs add up", 2, "guard", 0, 200},
      {"defence offsets a buff", 1, "guard", 1, 90},
      {"defence never heals", 0, "guard", 2, 0},
      {"a block stops everything", 2, "block", 1, 0},
  };
  for (const auto& [name, rages, defence, defences, damage] : cases) {
    SCOPED_TRACE(name);
    Duel duel(Hero("hit", "rage"), Hero(defence));
    for (int i = 0; i < rages; ++i) {
      Use(duel.left, SkillB);
    }
    for (int i = 0; i < defences; ++i) {
      Use(duel.right, SkillA);
    }
    Use(duel.left, SkillA);
    EXPECT_EQ(ReportedLoss(duel.right), damage);
    duel.left.QueueNormalAttack(NormalAttackLight);
    duel.left.TriggerEffect(ToIndex(NormalAttackLight));
    EXPECT_EQ(ReportedLoss(duel.right), damage / 10);
  }
}

// Three uses still give one buff of 50 percent, so the hit is 150 and not 250. It is raised before
// the buff's queue is triggered. After two ends of turn the buff is gone, and no second message
// says so.
TEST(Combat, ABuffStartsWhenQueuedIsNotMultipliedAndExpiresSilently) {
  Duel duel(Hero("hit", "rage"));
  duel.left.QueueAbilityAction(SkillB, NO_AFFINITY, 3);
  for (const int damage : {150, 150, 100}) {
    Use(duel.left, SkillA);
    EXPECT_EQ(ReportedLoss(duel.right), damage);
    duel.left.TriggerEffect(ToIndex(SkillB));
    duel.left.ProcessEndOfTurn();
  }
  EXPECT_THAT(duel.sent, ElementsAre("to 0: own side gets DamageBuff"));
}

// Uses do multiply a heal: 850 + 2 * 40 = 930. The tonic makes each later heal 60, which gives 990
// and then 1000 instead of 1050.
TEST(Combat, HealsAreBuffedAndStopAtFullHealth) {
  Duel duel(Hero("mend", "tonic"));
  duel.left.SetHealth(850);
  Use(duel.left, SkillA, 2);
  EXPECT_EQ(duel.left.Health(), 930);
  EXPECT_EQ(duel.left.SumHealthChanges(), -80);
  Use(duel.left, SkillB);
  for (const int health : {990, FULL}) {
    Use(duel.left, SkillA);
    EXPECT_EQ(duel.left.Health(), health);
  }
}

// The burns of 10 and 2 * 10 run side by side, so the right side loses 30 at each of its own three
// ends of turn, block or not. The left side's end of turn does not tick them.
TEST(Combat, EffectsOverTimeStackAndTickOnTheAffectedSidesTurnsThroughABlock) {
  Duel duel(Hero("burn"), Hero("block", "regrow"));
  Use(duel.right, SkillA);
  Use(duel.left, SkillA);
  Use(duel.left, SkillA, 2);
  duel.left.ProcessEndOfTurn();
  EXPECT_EQ(ReportedLoss(duel.right), 0);
  for (const int damage : {30, 30, 30, 0}) {
    duel.right.ProcessEndOfTurn();
    EXPECT_EQ(ReportedLoss(duel.right), damage);
  }
  EXPECT_THAT(duel.right.CurrentEffects(), IsEmpty());

  duel.right.SetHealth(500);
  Use(duel.right, SkillB, 2);
  for (const int health : {520, 540, 540}) {
    duel.right.ProcessEndOfTurn();
    EXPECT_EQ(duel.right.Health(), health);
  }
  EXPECT_EQ(duel.right.SumHealthChanges(), -40);
}

// Repeated stuns join into one effect. Its turns left go 4, 8 and then 9, where the sum would be
// 12, while each message names the 4 turns of its own stun.
TEST(Combat, StunsMergeUpToNineTurnsButEachIsSentWithItsOwn) {
  Duel duel(Hero("stun"));
  for (const auto& [left, longest] : {std::pair(4, 8), {8, 9}, {9, 9}}) {
    Use(duel.left, SkillA, 2);
    ASSERT_EQ(duel.right.CurrentEffects().size(), 1);
    EXPECT_EQ(duel.right.CurrentEffects()[0]->GetTurnsLeft(), left);
    EXPECT_EQ(duel.right.CurrentEffects()[0]->GetMaxTurn(), longest);
  }
  EXPECT_THAT(duel.sent, testing::AllOf(testing::SizeIs(3), testing::Each("to 0: other side stunned for 4")));
}

// With a remote server both sides are told, and "own" and "other" swap between them. Burn and stun
// land on the opponent, block on the side that fired it.
TEST(Combat, EachRemoteGameHearsOfAnEffectFromItsOwnSide) {
  Duel duel(Hero("burn"), Hero("stun", "block"));
  duel.isRemote = true;
  Use(duel.left, SkillA);
  Use(duel.right, SkillA);
  Use(duel.right, SkillB);
  EXPECT_THAT(duel.sent,
              ElementsAre("to 0: other side gets DamageOverTime", "to 1: own side gets DamageOverTime",
                          "to 0: own side stunned for 4", "to 1: other side stunned for 4",
                          "to 0: other side gets Block", "to 1: own side gets Block"));
}

// One drawn amount is multiplied by the three uses. A draw for each use would also give totals
// such as 10 + 10 + 20 = 40, which the exact set rules out.
TEST(Combat, RandomDamageIsDrawnOnceForAllUsesOfAFiring) {
  Duel duel(Hero("gamble"));
  std::set<int> seen;
  for (int firing = 0; firing < 60; ++firing) {
    Use(duel.left, SkillA, 3);
    seen.insert(ReportedLoss(duel.right));
  }
  EXPECT_THAT(seen, ElementsAre(30, 60, 90, 120));
}

// LOCKED applies to the tag before it, so "first locked" deals only its 7 until the unlock and 100
// + 7 afterwards. A third part is ignored, which keeps "three" at 107.
TEST(Combat, ALockedHalfActsOnlyWhenUnlocked) {
  const std::tuple<const char*, int, int> cases[] = {
      {"both", 107, 107}, {"first locked", 7, 107}, {"second locked", 100, 107}, {"three", 107, 107}};
  for (const auto& [skill, locked, unlocked] : cases) {
    SCOPED_TRACE(skill);
    Duel duel(Hero(skill, "unlock"));
    Use(duel.left, SkillA);
    EXPECT_EQ(ReportedLoss(duel.right), locked);
    Use(duel.left, SkillB);
    Use(duel.left, SkillA, 2);
    EXPECT_EQ(ReportedLoss(duel.right), 2 * unlocked);
  }
}

// The parts that act are fixed when the skill is queued, since their damage is noted then. An
// unlock that arrives later adds nothing to the 100, and one that expires before landing takes
// nothing from the 107.
TEST(Combat, ADualSkillLandsAsItWasReportedWhenTheLockChangesMeanwhile) {
  Duel duel(Hero("second locked", "unlock"));
  duel.left.QueueAbilityAction(SkillA, NO_AFFINITY, 1);
  Use(duel.left, SkillB);
  duel.left.TriggerEffect(ToIndex(SkillA));
  EXPECT_EQ(ReportedLoss(duel.right), 100);

  duel.left.QueueAbilityAction(SkillA, NO_AFFINITY, 1);
  duel.left.ProcessEndOfTurn();
  duel.left.TriggerEffect(ToIndex(SkillA));
  EXPECT_EQ(ReportedLoss(duel.right), 107);
}

// The buff part takes effect before the damage part is worked out, so 100 becomes 150 within one
// firing.
TEST(Combat, ABuffAlreadyRaisesTheHitThatItIsJoinedTo) {
  Duel duel(Hero("rage and hit"));
  Use(duel.left, SkillA);
  EXPECT_EQ(ReportedLoss(duel.right), 150);
}

// Each queued firing keeps its own affinity skill: mend, none, then hit. The right side therefore
// loses 200, 200 and 200 + 100, while the left side gains 40 once, with the first landing.
TEST(Combat, AnAffinitySkillLandsWithItsSkill) {
  Duel duel(Hero("big hit"));
  duel.left.SetHealth(500);
  // The character has two affinity skills, so level 2 brings none.
  for (const int level : {1, 2, 0}) {
    duel.left.QueueAbilityAction(SkillA, level, 1);
  }
  for (const int health : {800, 600, 300}) {
    duel.left.TriggerEffect(ToIndex(SkillA));
    EXPECT_EQ(duel.right.Health(), health);
    EXPECT_EQ(duel.left.Health(), 540);
  }
}

// The slot's charge cost is also the gem size that scales the support. A 2 by 2 gem multiplies by
// 4. A 3 by 4 gem has area 12 and a shortest side of 3, which earns 150 percent: 12 * 1.5 = 18,
// times the level 2 amount of 10.
TEST(Combat, ASupportChargesLikeItsSlotAndGrowsWithThatPowerGem) {
  Duel duel({.MainCharacterID = "hero",
             .SupportCharacterIDs = {"hero", "hero"},
             .SkillIDs = {"hit", "big hit"},
             .SupportLevel = {1, 2}});
  EXPECT_THAT(duel.left.SkillCharges[ToIndex(SkillSupportB)]->ChargeCost, ElementsAre(3, 4));
  Use(duel.left, SkillSupportA, 3);
  EXPECT_EQ(ReportedLoss(duel.right), 5 * 4 * 3);
  Use(duel.left, SkillSupportB);
  EXPECT_EQ(ReportedLoss(duel.right), 10 * 18);
}

SkillChargeHolder Meter(SkillChargeType type, std::vector<int> cost, GemColorCode color = GemColorCode::N) {
  AbilityDatabaseElement skill;
  skill.ChargeType = type;
  skill.ChargeData = std::move(cost);
  skill.Color = color;
  return {skill, skill, SkillA};
}

// A gem may be turned and may exceed the cost: 3 by 2 and 2 by 4 both cover 2 by 3, but 2 by 2
// does not. A cost without a second dimension accepts no gem here.
TEST(SkillCharge, APowerGemMustFitInColourAndInEitherOrientation) {
  const auto green = Meter(SkillChargeType::Simultaneous, {2, 3}, GemColorCode::G);
  EXPECT_TRUE(green.CheckChargeData({.color = 1, .width = 3, .height = 2}));
  EXPECT_TRUE(green.CheckChargeData({.color = 1, .width = 2, .height = 4}));
  EXPECT_FALSE(green.CheckChargeData({.color = 1, .width = 2, .height = 2}));
  EXPECT_FALSE(green.CheckChargeData({.color = 0, .width = 4, .height = 4}));
  EXPECT_TRUE(
      Meter(SkillChargeType::Simultaneous, {2, 2}).CheckChargeData({.color = 3, .width = 2, .height = 2}));
  EXPECT_FALSE(Meter(SkillChargeType::Simultaneous, {2}).CheckChargeData({.width = 4, .height = 4}));
}

// A use takes the affinity level of the charge that completes it. At a cost of 3 the total runs 2,
// 4, 6, 7, so the second charge gives the first use level 1 and the third gives the next use level
// 2.
TEST(SkillCharge, EachCompletedUseKeepsItsAffinityLevel) {
  auto meter = Meter(SkillChargeType::Simultaneous, {3});
  meter.AddCharge(2, 0, 0, 0);
  EXPECT_FALSE(meter.CanUseCharge());
  meter.AddCharge(2, 1, 0, 0);
  meter.AddCharge(2, 2, 0, 0);
  meter.AddCharge(1, 0, 0, 0);
  meter.AddCharge(0, 0, 4, 5);
  EXPECT_EQ(meter.BoardPosition, Pair(4, 5));
  // The last use finds 1 of the 3 needed, so it has no level and the charge stops at 0.
  for (const auto& [level, rest] : {std::pair(1, 4), {2, 1}, {NO_AFFINITY, 0}}) {
    EXPECT_EQ(meter.UseCharge(false), level);
    EXPECT_EQ(meter.CurrentCharge, rest);
  }

  // Passing true withholds the level but still uses it up, or the next use would return 2 instead
  // of 0.
  meter.AddCharge(3, 2, 0, 0);
  EXPECT_EQ(meter.UseCharge(true), NO_AFFINITY);
  meter.AddCharge(3, 0, 0, 0);
  EXPECT_EQ(meter.UseCharge(false), 0);
}

// The sum of 35 and the largest int does not fit in an int, so the meter must bound it while
// adding.
TEST(SkillCharge, ACumulativeUseLosesTheSurplus) {
  auto meter = Meter(SkillChargeType::Cumulative, {40});
  meter.AddCharge(35, NO_AFFINITY, 0, 0);
  meter.AddCharge(std::numeric_limits<int>::max(), NO_AFFINITY, 0, 0);
  EXPECT_TRUE(meter.CanUseCharge());
  EXPECT_EQ(meter.UseCharge(false), NO_AFFINITY);
  EXPECT_EQ(meter.CurrentCharge, 0);
}

TEST(SkillCharge, ACostOfZeroCountsAsOne) {
  auto meter = Meter(SkillChargeType::Simultaneous, {0});
  EXPECT_FALSE(meter.CanUseCharge());
  meter.AddCharge(1, 0, 0, 0);
  EXPECT_TRUE(meter.CanUseCharge());
}

// The referee fires an automatic skill for as long as it can be used, so each use must take it below that.
TEST(SkillCharge, ACostBelowOneStillMakesEachUseEmptyTheMeter) {
  const std::pair<const char*, std::vector<int>> costs[] = {{"zero", {0}}, {"negative", {-3}}, {"none", {}}};
  for (const SkillChargeType type : {SkillChargeType::Simultaneous, SkillChargeType::Cumulative}) {
    for (const auto& [name, cost] : costs) {
      SCOPED_TRACE(fmt::format("{}, cost {}", tarvo::EnumName(type), name));
      auto meter = Meter(type, cost);
      EXPECT_EQ(meter.MaxCharge(), 1);
      EXPECT_FALSE(meter.CanUseCharge());
      meter.AddCharge(1, 0, 0, 0);
      ASSERT_TRUE(meter.CanUseCharge());
      meter.UseCharge(false);
      EXPECT_FALSE(meter.CanUseCharge());
    }
  }
}

}  // namespace
}  // namespace tarvocore
