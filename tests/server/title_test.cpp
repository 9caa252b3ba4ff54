/*
 * Checks what the server hands out from its files: title data, pages, news, the catalogue and
 * signed content. Tests on the Title fixture talk to its running server through the client ana,
 * and some restart that server or move its clock. Where a fault, a folder or a date has to be
 * chosen, a test builds its own server, news table or database instead. The news table takes the
 * first start as an argument, and a separate test checks which first start an older database ends
 * up with.
 */
#include "server/storage/migrations.h"
#include "server/title/first_start.h"
#include "server/title/news_table.h"
#include "server_test.h"
#include "support/title_data.h"

namespace tarvo {
namespace {

using namespace tarvocore;
using testing::AllOf;
using testing::HasSubstr;
using Title = ServerTest;

// Each entry is a pair: the key's JSON as text, then a hash of it. A client that sends back the
// hashes it holds gets only the keys whose content has changed since.
TEST_F(Title, OnlyChangedKeysTravelAgain) {
  const Json all = ana.Run("getUpdatedTitleData");
  EXPECT_EQ(Json::Parse(all["ArenaData"].At(0).AsString()), ReadTitleData("ArenaData"));
  EXPECT_FALSE(all.Contains("Chests"));
  Json hashes = Json::Object();
  for (const auto& [key, entry] : all.AsObject())
    hashes.Set(key, entry.At(1));

  // The new text must differ from what was served before, or its hash would match and nothing
  // would come back. The change is looked for only after the server has started again.
  WriteFileAtomically(server.TitleDataDirectory() / "BannedCL.json", "[7]");
  server.Start();
  const Json changed = ana.Run("getUpdatedTitleData", hashes);
  EXPECT_EQ(changed.Size(), 1u);
  EXPECT_EQ(changed["BannedCL"].At(0), "[7]");
}

TEST_F(Title, PagesNewsAndCatalogueAreServed) {
  // The query must not affect which page is found.
  EXPECT_EQ(ana.Get("/index.html?+=0.25").Body, "ok");
  EXPECT_EQ(ana.Get("/backup/index.html").Body, "ok");
  EXPECT_EQ(ana.Get("/ip").Body, "127.0.0.1");
  for (const char* page : {"/", "/terms", "/privacy", "/help"})
    EXPECT_THAT(ana.Get(page).Body, HasSubstr("<h1>"));
  // This client has not logged in, so the call must work without a session.
  EXPECT_TRUE(DateTime::Parse(ApiClient(server.Port()).Call("GetTime")["Time"].AsString()));

  // Title and Body hold keys into the game's texts, not the words to show, so each key has to
  // exist in both languages.
  const auto news = FromJson<std::vector<TitleNewsItem>>(ana.Call("GetTitleNews")["News"]);
  ASSERT_FALSE(news.empty());
  for (const char* language : {"en", "es"}) {
    const auto texts = ReadTexts(language);
    for (const TitleNewsItem& item : news)
      EXPECT_TRUE(texts.contains(item.Title) && texts.contains(item.Body)) << item.NewsId;
  }
  // The price covers the whole order: 198 for two packs is 99 for each. The ordered item must also
  // equal the first catalogue entry in full, which ties this check to the catalogue's order.
  const Json order =
      ana.Call("StartPurchase", R"({"Items": [{"ItemId": "small_gem_pack", "Quantity": 2}]})"_json);
  EXPECT_EQ(order["Contents"].At(0), ana.Call("GetCatalogItems")["Catalog"].At(0));
  EXPECT_EQ(order["PaymentOptions"].At(0)["Price"], 198);
}

TEST(TitleFiles, AFaultStopsTheStartAndIsNamed) {
  // Each case gives the title data key, the faulty content put under it, and a word that the error
  // must contain. A news entry needs exactly one of Timestamp and HoursIntoTerm, so one case has
  // neither and another has both.
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"WorldTourGlobalData", R"({"RefreshHour": "six"})", "RefreshHour"},
      {"CurrentSeasonData", R"({"MaxTerms": 0})", "MaxTerms"},
      {"GameplayConstants", R"({"DiamondSpawnRate": 0})", "DiamondSpawnRate"},
      {"server/Shop", R"({"ColorPrice": {"Price": -5, "Currency": "GM"}})", "ColorPrice"},
      {"SeasonData", R"([{"Id": "a", "GachaId": [["no_chest"]]}])", "no_chest"},
      {"SkillProgression", "[]", "rarity"},
      {"server/NewPlayer", R"({"Characters": ["nobody_01"]})", "nobody_01"},
      {"server/News", R"([{"NewsId": "a"}])", "Timestamp"},
      {"server/News", R"([{"NewsId": "a", "Timestamp": "2026-01-01T00:00:00Z", "HoursIntoTerm": 2}])",
       "both"},
      {"server/News", R"([{"NewsId": "a", "HoursIntoTerm": -2}])", "HoursIntoTerm"},
  };
  for (const auto& [key, change, place] : cases) {
    const TestServerOptions options{.TitleData = {{key, change}}};
    // The server is constructed inside the lambda, so that what its constructor throws reaches the
    // matcher. The message must name both the file's key and the place of the fault.
    EXPECT_THAT([&] { TestServer server(options); },
                testing::ThrowsMessage<std::runtime_error>(AllOf(HasSubstr(key), HasSubstr(place))));
  }
}

