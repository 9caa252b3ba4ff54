/*
 * Plays one scripted battle message by message and checks the text lines each side hears in
 * answer. The same script runs in process, over loopback connections where one end reads a byte at
 * a time, and beside a second match that is fed damaged and random bytes. Its steps build on each
 * other, so a test has to enter its match first and then send them in order from the start. Every
 * test here expects the same single result, a win for side 0.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "core/rules/test_match.h"
#include "core/utils/debug_log.h"
#include "support/title_data.h"

namespace tarvocore {
namespace {

using enum MessageCode;

/// A message from one side, and what each side hears in answer over the network.
struct Step {
  const char* what;
  int side;
  Packet message;
  std::array<Lines, 2> heard;
};

// Reports that an announced hit has reached its target. The stun is the one landing in the script
// that is answered; the others rely on the empty default, which means silence on both sides.
Step Lands(const char* what, int side, SkillID skill, std::array<Lines, 2> heard = {}) {
  return {what, side, Message(ActivateAbilityActionRequest, side, skill), std::move(heard)};
}

// Each step relies on the state left by those before it, so moving or dropping one changes the
// numbers further down. A hit is announced with the health from before it lands: the first 20 take
// side 1 from 800 to 780, then 107, 20 and 10 leave the 643 shown as the turn ends. An overstack
// takes 80, giving 563; a hit of 30 and the super's 300 leave 233; three more overstacks give 153,
// 73 and -7, which ends the match.
std::vector<Step> WholeMatch() {
  const char* const firstPairs = "0,*,0,1,*,0 2,*,0,3,*,0";
  return {
      {"one side is ready", 0, Message(BattleStartRequest, false), {}},
      {"the battle starts",
       1,
       Message(BattleStartRequest, false),
       {{{fmt::format("110 1000 800 {}", firstPairs), "720 500 1.5 0.25 8 0"},
         {fmt::format("110 800 1000 {}", firstPairs), "720 500 1.5 0.25 8 0"}}}},

      {"a chain begins",
       0,
       Message(Explosion(1, {{RED, {3, 1}}})),
       {{{"680 4", "780 0.15", "520 7 -20 800 800"}, {"682 4", "781 0.15", "530 7 -20 800 800"}}}},
      Lands("its attack lands", 0, SkillID::NormalAttackMedium),
      {"its second step fires a skill with affinity, and the support",
       0,
       Message(PowerGemExplosion(2, RED, 1, 2)),
       {{{"680 15", "780 0.475", "500 0 0 1000 1000 -107 780 800 2 3", "500 3 0 1000 1000 -20 780 800 2 3",
          "520 6 -10 780 800"},
         {"682 15", "781 0.475", "510 0 -107 780 800 0 1000 1000 2 3", "510 3 -20 780 800 0 1000 1000 2 3",
          "530 6 -10 780 800"}}}},
      Lands("the skill lands", 0, SkillID::SkillA),
      Lands("the support lands", 0, SkillID::SkillSupportA),
      Lands("the attack lands", 0, SkillID::NormalAttackLight),
      {"the turn ends",
       0,
       Message(RoundFinalizeRequest),
       {{{"796 4,*,0,5,*,0", "410 0 1000 1000 0 643 800 0"}, {"420 0 643 800 0 1000 1000 0"}}}},
      {"the board is passed on", 0, Message(BoardStateRequest, "gems"), {{{}, {"630 gems"}}}},
      {"the attacker has nothing to collect", 0, Message(GarbageDropRequest), {{{"674 0"}, {}}}},

      {"an answer of nine cancels five, and stuns",
       1,
       Message(PowerGemExplosion(1, YELLOW)),
       {{{"680 10", "781 0.225", "510 0 0 1000 1000 0 643 800 1 1", "530 6 -10 1000 1000"},
         {"682 10", "780 0.225", "500 0 0 643 800 0 1000 1000 1 1", "520 6 -10 1000 1000"}}}},
      Lands("the stun lands", 1, SkillID::SkillA, {{{"551 0 1 2"}, {"551 1 1 2"}}}),
      Lands("the attack lands", 1, SkillID::NormalAttackLight),
      {"the other ten fall", 1, Message(GarbageDropRequest), {{{"676 10 *"}, {"674 10 *"}}}},
      {"and overstack the board",
       1,
       Message(BoardClearedRequest),
       {{{"541 -80 563 800"}, {"540 -80 563 800"}}}},
      {"the stun counts down",
       0,
       Message(RoundFinalizeRequest),
       {{{"796 *", "410 0 990 1000 0 563 800 1 0 1 1 2"}, {"420 0 563 800 0 990 1000 1 0 1 1 2"}}}},

      {"the super is not ready", 0, Message(ActivateSuperRequest), {}},
      {"a large group fills it",
       0,
       Message(Explosion(1, {{RED, {13, 1}}})),
       {{{"680 15", "780 1", "520 8 -30 563 800"}, {"682 15", "781 1", "530 8 -30 563 800"}}}},
      {"the super fires",
       0,
       Message(ActivateSuperRequest),
       {{{"500 2 0 990 1000 -300 563 800 0 0"}, {"510 2 -300 563 800 0 990 1000 0 0"}}}},
      {"but only once", 0, Message(ActivateSuperRequest), {}},
      Lands("the attack lands", 0, SkillID::NormalAttackHeavy),
      Lands("the super lands", 0, SkillID::SkillSuper),

      {"a second overstack", 1, Message(BoardClearedRequest), {{{"541 -80 153 800"}, {"540 -80 153 800"}}}},
      {"a third", 1, Message(BoardClearedRequest), {{{"541 -80 73 800"}, {"540 -80 73 800"}}}},
      {"the fourth is the end",
       1,
       Message(BoardClearedRequest),
       {{{"541 -80 -7 800", "105 1 0 4 2 0 30 9"}, {"540 -80 -7 800", "105 2 0 4 2 0 30 9"}}}},
      {"nothing follows", 1, Message(BoardClearedRequest), {}},
  };
}

void Play(TestMatch& match, const Step& step) {
  SCOPED_TRACE(step.what);
  match.Send(step.side, step.message);
  EXPECT_THAT(match.Heard(0), AreLines(step.heard[0]));
  EXPECT_THAT(match.Heard(1), AreLines(step.heard[1]));
}

TEST(WholeMatch, InProcessSideZeroHearsWhatItWouldOverTheNetwork) {
  TestMatch match(GameMode::PVEWorldTour);
  match.Enter();
  for (const Step& step : WholeMatch()) {
    match.Send(step.side, step.message);
    EXPECT_THAT(match.Heard(0), AreLines(step.heard[0])) << step.what;
  }
  // Side 1 sends its share of the script but is not read during the loop, so these two lines are
  // all it was given in the whole match.
  EXPECT_THAT(match.Heard(1), AreLines({"720 *", "630 gems"}));
  EXPECT_EQ(match.results, Lines{"0 won"});
}

/// A real socket whose reads bring one byte each.
class TrickleSocket : public Socket {
 public:
  explicit TrickleSocket(std::unique_ptr<Socket> real) : real(std::move(real)) {}

  void Post(std::function<void()> task) override { real->Post(std::move(task)); }
  std::string RemoteAddress() const override { return real->RemoteAddress(); }
  void ReceiveAsync(std::span<uint8_t> buffer, std::function<void(Transfer)> completed) override {
    // The buffer must hold at least one byte. However much has arrived, a read brings no more than
    // one, so the receiver has to join every message from its single bytes.
    real->ReceiveAsync(buffer.first(1), std::move(completed));
  }
  Transfer TrySend(ByteSpan bytes) override { return real->TrySend(bytes); }
  void WhenWritable(std::function<void()> completed) override { real->WhenWritable(std::move(completed)); }

 private:
  std::unique_ptr<Socket> real;
};

/// Connections over loopback, each with one end that reads whatever has come and one that reads single bytes.
class Loopback {
 public:
  struct Ends {
    std::shared_ptr<TestPeer> whole;
    std::shared_ptr<TestPeer> trickling;
  };

  Loopback() {
    service.SessionCreated = [this](const auto& token) { accepted.set_value(TestPeer::BoundTo(token)); };
    service.Initialize(true);
    port = service.Listen(LOOPBACK, 0, 2);
  }

  Ends Connect() {
    // A promise can be fulfilled only once, so every connection needs a fresh one. Its future is
    // taken before the socket opens, because the session may be created at once. Connect can
    // therefore serve only one connection at a time.
    accepted = {};
    auto whole = accepted.get_future();
    const auto trickling = TestPeer::BoundTo(std::make_shared<UserToken>());
    service.OnConnectToServerCompleted(std::make_unique<TrickleSocket>(TestPeer::OpenSocket(service, port)),
                                       trickling->Token());
    // Taking the ready message here means that the first Await in the test gives a message of the
    // match.
    EXPECT_EQ(trickling->Await()->PopMessageCode(), ConnectionReadyResponse);
    return {whole.get(), trickling};
  }

 private:
  // Declared before service and so destroyed after it: the callback held by service has a promise
  // to write to for as long as service exists.
  std::promise<std::shared_ptr<TestPeer>> accepted;
  NetworkService service{3};
  int port = 0;
};

// The parameter chooses the end that reads single bytes: true for the match's end, false for the
// clients.
class WholeMatchOverTcp : public testing::TestWithParam<bool> {};

TEST_P(WholeMatchOverTcp, SurvivesReadsSplitAtEveryByte) {
  const bool refereeTrickles = GetParam();
  TestMatch match(GameMode::PVPOnline);
  TestPeer handled;
  // Declared after match and handled, which the session handlers refer to, so it is destroyed
  // before them.
  Loopback loopback;
  std::array<std::shared_ptr<TestPeer>, 2> clients;
  for (const int side : {0, 1}) {
    const auto [whole, trickling] = loopback.Connect();
    const auto session = refereeTrickles ? trickling : whole;
    clients[side] = refereeTrickles ? whole : trickling;
    match.players[side]->Owner = session;
    session->handler = [&, side](Packet& message) {
      match.Send(side, message);
      handled.Send(message);
    };
  }

  match.Enter();
  // Entering tells each client about its opponent. These lines must be taken before the script
  // begins, or every later comparison would be one line off.
  EXPECT_THAT(Spell(*clients[0]->Await()), testing::StartsWith("102 B2 yard low Bo 70 hero rival"));
  EXPECT_THAT(Spell(*clients[1]->Await()), testing::StartsWith("102 A1 yard low Ana 40 rival"));
  for (const Step& step : WholeMatch()) {
    clients[step.side]->Send(step.message);
    // The handler passes a message on only after match.Send has returned, so the match has dealt
    // with the step by now.
    ASSERT_TRUE(handled.Await());
    for (const int side : {0, 1}) {
      Lines heard;
      // Reads only as many lines as are expected, since Await would wait for one that is not
      // coming. A surplus line goes unseen at this step; it turns up at the front of a later one,
      // or in the check after the script.
      while (heard.size() < step.heard[side].size()) {
        heard.push_back(Spell(*clients[side]->Await()));
      }
      ASSERT_THAT(heard, AreLines(step.heard[side])) << step.what;
    }
  }

  for (const int side : {0, 1}) {
    match.players[side]->Owner->Token()->Disconnect();
    EXPECT_EQ(clients[side]->Await(), nullptr) << "a message too many";
  }
  EXPECT_EQ(match.results, Lines{"0 won"});
}

INSTANTIATE_TEST_SUITE_P(AtEitherEnd, WholeMatchOverTcp, testing::Bool());

/// Feeds damaged and random bytes through framing into one match after another, played with the real cast.
class Vandal {
 public:
  void Strike() {
    if (!match || match->room->gameOver) OpenMatch();
    const int side = random.Range(0, 2);
    const std::vector<uint8_t> bytes = NextBytes();
    // Range leaves out its upper bound, so the first piece may be empty while the second has at
    // least one byte.
    const int split = random.Range(0, static_cast<int>(bytes.size()));
    Feed(side, ByteSpan(bytes).first(split));
    Feed(side, ByteSpan(bytes).subspan(split));
    // A long bogus length would otherwise swallow most of the run.
    if (random.Range(0, 2) == 0) resolvers[side].ClearBuffer();

    match->clock.Advance(random.Value() / 4);
    for (const int listener : {0, 1}) {
      // Answers leave by two routes. Poll is tried only when the first has nothing, and the loop
      // ends when both are empty.
      while (match->room->PushMessageToPlayer(listener) || match->peers[listener]->Poll()) {
        ++answers;
      }
    }
    if (match->room->gameOver) {
      EXPECT_EQ(match->results.size(), 1u);
      ++matchesEnded;
    }
  }

  int answers = 0;
  int refusals = 0;
  int matchesEnded = 0;

 private:
  void OpenMatch() {
    const auto data = tarvo::RealBattleData();
    const auto& cast = data->CharacterDB.GetAllCharacters();
    const GameMode modes[] = {GameMode::PVPOnline, GameMode::PVEWorldTour, GameMode::TutorialMatch};
    // Destroys the match before it, so nothing may keep a reference into that one. The resolvers
    // are not reset: part of a message left over from one match can be completed in the next.
    match.emplace(random.Pick(modes), data);
    for (const auto& player : match->players) {
      const CharacterDatabaseElement& main = random.Pick(cast);
      player->loadout.MainCharacterID = main.ID;
      player->loadout.SkillIDs = {random.Pick(main.Skills), random.Pick(main.Skills)};
      player->loadout.SupportCharacterIDs = {random.Pick(cast).ID, random.Pick(cast).ID};
      player->currentRankIndex = random.Range(-1, 30);
    }
    random.Range(0, 10) == 0 ? match->Enter() : match->Start();
  }

  Packet HonestMessage() {
    const MessageCode plain[] = {VsAnimationStartRequest, AppInFocusRequest, AppMinimizationRequest,
                                 TutorialChargeSuperRequest, GarbageDropRequest};
    const int color = random.Range(0, 4);
    // Six equal draws: 0 to 2 have a case each, while 3 to 5 take a step of the script, out of its
    // order and for whichever side Strike drew.
    switch (random.Range(0, 6)) {
      case 0:
        return Message(Explosion(random.Range(1, 4), {{color, {2, 1, 0, 12}}}, {{color, 3, 4, 1, 0}}));
      case 1:
        // The side named in the message is drawn apart from the one that sends it, so the two can
        // disagree.
        return Message(ActivateAbilityActionRequest, random.Range(0, 2), random.Range(0, 9));
      case 2:
        return Message(random.Pick(plain));
      default:
        return random.Pick(script).message;
    }
  }

  std::vector<uint8_t> NextBytes() {
    const Packet honest = HonestMessage();
    std::vector<uint8_t> bytes(honest.Bytes().begin(), honest.Bytes().end());
    const auto noise = [this] { return static_cast<uint8_t>(random.Range(0, 256)); };
    const int size = static_cast<int>(bytes.size());
    // Eight equal draws for five cases: 5 to 7 match none of them, so three messages in eight go
    // out as they are.
    switch (random.Range(0, 8)) {
      case 0:  // Pure noise.
        bytes.resize(random.Range(1, 200));
        std::ranges::generate(bytes, noise);
        break;
      case 1:  // Cut short or padded, under a header that is true.
        bytes.resize(random.Range(2, size + 20), noise());
        // The first byte counts what follows the two-byte header: 12 bytes in all give 10.
        bytes[0] = static_cast<uint8_t>(bytes.size() - 2);
        break;
      case 2:
        bytes[random.Range(0, size)] = noise();
        break;
      case 3:
        // Starting at index 2 leaves the length as it was, and flipping a bit is sure to change
        // the byte, which a random value is not.
        bytes[random.Range(2, size)] ^= 1 << random.Range(0, 8);
        break;
      case 4:  // Extreme numbers under a real code.
        std::generate(bytes.begin() + random.Range(4, size), bytes.end(), noise);
        break;
    }
    return bytes;
  }

  void Feed(int side, ByteSpan bytes) {
    // The callback runs for each message these bytes complete, which may be none or several.
    // Building the Packet stays inside the try, so a refusal there is counted too.
    resolvers[side].OnReceive(bytes, [&](Const<ByteSpan> message) {
      try {
        match->Send(side, Packet(message.Value));
      } catch (const PacketError&) {
        ++refusals;
      } catch (const std::invalid_argument&) {
        ++refusals;
      }
    });
  }

  const std::vector<Step> script = WholeMatch();
  tarvo::SeededRandom random{20'260'101};
  std::array<MessageResolver, 2> resolvers;
  std::optional<TestMatch> match;
};

TEST(WholeMatch, IsUntouchedByAHundredThousandHostileMessagesNextDoor) {
  constexpr int MESSAGES = 100'000;
  DebugLog::AttachOutput([](std::string_view) {});
  TestMatch bystander(GameMode::PVPOnline);
  bystander.Enter();
  bystander.Forget();

  Vandal vandal;
  const std::vector<Step> steps = WholeMatch();
  for (const Step& step : steps) {
    // The quotient is rounded down and the loop runs once more than that: 100000 / 27 steps is
    // 3703, so each step gets 3704 strikes, 100008 in all.
    for (int i = 0; i <= MESSAGES / std::ssize(steps); ++i) {
      vandal.Strike();
    }
    // The bystander moves on one step after each burst, so any state the two matches shared could
    // show up as a wrong line here.
    Play(bystander, step);
  }
  DebugLog::AttachOutput(nullptr);

  EXPECT_EQ(bystander.results, Lines{"0 won"});
  // The run proves nothing unless it reaches the rules.
  EXPECT_GT(vandal.answers, MESSAGES / 2);
  EXPECT_GT(vandal.refusals, MESSAGES / 50);
  EXPECT_GT(vandal.matchesEnded, 100);
}

}  // namespace
}  // namespace tarvocore
