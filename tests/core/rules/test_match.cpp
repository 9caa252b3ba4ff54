/*
 * Runs a game room between two fixed players and turns what it sends into lines of text that tests
 * can compare. Messages go in through the room, and Heard drains the waiting ones and spells each
 * by the layout listed for its code. The title data is loaded once and shared by the rooms and the
 * explosions built here. Start has to come before the moves of a battle, since it enters the
 * players, sends both start requests and discards the replies.
 */
#include "core/rules/test_match.h"

#include <fmt/format.h>

#include "base/strings.h"
#include "core/utils/extensions.h"

namespace tarvocore {
namespace {

// The ids tie these texts together: the skills that characters and the test players name are
// entries of SkillList, so renaming one means changing each place.
const std::map<std::string, std::string> TITLE_DATA = {
    {"GameplayConstants", R"({
      "HealthMultiplier": 1, "PercentMultiplier": 100, "HealthModifierByRank": [1, 2],
      "AffinitySuperChargeBonus": [1.5, 2, 3], "MinSupportDimensionForMultiplier": 3,
      "SupportMultiplierBySize": [150], "BoardClearDamagePercentage": 0.1,
      "DoubleNormalProbability": [6, 6], "SingleCrashProbability": [3, 3], "DoubleCrashProbability": [1, 1],
      "DiamondSpawnRate": 25, "ColorSpawnCorrectionFactor": 1,
      "GemSpeedUpInterval": 30000, "GemDropDelay": [500, 400], "GemNormalSpeed": [1.5, 2, 3],
      "GemSlowSpeed": 0.25, "GemFastSpeed": 8,
      "GarbageGemBonusTimeStartDelayInSec": 60, "GarbageGemBonusTimeGrowthPeriodInSec": 30,
      "GarbageGemDefenderValue": 2})"},
    {"GarbageDropSettings", R"({"PvPDropModByRank": [1, 0.5]})"},
    {"PvpRanks2", R"([{"Id": "low", "Arena": "yard"}, {"Id": "high", "Arena": "peak", "Min": 100}])"},
    {"CharacterList", R"([
      {"ID": "hero", "HP": [1000], "LightAttackDMG": [10], "MediumAttackDMG": [20], "HeavyAttackDMG": [30],
       "Super": "finale", "SupportSkill": "aid", "Affinity": ["R"], "AffinitySkills": ["spark", "spark", "spark"],
       "DropPattern": ["R", "R", "G", "G", "B", "B", "Y", "Y", "Y", "Y", "Y", "R"]},
      {"ID": "rival", "HP": [800], "LightAttackDMG": [10], "MediumAttackDMG": [20], "HeavyAttackDMG": [30],
       "Super": "finale", "SupportSkill": "aid", "Affinity": ["G"], "AffinitySkills": ["spark", "spark", "spark"],
       "DropPattern": ["G"]}])"},
    {"SkillList", R"([
      {"Id": "strike", "Color": "R", "ChargeData": [2, 2], "ActivationMethod": "Auto",
       "TaggedComponents": ["DMG"], "Data1": [100]},
      {"Id": "hex", "Color": "B", "ChargeData": [2, 2], "ActivationMethod": "Auto",
       "TaggedComponents": ["DOT"], "Data1": [5], "Data2": [3]},
      {"Id": "bind", "Color": "Y", "ChargeData": [2, 2], "ActivationMethod": "Auto",
       "TaggedComponents": ["DIS"], "Data2": [2]},
      {"Id": "aid", "Color": "N", "ChargeData": [2, 2], "ActivationMethod": "Auto",
       "TaggedComponents": ["DMG"], "Data1": [5]},
      {"Id": "spark", "Color": "N", "ChargeData": [2, 2], "TaggedComponents": ["DMG"], "Data1": [7]},
      {"Id": "finale", "Color": "N", "ChargeData": [40], "ChargeType": "Cumulative",
       "TaggedComponents": ["DMG"], "Data1": [300]}])"},
};

/// The fields of each message: i int, b byte, d double, t text. What follows * comes as often as the int
/// before it says.
const std::map<int, std::string_view> LAYOUTS = {
    {102, "ttttittttttiiiiiitbtbttttttiiiiiitbtb"},
    {105, "ibiidii"},
    {110, "iitt"},
    {410, "iiiiiii*iiii"},
    {420, "iiiiiii*iiii"},
    {500, "iiiiiiiii"},
    {510, "iiiiiiiii"},
    {520, "iiii"},
    {530, "iiii"},
    {540, "iii"},
    {541, "iii"},
    {551, "bbi"},
    {552, "bib"},
    {630, "t"},  // The referee does not look inside a board, so any field will do for one.
    {674, "i*t"},
    {676, "i*t"},
    {680, "i"},
    {682, "i"},
    {720, "ddddi"},
    {780, "d"},
    {781, "d"},
    {795, "t"},
    {796, "t"},
};

// Popping consumes the message, so the letters must follow the order in which the fields were
// written; one wrong type shifts all that come after. Doubles keep four significant digits, so
// 0.123456 becomes 0.1235.
void SpellFields(Packet& message, std::string_view layout, Lines& words) {
  for (const char type : layout) {
    if (type == 'i') words.push_back(std::to_string(message.PopInt32()));
    if (type == 'b') words.push_back(std::to_string(message.PopByte()));
    if (type == 'd') words.push_back(fmt::format("{:.4g}", message.PopDouble()));
    if (type == 't') words.push_back(message.PopString());
  }
}

}  // namespace

