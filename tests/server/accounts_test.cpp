/*
 * Drives a test server through API clients and checks accounts from registration to leaderboards:
 * what a new player owns, which identities log in, what a refusal answers and what others may see.
 * The fixture supplies the server and a signed-in player, ana; further players come from NewPlayer
 * or from an ApiClient on the server's port. Call and Run give an answer's data, while Post and
 * LogInBy expose its error code, 0 for success. One test goes beneath the API and handles records
 * through a Backend, and the last starts a server of its own.
 */
#include "base/strings.h"
#include "server/accounts/player.h"
#include "server_test.h"

namespace tarvo {
namespace {

using namespace std::chrono_literals;
using Accounts = ServerTest;

const Json CREDENTIALS =
    R"({"Username": "Marta", "Email": "marta@example.org", "Password": "lantern-9"})"_json;

TEST_F(Accounts, ANewPlayerIsReadyToPlay) {
  EXPECT_EQ(ana.Call("GetCombinedInfo", R"({"VirtualCurrencies": true})"_json)["VirtualCurrencies"],
            R"({"GM": 100, "GD": 100, "TK": 5, "BF": 5})"_json);
  const Json roster = ana.Run("initializePlayerCharacters");
  EXPECT_EQ(roster["UserCharacters"].Size(), 8u);
  EXPECT_EQ(roster["UserCharacters"]["halrin_01"]["CharacterLevel"], 1);
  EXPECT_EQ(roster["UserCharacters"]["trisk_01"]["CharacterLevel"], 0);
  EXPECT_EQ(roster["UserSkills"]["vekt_01"]["vekt_01_sp_03"]["SkillLevel"], 0);

  // The loadout that the server itself stored is sent back unchanged, so the defaults have to pass
  // the same validation as a player's own choice.
  const Json loadout = ana.Stored("ActivePlayerLoadout");
  EXPECT_EQ(loadout["SkillIDs"], R"(["vekt_01_sp_01", "vekt_01_sp_02"])"_json);
  EXPECT_EQ(ana.Run("setCharacterData", Json::Object({{"ActivePlayerLoadout", loadout}}))["ValidationError"],
            "");
  EXPECT_EQ(ana.Stored("SelectedArena"), "arena_01");
  EXPECT_EQ(ana.Run("getPlayerData")["UserRank"], "rank_rookie");
}

TEST_F(Accounts, EveryLinkedIdentityLeadsToTheAccountAndNoSecretIsStored) {
  ana.Call("AddUsernamePassword", CREDENTIALS);
  ana.Call("LinkSocialAccount", R"({"ServerAuthCode": "g42:games-secret"})"_json);
  ana.Call("LinkCustomId", R"({"CustomId": "second-device"})"_json);
  const Json info = ana.Call("GetAccountInfo");
  EXPECT_EQ(info["SocialId"], "g42");
  server.Start();

  // The name and the email are written in another letter case than at registration, because
  // neither may depend on it. The last row uses the custom id that the account info reported.
  const std::pair<const char*, Json> logins[] = {
      {"LoginWithUsername", R"({"Username": "MARTA", "Password": "lantern-9"})"_json},
      {"LoginWithEmail", R"({"Email": "Marta@example.org", "Password": "lantern-9"})"_json},
      {"LoginWithSocialAccount", R"({"ServerAuthCode": "g42:games-secret"})"_json},
      {"LoginWithCustomId", R"({"CustomId": "second-device"})"_json},
      {"LoginWithCustomId", Json::Object({{"CustomId", info["CustomId"]}})},
  };
  for (const auto& [operation, body] : logins) {
    ApiClient other(server.Port());
    EXPECT_EQ(other.LogInBy(operation, body), 0) << body.Dump();
    EXPECT_EQ(other.Id, ana.Id);
  }
  // An account's id is visible to other players, so a custom id built from it must not log in.
  EXPECT_EQ(ana.LogInBy("LoginWithCustomId", Json::Object({{"CustomId", ana.Id + ".0000"}})), 1001);

  // Fetched before the files are read, so that the token has been issued by the time the scan
  // looks for it.
  const std::string chatToken =
      ana.Call("GetChatToken", Json::Object({{"AppId", tarvocore::CHAT_APP_ID}}))["Token"].AsString();
  for (const auto& file : std::filesystem::directory_iterator(server.DataDirectory())) {
    using enum std::filesystem::perms;
    EXPECT_EQ(file.status().permissions(), owner_read | owner_write) << file.path();
    const std::string bytes = ReadFile(file).value();
    // Of the social code only the part after the colon is a secret; g42 is the identity itself,
    // which the account info shows.
    for (const std::string& secret :
         std::vector<std::string>{"lantern-9", "games-secret", "device-of-Ana", ana.Ticket, chatToken}) {
      EXPECT_FALSE(ContainsText(bytes, secret)) << secret << " in " << file.path();
    }
  }
}

TEST_F(Accounts, EachRefusalHasItsCode) {
  ana.Call("AddUsernamePassword", CREDENTIALS);
  // Ana's link has to come first: it is why g43 is refused to her with 1011, as she already has an
  // identity, and g42 to Bea with 1012, as it is taken.
  ana.Call("LinkSocialAccount", R"({"ServerAuthCode": "g42:secret"})"_json);
  ApiClient bea = NewPlayer("Bea");
  // The rows run in order against the same two players, so a row that succeeds can affect those
  // after it. The rows with code 0 stand beside refused ones of the same operation: Bea may send
  // her own name again, but not Ana's in capitals.
  const std::tuple<ApiClient*, const char*, const char*, int> cases[] = {
      {&bea, "LoginWithUsername", R"({"Username": "nobody", "Password": "lantern-9"})", 1001},
      {&bea, "LoginWithCustomId", R"({"CustomId": "unknown-device"})", 1001},
      {&bea, "LoginWithUsername", R"({"Username": "Marta", "Password": "wrong-one"})", 2003},
      {&bea, "RegisterAccount", R"({"Username": "Bea", "Password": "secret", "Email": "bea@"})", 1005},
      {&bea, "RegisterAccount",
       R"({"Username": "Bea", "Password": "secret", "RequireBothUsernameAndEmail": true})", 1005},
      {&bea, "RegisterAccount", R"({"Username": "Bea", "Password": "secret", "Email": "MARTA@example.org"})",
       1006},
      {&bea, "RegisterAccount", R"({"Username": "B a", "Password": "secret"})", 1007},
      {&bea, "RegisterAccount", R"({"Username": "Bea", "Password": "short"})", 1008},
      {&bea, "RegisterAccount", R"({"Username": "marta", "Password": "secret"})", 1009},
      {&ana, "AddUsernamePassword", R"({"Username": "Ana", "Password": "secret", "Email": "a@b.co"})", 1011},
      {&ana, "LinkSocialAccount", R"({"ServerAuthCode": "g43:secret"})", 1011},
      {&bea, "LinkSocialAccount", R"({"ServerAuthCode": "g42:secret"})", 1012},
      {&bea, "LinkCustomId", R"({"CustomId": "device-of-Ana"})", 1184},
      {&bea, "UpdateDisplayName", R"({"DisplayName": "ANA"})", 1058},
      {&bea, "UpdateDisplayName", R"({"DisplayName": "Sh_it99"})", 1234},
      {&bea, "UpdateDisplayName", R"({"DisplayName": "Be"})", 1000},
      {&bea, "UpdateDisplayName", R"({"DisplayName": "Bea"})", 0},
      {&bea, "UpdateUserData", R"({"Data": {"Title": "Dr"}})", 2002},
      {&bea, "UpdateUserData", R"({"Data": {"FriendRequests": "[]"}})", 2002},
      {&bea, "LinkCustomId", R"({"CustomId": "device-of-Bea"})", 0},
  };
  for (const auto& [player, operation, text, code] : cases) {
    Json body = Json::Parse(text);
    body.Set("TitleId", tarvocore::TITLE_ID);
    EXPECT_EQ(player->Post(operation, body.Dump()).ErrorCode(), code) << operation << text;
  }
}

// The third argument identifies the request. Sending it again with the same credentials reaches
// the account that the first made, instead of failing because the name is taken; with another
// password it gives 2003, so the id alone opens nothing.
TEST_F(Accounts, AResentRegistrationLogsInAndATakenFirstNameGetsDigits) {
  ApiClient first(server.Port());
  ApiClient resent(server.Port());
  ASSERT_EQ(first.LogInBy("RegisterAccount", CREDENTIALS, "register-1"), 0);
  ASSERT_EQ(resent.LogInBy("RegisterAccount", CREDENTIALS, "register-1"), 0);
  EXPECT_EQ(resent.Id, first.Id);
  EXPECT_EQ(
      resent.LogInBy("RegisterAccount", R"({"Username": "Marta", "Password": "a-guess"})"_json, "register-1"),
      2003);
  // Nor is the registration's id good for any other request of the new player.
  EXPECT_EQ(first.Post("UpdateUserData", R"({"Data": {"Avatar": "owl"}})", "register-1").ErrorCode(), 1000);
  // The refused update must also have left no data behind.
  EXPECT_TRUE(first.Stored("Avatar").IsNull());

  // The fixture's player already holds the name Ana. This player has not chosen a name yet and
  // gets one with digits added, whereas Bea, who has one, is refused with 1058 in the table of
  // refusals.
  EXPECT_THAT(first.Call("UpdateDisplayName", R"({"DisplayName": "Ana"})"_json)["DisplayName"].AsString(),
              testing::MatchesRegex("Ana[0-9]+"));
}

TEST_F(Accounts, GuessingIsSlowedAcrossRestartsAndSessionsExpire) {
  ana.Call("AddUsernamePassword", CREDENTIALS);
  const Json guess = R"({"Username": "Marta", "Password": "a-guess"})"_json;
  // Each wrong guess must still be answered as a wrong password; only then does the right one meet
  // 2004 below.
  for (int attempt = 0; attempt < 5; ++attempt)
    ASSERT_EQ(ana.LogInBy("LoginWithUsername", guess), 2003);
  // Setting the clock back must not lift the delay, even for the correct password.
  server.AdvanceClock(-1h);
  EXPECT_EQ(ana.LogInBy("LoginWithUsername", CREDENTIALS), 2004);

  // Together with the hour taken back, the clock now stands 7 days and 23 hours after the start:
  // the session has expired and the delay is over.
  server.AdvanceClock(std::chrono::days(8));
  EXPECT_EQ(ana.Post("GetAccountInfo", "{}").ErrorCode(), 2001);
  EXPECT_EQ(ana.LogInBy("LoginWithUsername", CREDENTIALS), 0);
  EXPECT_EQ(ana.Post("GetAccountInfo", "{}").ErrorCode(), 0);
}

TEST_F(Accounts, OthersSeeOnlyWhatIsPublic) {
  ana.Call("AddUsernamePassword", CREDENTIALS);
  ana.Call("UpdateUserData",
           R"({"Data": {"Avatar": "fox", "HasRatedApp": "True"}, "Permission": "Public"})"_json);
  // Without a Permission the entry is private, so Language is missing from everything Bea reads
  // below.
  ana.Call("UpdateUserData", R"({"Data": {"Language": "Spanish"}})"_json);
  ApiClient bea = NewPlayer("Bea");
  const auto keysOf = [](const Json& object) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : object.AsObject())
      keys.push_back(key);
    return Join(keys, " ");
  };
  // Carries the same id under both names, so that one body serves the data operations and
  // getPlayerProfileData.
  const Json ofAna = Json::Object({{"PlayFabId", ana.Id}, {"playerId", ana.Id}});
  // A key that has no entry is left out of the answer and is not an error.
  EXPECT_EQ(keysOf(ana.Call("GetUserData", R"({"Keys": ["Language", "Nothing"]})"_json)["Data"]), "Language");
  EXPECT_EQ(keysOf(bea.Call("GetUserData", ofAna)["Data"]), "Avatar HasRatedApp SelectedArena");
  EXPECT_EQ(keysOf(bea.Call("GetUserReadOnlyData", ofAna)["Data"]),
            "ActivePlayerLoadout CurrentRank HighestRank UserCharacters");
  EXPECT_EQ(keysOf(bea.Run("getPlayerProfileData", ofAna)["UserData"]),
            "ActivePlayerLoadout Avatar CurrentRank HighestRank SelectedArena UserCharacters");
  // Written again without a Permission, entries that were public become private, so both leave the
  // profile that Bea sees while Ana still gets her own.
  ana.Call("UpdateUserData", R"({"Data": {"Avatar": "owl", "SelectedArena": "arena_02"}})"_json);
  EXPECT_EQ(keysOf(bea.Run("getPlayerProfileData", ofAna)["UserData"]),
            "ActivePlayerLoadout CurrentRank HighestRank UserCharacters");
  EXPECT_EQ(ana.Run("getPlayerProfileData", ofAna)["UserData"]["Avatar"], "owl") << "the owner's own";