// The result of the parse is not checked, so pass only well-formed literals.
DateTime At(const char* text) {
  return *DateTime::Parse(text);
}

// An entry with HoursIntoTerm is dated that many hours after the term began, or at the first start
// if that is earlier. With a start on 20 December, in the term from 16 December, 36 hours give 17
// December at 12:00.
TEST(News, AreDatedIntoTheTermInWhichTheServerFirstStartedButNoLaterThanThat) {
  const NewsTable table(FromJson<std::vector<NewsEntry>>(Json::Parse(R"([
      {"NewsId": "planned", "Timestamp": "2027-02-01T09:00:00Z"},
      {"NewsId": "tours", "HoursIntoTerm": 36},
      {"NewsId": "welcome", "HoursIntoTerm": 12}])")));
  // Two terms of fifteen days; the second starts on 16 December.
  const auto season = [](int term) {
    // Terms count from 0 and split the season evenly: 30 days over 2 terms make 15 each, so term 1
    // begins on 16 December.
    return CurrentSeasonTitleData{.CurrentSeason = "2026-12-01T00:00:00Z",
                                  .EndTime = "2026-12-31T00:00:00Z",
                                  .CurrentTerm = term,
                                  .MaxTerms = 2};
  };
  using Dated = std::vector<std::pair<std::string, DateTime>>;
  const struct {
    const char* firstStart;
    int term;
    const char* now;
    Dated expected;
  } cases[] = {
      {"2026-12-20T10:00:00Z",
       1,
       "2026-12-30T08:00:00Z",
       {{"tours", At("2026-12-17T12:00:00Z")}, {"welcome", At("2026-12-16T12:00:00Z")}}},
      {"2026-12-05T10:00:00Z",
       0,
       "2026-12-30T08:00:00Z",
       {{"tours", At("2026-12-02T12:00:00Z")}, {"welcome", At("2026-12-01T12:00:00Z")}}},
      // Started early in its term: nothing is dated after the start, and the file's order holds.
      {"2026-12-16T02:00:00Z",
       1,
       "2026-12-16T02:00:00Z",
       {{"tours", At("2026-12-16T02:00:00Z")}, {"welcome", At("2026-12-16T02:00:00Z")}}},
      // News written for a day wait for it, and the others keep the dates of the first start.
      {"2026-12-20T10:00:00Z",
       1,
       "2027-03-01T00:00:00Z",
       {{"planned", At("2027-02-01T09:00:00Z")},
        {"tours", At("2026-12-17T12:00:00Z")},
        {"welcome", At("2026-12-16T12:00:00Z")}}},
  };
  for (const auto& example : cases) {
    Dated dated;
    // The season passed in has the term of the first start, even when now lies in a later one, as
    // in the second case.
    for (const TitleNewsItem& item : table.At(At(example.now), At(example.firstStart), season(example.term)))
      dated.emplace_back(item.NewsId, item.Timestamp);
    EXPECT_EQ(dated, example.expected) << example.firstStart << " " << example.now;
  }
}

TEST_F(Title, TheShippedNewsAreAsNewAsTheServerAndKeepTheirDates) {
  const auto news = [](ApiClient& player) {
    return FromJson<std::vector<TitleNewsItem>>(player.Call("GetTitleNews")["News"]);
  };
  const std::vector<TitleNewsItem> first = news(ana);
  // The clock is read after the news was fetched, so an item dated at the very moment of the start
  // still passes.
  const DateTime now = server.Now();
  ASSERT_FALSE(first.empty());
  for (const TitleNewsItem& item : first) {
    EXPECT_LE(item.Timestamp, now) << item.NewsId;
    EXPECT_GT(item.Timestamp, now - std::chrono::days(31)) << item.NewsId << " is older than the season";
  }
  // Items with equal dates count as sorted, which matters when several are capped at the first
  // start.
  EXPECT_TRUE(std::ranges::is_sorted(first, std::greater(), &TitleNewsItem::Timestamp)) << "newest first";

  // A player who joins 100 days later must see the same dates, so they follow neither the current
  // day nor the player's own first log-in.
  server.AdvanceClock(std::chrono::days(100));
  ApiClient newcomer = NewPlayer("Bea");
  const std::vector<TitleNewsItem> later = news(newcomer);
  ASSERT_EQ(later.size(), first.size());
  for (std::size_t index = 0; index < first.size(); ++index)
    EXPECT_EQ(later[index].Timestamp, first[index].Timestamp) << first[index].NewsId;
}

TEST(FirstStart, OfADatabaseFromBeforeIsItsFirstAccounts) {
  constexpr int BEFORE_IT_WAS_KEPT = 8;  // The last migration before the first start was kept.
  const TemporaryDirectory folder;
  const TestDatabase place(folder.Path() / "test.db");
  Sql sql(place.Location());
  sql.Begin(SqlTransaction::Exclusive);
  MigrateUpTo(sql, BEFORE_IT_WAS_KEPT);
  // The earliest account is neither the first inserted nor alone in its time, so the answer can
  // come neither from row order nor from expecting a single match.
  for (const auto& [id, created] : {std::pair("B", 2'000), std::pair("A", 1'000), std::pair("C", 1'000)})
    sql.Run("INSERT INTO accounts (id, created, last_login) VALUES (?, ?, 0)", {id, created});
  Migrate(sql);
  // The time noted here, 5000, is later than the oldest account's 1000 and must not replace it.
  NoteFirstStart(sql, DateTime::FromUnixSeconds(5'000));
  EXPECT_EQ(FirstStart(sql), DateTime::FromUnixSeconds(1'000));
  sql.Run("ROLLBACK");
}

TEST(Content, IsServedOnlyAtASignedAddressInsideItsFolder) {
  const TemporaryDirectory folder;
  const std::string package(300'000, 'x');
  WriteFileAtomically(folder.Path() / "packages/ui.v0", package);
  // This file really exists one level above the served folder, so a path that climbed out would
  // find something to return.
  WriteFileAtomically(folder.Path() / "secret", "secret");
  TestServer server({.Content = folder.Path() / "packages"});
  ApiClient player(server.Port());
  player.LogIn("some-device");

  const std::int64_t expiry = server.Now().UnixSeconds() + 3600;
  // The signed and the sent expiry are separate, so that a test can alter the address after
  // signing it.
  const auto get = [&](const std::string& name, const std::string& key, std::int64_t signedExpiry,
                       std::int64_t sentExpiry) {
    const std::string path = "7A70/2.0.1/linux/high/" + name;
    return player.Get(
        fmt::format("/content/{}?st={}&e={}", path, ContentToken(key, path, signedExpiry), sentExpiry));
  };
  EXPECT_TRUE(get("ui.v0", player.ContentKey, expiry, expiry).Body == package);
  EXPECT_EQ(get("ui.v0", "guess", expiry, expiry).Status, 403);
  EXPECT_EQ(get("ui.v0", player.ContentKey, expiry, expiry + 1).Status, 403);
  // The signature is right here and only the time has passed, so the answer is 410 and not the 403
  // of a bad signature.
  EXPECT_EQ(get("ui.v0", player.ContentKey, 1000, 1000).Status, 410);
  EXPECT_EQ(player.Get("/content/7A70/2.0.1/linux/high/ui.v0").Status, 403);
  // These tokens are made for the very paths asked for, so the refusal comes from the path and not
  // from the signature.
  for (const char* name : {"../secret", "..%2Fsecret", "..", "", "/etc/passwd", "missing.v0"}) {
    EXPECT_EQ(get(name, player.ContentKey, expiry, expiry).Status, 404) << name;
  }
  // A fixed result pins how the token is made. The checks above only need the test and the server
  // to agree, and would still pass if both changed together.
  EXPECT_EQ(ContentToken("abcde", "7A70/2.0.1/android/high/ui.v0", 1700000000), "Nil63jUGgTusLdEitBU2Cg");
}

}  // namespace
}  // namespace tarvo