// The static local loads the data on the first call and keeps it until the program ends, so
// pointers into it stay valid.
std::shared_ptr<const BattleData> TestData() {
  static const auto data = BattleData::Load(
      [](const std::string& key) { return tarvo::Json::TryParse(GetOrDefault(TITLE_DATA, key)); });
  return data;
}

std::shared_ptr<Player> TestPlayer(int side, std::shared_ptr<Peer> owner) {
  auto player = std::make_shared<Player>(std::move(owner), side);
  player->PlayFabId = side == 0 ? "A1" : "B2";
  player->playerDisplayName = side == 0 ? "Ana" : "Bo";
  // Both values lie below the 100 points at which the second rank begins.
  player->playerRankPoints = side == 0 ? 40 : 70;
  player->loadout.MainCharacterID = side == 0 ? "hero" : "rival";
  // Both sides fill two skill slots, the second of side 1 with an empty id.
  player->loadout.SkillIDs = side == 0 ? Lines{"strike", "hex"} : Lines{"bind", ""};
  player->loadout.SupportCharacterIDs = {side == 0 ? "rival" : "", ""};
  return player;
}

ExplosionChainInfo Explosion(int chainStep, std::vector<std::pair<int, ExplosionGemCounts>> byColor,
                             std::vector<PowerGemExplosionData> powerGems, bool isDiamond) {
  // Added up before byColor is moved into the result. Three red gems and a blue crash gem with 4
  // pieces give totals of 3, 1, 0 and 4.
  ExplosionGemCounts total;
  for (const auto& [key, counts] : byColor) {
    total.NormalGemCount += counts.NormalGemCount;
    total.CrashGemCount += counts.CrashGemCount;
    total.GarbageGemCount += counts.GarbageGemCount;
    total.PowerGemPiecesCount += counts.PowerGemPiecesCount;
  }
  // The explosion keeps a plain pointer to the garbage settings, which is valid because TestData
  // holds on to its data.
  return {chainStep, isDiamond, total, std::move(byColor), std::move(powerGems), &TestData()->Garbage};
}

ExplosionChainInfo PowerGemExplosion(int chainStep, int color, int column, int row) {
  // The 4 pieces match the 2 by 2 area; with fewer, IsPossible would reject the step.
  return Explosion(chainStep, {{color, {0, 1, 0, 4}}}, {{color, 2, 2, column, row}});
}

Packet Message(const ExplosionChainInfo& explosion) {
  Packet message = Message(MessageCode::GemExplosionRequest);
  explosion.SerializeForMessage(message);
  return message;
}

// Uses up the message, so it can be spelled only once. A layout splits at * into a head and a
// repeated part: for "i*t", a count of 2 and the texts a and b, code 674 reads "674 2 a b".
std::string Spell(Packet& message) {
  const int code = static_cast<int>(message.PopMessageCode());
  // A code without a layout makes at() throw, so a new kind of message cannot pass unnoticed.
  const Lines layout = tarvo::Split(LAYOUTS.at(code), '*');
  Lines words = {std::to_string(code)};
  SpellFields(message, layout.front(), words);
  // The last word of the head is the count, which is why an int must stand right before the *. A
  // count of 0 adds nothing.
  for (int left = layout.size() > 1 ? std::stoi(words.back()) : 0; left > 0; --left) {
    SpellFields(message, layout.back(), words);
  }
  EXPECT_FALSE(message.HasMore()) << "in message " << code;
  return tarvo::Join(words, " ");
}

testing::Matcher<Lines> AreLines(const Lines& patterns) {
  std::vector<testing::Matcher<std::string>> matchers;
  for (const std::string& pattern : patterns) {
    // Only * is replaced; other characters keep their regex meaning, so a dot matches any
    // character. The pattern has to cover the whole line.
    matchers.push_back(testing::MatchesRegex(tarvo::ReplaceAll(pattern, "*", ".*")));
  }
  return testing::ElementsAreArray(matchers);
}

// The fixed seed makes each run deal the same gems. The clock, peers and players are declared
// before the room, so they exist when it is built and outlive it.
TestMatch::TestMatch(GameMode mode, std::shared_ptr<const BattleData> data)
    : room(std::make_unique<GameRoom>(mode, std::move(data), Lines{}, clock,
                                      std::make_unique<tarvo::SeededRandom>(7))) {
  // The callback holds this, so a TestMatch must stay where it was constructed.
  room->onGameFinished = [this](Player& winner, Player&, bool opponentLeft) {
    results.push_back(fmt::format("{} won{}", winner.PlayerIndex(), opponentLeft ? " by default" : ""));
  };
}

void TestMatch::Enter() {
  room->EnterGameRoom(players[0], players[1], !room->IsRemoteServer());
}

// Entering comes first because the requests are handled for players in the room; forgetting comes
// last so that the next Heard returns only what follows the start.
void TestMatch::Start() {
  Enter();
  Send(0, Message(MessageCode::BattleStartRequest, false));
  Send(1, Message(MessageCode::BattleStartRequest, false));
  Forget();
}

// A remote server delivers through the peers, any other room through its own queue for the side.
// Either way a null message ends the loop, and a second call returns only newer messages.
Lines TestMatch::Heard(int side) {
  Lines lines;
  while (const PacketPtr message =
             room->IsRemoteServer() ? peers[side]->Poll() : room->PushMessageToPlayer(side)) {
    lines.push_back(Spell(*message));
  }
  return lines;
}

// Goes through Heard, so even discarded messages are checked against their layouts.
void TestMatch::Forget() {
  Heard(0);
  Heard(1);
}

}  // namespace tarvocore