  const Json found = bea.Call("GetAccountInfo", R"({"Username": "marta"})"_json);
  EXPECT_EQ(found["PlayFabId"], ana.Id);
  // A custom id logs in to its account, so it is blank when somebody else asks.
  EXPECT_EQ(found["CustomId"], "");
}

TEST_F(Accounts, ARecordReadsBackAsItIsStoredAfterAnUndoneChangeAndAChangeFromElsewhere) {
  Backend backend = OpenBackend();
  // Makes a new Player for each read, so a value that survives between reads comes from the
  // storage or from something kept beside it.
  const auto eventOf = [&] {
    std::string event;
    backend.Storage.Read([&](Sql& sql) {
      event = Player(sql, ana.Id, backend.Now())
                  .Load<tarvocore::WorldTourEventInfo>(DataScope::Internal, "Probe")
                  .EventId;
    });
    return event;
  };
  const auto save = [&](const std::string& event, bool undo) {
    backend.Storage.Write([&](Sql& sql) {
      Player(sql, ana.Id, backend.Now())
          .Save(DataScope::Internal, "Probe", tarvocore::WorldTourEventInfo{event});
      // Thrown after the save but inside the write, so the whole change is rolled back. The next
      // read must not find the undone value in a kept parsed form.
      if (undo) throw std::runtime_error("undone");
    });
  };
  const std::string kept(300, 'k');  // Long enough for its parsed form to be kept.
  save(kept, false);
  EXPECT_EQ(eventOf(), kept);
  EXPECT_THROW(save(std::string(300, 'u'), true), std::runtime_error);
  EXPECT_EQ(eventOf(), kept);

  const std::string written = ToJson(tarvocore::WorldTourEventInfo{std::string(300, 'w')}).Dump();
  // Stores the text directly instead of through Save, as a change from elsewhere would, so the
  // reader has to notice that its kept form no longer matches.
  backend.Storage.Write(
      [&](Sql& sql) { Player(sql, ana.Id, backend.Now()).SetText(DataScope::Internal, "Probe", written); });
  EXPECT_EQ(eventOf(), std::string(300, 'w'));
}

