#include "server_test.h"
#include "support/title_data.h"

namespace tarvo {
namespace {

using namespace tarvocore;
using testing::AllOf;
using testing::HasSubstr;
using Title = ServerTest;

TEST_F(Title, OnlyChangedKeysTravelAgain) {
  const Json all = ana.Run("getUpdatedTitleData");
  EXPECT_EQ(Json::Parse(all["ArenaData"].At(0).AsString()), ReadTitleData("ArenaData"));
  EXPECT_FALSE(all.Contains("Chests"));
  Json hashes = Json::Object();
  for (const auto& [key, entry] : all.AsObject())
    hashes.Set(key, entry.At(1));

  WriteFileAtomically(server.TitleDataDirectory() / "BannedCL.json", "[7]");
  server.Start();
  const Json changed = ana.Run("getUpdatedTitleData", hashes);
  EXPECT_EQ(changed.Size(), 1u);
  EXPECT_EQ(changed["BannedCL"].At(0), "[7]");
}

TEST_F(Title, PagesNewsAndCatalogueAreServed) {
  EXPECT_EQ(ana.Get("/index.html?+=0.25").Body, "ok");
  EXPECT_EQ(ana.Get("/backup/index.html").Body, "ok");
  EXPECT_EQ(ana.Get("/ip").Body, "127.0.0.1");
  for (const char* page : {"/", "/terms", "/privacy", "/help"})
    EXPECT_THAT(ana.Get(page).Body, HasSubstr("<h1>"));
  EXPECT_TRUE(DateTime::Parse(ApiClient(server.Port()).Call("GetTime")["Time"].AsString()));

  const auto news = FromJson<std::vector<TitleNewsItem>>(ana.Call("GetTitleNews")["News"]);
  ASSERT_FALSE(news.empty());
  for (const char* language : {"en", "es"}) {
    const auto texts = ReadTexts(language);
    for (const TitleNewsItem& item : news)
      EXPECT_TRUE(texts.contains(item.Title) && texts.contains(item.Body)) << item.NewsId;
  }
  const Json order =
      ana.Call("StartPurchase", R"({"Items": [{"ItemId": "small_gem_pack", "Quantity": 2}]})"_json);
  EXPECT_EQ(order["Contents"].At(0), ana.Call("GetCatalogItems")["Catalog"].At(0));
  EXPECT_EQ(order["PaymentOptions"].At(0)["Price"], 198);
}

TEST(TitleFiles, AFaultStopsTheStartAndIsNamed) {
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"WorldTourGlobalData", R"({"RefreshHour": "six"})", "RefreshHour"},
      {"CurrentSeasonData", R"({"MaxTerms": 0})", "MaxTerms"},
      {"GameplayConstants", R"({"DiamondSpawnRate": 0})", "DiamondSpawnRate"},
      {"server/Shop", R"({"ColorPrice": {"Price": -5, "Currency": "GM"}})", "ColorPrice"},
      {"SeasonData", R"([{"Id": "a", "GachaId": [["no_chest"]]}])", "no_chest"},
      {"SkillProgression", "[]", "rarity"},
      {"server/NewPlayer", R"({"Characters": ["nobody_01"]})", "nobody_01"},
      {"server/News", R"([{"NewsId": "a"}])", "Timestamp"},
  };
  for (const auto& [key, change, place] : cases) {
    const TestServerOptions options{.TitleData = {{key, change}}};
    EXPECT_THAT([&] { TestServer server(options); },
                testing::ThrowsMessage<std::runtime_error>(AllOf(HasSubstr(key), HasSubstr(place))));
  }
}

TEST(Content, IsServedOnlyAtASignedAddressInsideItsFolder) {
  const TemporaryDirectory folder;
  const std::string package(300'000, 'x');
  WriteFileAtomically(folder.Path() / "packages/ui.v0", package);
  WriteFileAtomically(folder.Path() / "secret", "secret");
  TestServer server({.Content = folder.Path() / "packages"});
  ApiClient player(server.Port());
  player.LogIn("some-device");

  const std::int64_t expiry = server.Now().UnixSeconds() + 3600;
  const auto get = [&](const std::string& name, const std::string& key, std::int64_t signedExpiry,
                       std::int64_t sentExpiry) {
    const std::string path = "7A70/2.0.1/linux/high/" + name;
    return player.Get(
        fmt::format("/content/{}?st={}&e={}", path, ContentToken(key, path, signedExpiry), sentExpiry));
  };
  EXPECT_TRUE(get("ui.v0", player.ContentKey, expiry, expiry).Body == package);
  EXPECT_EQ(get("ui.v0", "guess", expiry, expiry).Status, 403);
  EXPECT_EQ(get("ui.v0", player.ContentKey, expiry, expiry + 1).Status, 403);
  EXPECT_EQ(get("ui.v0", player.ContentKey, 1000, 1000).Status, 410);
  EXPECT_EQ(player.Get("/content/7A70/2.0.1/linux/high/ui.v0").Status, 403);
  for (const char* name : {"../secret", "..%2Fsecret", "..", "", "/etc/passwd", "missing.v0"}) {
    EXPECT_EQ(get(name, player.ContentKey, expiry, expiry).Status, 404) << name;
  }
  EXPECT_EQ(ContentToken("abcde", "7A70/2.0.1/android/high/ui.v0", 1700000000), "Nil63jUGgTusLdEitBU2Cg");
}

}  // namespace
}  // namespace tarvo
