/*
 * Feeds the game replies that the real server would hardly give, and checks what it makes of them.
 * The fixture logs in and loads the player at the real server, then points the game to a small
 * server that gives one fixed answer to every call. The tests use this for script errors, for
 * flags in odd forms, for battle results that cannot be booked, for the end of a season and for a
 * missing tour list.
 */
#include "server/http/http_server.h"
#include "services/launch_settings.h"
#include "support/backend_test.h"

namespace tarvo {
namespace {

using Names = std::vector<std::string>;

/// Gives every request the same answer, and passes the probe for a connection.
class CannedServer : private HttpHandler {
 public:
  // Starts at once on a port that the system chooses, which is why Url() has to ask for it.
  explicit CannedServer(std::string answer) : answer(std::move(answer)) { http.Start(*this); }
  // Stops the server before the answer that its handler reads is destroyed.
  ~CannedServer() override { http.Stop(); }

  std::string Url() const { return fmt::format("http://127.0.0.1:{}", http.Port()); }

 private:
  void OnRequest(HttpRequest request, Respond respond) override {
    // A GET is the probe for a connection and must see a healthy server; any other method gets the
    // canned reply.
    respond({.Body = request.Method == "GET" ? "ok" : answer});
  }
  HttpResponse OnOversizedRequest() override { return {}; }
  ListenerMaker OnSocket(const std::string&) override { return nullptr; }

  const std::string answer;
  HttpServer http{"127.0.0.1", 0};
};

/// Replies that the real server gives only after a long history, or never to a sound request.
class UnusualReplies : public BackendTest {
 protected:
  // Both steps run against the real server, so the tests start from sound player data and only
  // later calls meet the odd replies.
  UnusualReplies() {
    LogIn();
    LoadPlayer();
  }

  // Replaces the former server, if there was one. The new one may have another port, so the
  // address has to be set each time.
  void AnswerEverythingWith(std::string reply) {
    canned.emplace(std::move(reply));
    LaunchSettings::Current().ServerUrl = canned->Url();
  }