TEST_F(Accounts, LeaderboardsOrderTheBestValues) {
  ApiClient bea = NewPlayer("Bea");
  ApiClient cai = NewPlayer("Cai");
  // Ana reports 50, 60 and then 10, and her best, 60, must stand. The first entry names std::pair
  // so that the list's type can be deduced.
  for (auto [player, damage] : {std::pair(&ana, 50), {&bea, 90}, {&cai, 70}, {&ana, 60}, {&ana, 10}}) {
    player->Run("updateMaxDamageDone", Json::Object({{"MaxDamageDone", damage}}));
  }
  ana.Run("requestFriend", Json::Object({{"FriendPlayFabId", bea.Id}}));
  bea.Run("acceptFriendRequest", Json::Object({{"FriendPlayFabId", ana.Id}}));

  const auto board = [&](const char* operation, int start) {
    const Json answer =
        ana.Call(operation, Json::Object({{"StatisticName", "max_damage_done"}, {"StartPosition", start}}));
    std::string text;
    for (const auto& entry : FromJson<std::vector<tarvocore::LeaderboardEntry>>(answer["Leaderboard"])) {
      text += fmt::format("{}:{}={} ", entry.Position, entry.DisplayName, entry.StatValue);
    }
    return text;
  };
  EXPECT_EQ(board("GetLeaderboard", 1), "1:Cai=70 2:Ana=60 ");
  // The friends' board includes the player herself and counts places among friends only: without
  // Cai, Ana moves from 2 to 1.
  EXPECT_EQ(board("GetFriendLeaderboard", 0), "0:Bea=90 1:Ana=60 ");
  // Here she keeps her place on the full board, although the start position is 0.
  EXPECT_EQ(board("GetLeaderboardAroundPlayer", 0), "2:Ana=60 ");
}

TEST(PublicServer, RefusesASignInThatItCannotVerify) {
  // A server that is not private refuses a code of the same form that the fixture's server
  // accepts, even when asked to create the account.
  TestServer server({.Private = false});
  EXPECT_EQ(
      ApiClient(server.Port())
          .LogInBy("LoginWithSocialAccount", R"({"ServerAuthCode": "g:s", "CreateAccount": true})"_json),
      2002);
}

}  // namespace
}  // namespace tarvo