 private:
  std::optional<CannedServer> canned;
};

// The reply arrives as a normal HTTP success with the error inside the body. Each call has to look
// there and must not take the transport's success for its own.
TEST_F(UnusualReplies, AScriptErrorIsNeverTakenForSuccess) {
  AnswerEverythingWith(R"({"Error": {"Error": "NotAllowed", "Message": "no"}})");
  Names failed;
  const auto note = [&failed](std::string name) {
    return IgnoringArguments([&failed, name] { failed.push_back(name); });
  };
  const auto noteError = [&failed](std::string name) {
    // One callback serves both outcomes here, so a call without an error is noted as a success and
    // breaks the comparison.
    return [&failed, name](const OptionalError& error) { failed.push_back(error ? name : "a success"); };
  };
  const auto never = IgnoringArguments([] { ADD_FAILURE() << "a failure was reported as success"; });

  // The upload has no entry in the expected list; it is checked by this event, which must not be
  // raised.
  Session().onMessagesUploaded.Subscribe([never] { never(); });
  Session().UploadLastMessages("BEN", {});
  Session().RequestFriend("BEN", noteError("request"));
  Session().CancelFriendRequest("BEN", noteError("cancel"));
  Session().RemoveFriend("BEN", noteError("remove"));
  UserData().StartTourStage(std::make_shared<tarvocore::Tour>(), never, note("stage"));
  UserData().LoadWorldTour(never, note("tours"));
  UserData().GetEndOfSeasonResult(never, note("season"));
  // A failure shows here as no reward and nothing more to come.
  UserData().CheckNextReward(
      [&](bool more, const auto& reward) { failed.push_back(more || reward ? "a reward" : "no reward"); });
  WaitForBackend();
  // Not sorted, so the answers must also come in the order of the calls.
  EXPECT_EQ(failed, (Names{"request", "cancel", "remove", "stage", "tours", "season", "no reward"}));
}

TEST_F(UnusualReplies, AnAnswerToAFriendRequestIsAFlagOrItsText) {
  // A flag is set by true or by the text "True". The text "false", the number 1, a result that is
  // an array and a missing result all count as not set. None of them is an error.
  const std::pair<const char*, bool> replies[] = {
      {R"({"FunctionResult": {"accepted": true, "processed": "True"}})", true},
      {R"({"FunctionResult": {"accepted": "false", "processed": 1}})", false},
      {R"({"FunctionResult": [true]})", false},
      {R"({})", false},
  };
  for (const auto& [reply, isSet] : replies) {
    AnswerEverythingWith(reply);
    std::vector<bool> answers;
    const auto note = [&answers](bool flag, const OptionalError& error) {
      EXPECT_FALSE(error);
      answers.push_back(flag);
    };
    Session().AcceptFriendRequest("BEN", note);
    Session().RejectFriendRequest("BEN", note);
    WaitForBackend();
    // Accepting reads one field and rejecting the other, and both must come to the same flag in
    // each row.
    EXPECT_EQ(answers, (std::vector{isSet, isSet})) << reply;
  }
}

TEST_F(UnusualReplies, ABattleResultThatCannotBeBookedEndsTheWaitAsAFailure) {
  AnswerEverythingWith(R"({"Error": {"Error": "NotAllowed", "Message": "no"}})");
  const auto tour = std::make_shared<tarvocore::Tour>(tarvocore::Tour{.Id = "coast"});
  // The flag has to be up once the routine has started and come down although nothing was booked.
  // The return value tells whether the game noticed the failure.
  const auto givesUp = [this](Routine routine) {
    UserData().StartRoutine(std::move(routine));
    EXPECT_TRUE(UserData().WaitingForBattleResult);
    WaitUntil([] { return !UserData().WaitingForBattleResult; }, "the result to be given up");
    return UserData().BattleResultFailed;
  };
  EXPECT_TRUE(givesUp(UserData().FinishTutorialGameCoroutine(true)));
  EXPECT_TRUE(givesUp(UserData().FinishTourStage(tour, true)));
  // The stage was reported as won, but without the server's word it must not be counted.
  EXPECT_EQ(tour->CompletedStages, 0);
  // Only the tutorial match logs an error; the tour stage fails without one.
  EXPECT_THAT(TakeErrors(), testing::ElementsAre("No Json Result coming from finishTutorialMatch"));
}

TEST_F(UnusualReplies, ASeasonsEndBringsItsFiguresAndTheChestsThatRemain) {
  AnswerEverythingWith(R"({"FunctionResult": {"RankIndex": 3, "Points": 640, "SeasonComplete": true,
      "ObtainedRewards": [{"RewardId": "GM", "Amount": 20}],
      "NewSeasonData": {"Rewards": [{"Season": "next", "Term": 1}]}}})");
  std::vector<int> figures;
  UserData().GetEndOfSeasonResult(
      [&](int rankIndex, int points, bool isComplete, const auto& rewards) {
        // The list holds ints, so a completed season appears as 1. value() and at() throw if the
        // rewards are missing or empty.
        figures = {rankIndex, points, isComplete, rewards.value().at(0).Amount};
      },
      {});
  WaitForBackend();
  EXPECT_EQ(figures, (std::vector{3, 640, 1, 20}));
  // The rewards kept for the player are those of NewSeasonData, not the ones just obtained.
  EXPECT_EQ(UserData().SeasonPlayerData.Rewards.at(0).Season, "next");
}

TEST_F(UnusualReplies, WithoutATourListTheCopyOnTheDeviceServes) {
  // The first load still goes to the real server, to get a list of tours worth storing on the
  // device.
  UserData().LoadWorldTour({}, {});
  WaitForBackend();
  const std::string tours = ToJson(UserData().WorldTourTours()).Dump();
  ASSERT_FALSE(UserData().WorldTourTours().empty());
  UserData().SaveWorldTour();

  // The call succeeds but carries no tours. The game must then show the stored ones and not an
  // empty list.
  AnswerEverythingWith(R"({"FunctionResult": {}})");
  UserData().LoadWorldTour({}, {});
  WaitForBackend();
  EXPECT_EQ(ToJson(UserData().WorldTourTours()).Dump(), tours);
}

}  // namespace
}  // namespace tarvo
