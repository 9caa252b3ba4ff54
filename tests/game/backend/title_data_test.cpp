/*
 * Checks how the game obtains, stores and refreshes the tables that the server hands out. A login
 * compares the copy stored on the device with the server's, fetches what differs and builds the
 * tables from the result. The tests tamper with that stored copy or with the server's files
 * between logins, then look at which texts were replaced. The last ones cover a load that breaks
 * off, a refresh of single keys, and events chosen by the server's time.
 */
#include "engine/os/stored_settings.h"
#include "game/backend/game_data.h"
#include "game/backend/title/arenas.h"
#include "game/backend/title/title_event_manager.h"
#include "game/shell/client_constants.h"
#include "game/shell/network/time_manager.h"
#include "support/backend_test.h"

namespace tarvo {
namespace {

using tarvocore::GameEventType;
using Texts = std::map<std::string, std::string>;

// arena_99 has no Released entry, so it counts as not valid below, although it is in the list.
constexpr const char* ARENAS = R"([
  {"ID": "arena_01", "Released": true}, {"ID": "arena_02", "Released": true},
  {"ID": "arena_03", "Released": true}, {"ID": "arena_04", "Released": true}, {"ID": "arena_99"}])";

class TitleData : public BackendTest {
 protected:
  TitleData() : BackendTest({}, {.TitleData = {{"ArenaData", ARENAS}}, .Content = {}}) {}

  // The cache is a map from key to JSON text, itself stored as JSON. Only the texts are changed;
  // the stored hash code stays as it was.
  static void ChangeCache(const std::function<void(Texts&)>& change) {
    auto cache = FromJson<Texts>(Json::Parse(StoredSettings::GetString(PlayFabManager::TITLE_DATA_CACHE)));
    change(cache);
    StoredSettings::SetString(PlayFabManager::TITLE_DATA_CACHE, ToJson(cache).Dump());
  }

  // The file is written before the start, so the server that answers next already has the new
  // text.
  void ChangeOnServer(const std::string& key, std::string_view json) {
    WriteFileAtomically(server.TitleDataDirectory() / (key + ".json"), json);
    server.Start();
  }

  static std::vector<int> BannedBuilds() {
    return Session().GetTitleData<std::vector<int>>("BannedCL").value();
  }
};

TEST_F(TitleData, BuildsTheTablesOfTheGame) {
  // Before the login there are no tables, and reading them must yield nothing instead of failing.
  EXPECT_FALSE(Session().GetTitleData<Json>("ArenaData"));
  EXPECT_EQ(Session().DefaultArena(), "");
  EXPECT_TRUE(Arenas::All().empty());
  LogIn();

  EXPECT_TRUE(GameData::CharacterDB().GetCharacter("vekt_01"));
  EXPECT_GT(ClientConstants::MIN_ABILITY_POWER_GEM_MULTIPLIER(), 1);
  EXPECT_GT(ClientConstants::MAX_ABILITY_POWER_GEM_MULTIPLIER(),
            ClientConstants::MIN_ABILITY_POWER_GEM_MULTIPLIER());
  EXPECT_EQ(GameData::TouchInput().ActiveGemDropDeltaX,
            GameData::TouchInput().ScreenSpecificData.back().ActiveGemDropDeltaX);
  EXPECT_EQ(Session().GetTitleRawData("Unheard"), "");

  EXPECT_EQ(Session().DefaultArena(), "arena_01");
  EXPECT_TRUE(Session().IsArenaValid("arena_02"));
  EXPECT_FALSE(Session().IsArenaValid("arena_99"));
  EXPECT_FALSE(Session().IsArenaValid("ARENA_02"));
  // arena_04 is out of reach for the second rank, so the nearest one that is open to it is
  // returned.
  EXPECT_EQ(Arenas::GetClosestValidArena("arena_04", GameData::Ranks().GetByIndex(1)), "arena_02");

  // The pointer is kept across a second login, which builds the tables anew, and must still lead
  // to the next rank.
  const auto* firstRank = GameData::Ranks().GetByIndex(0);
  LogIn();
  EXPECT_EQ(firstRank->Next()->Id, GameData::Ranks().GetByIndex(1)->Id) << "replaced tables stay readable";
}

TEST_F(TitleData, ASecondLogInTransfersOnlyWhatChanged) {
  LogIn();
  // Blanks mark each stored text: one that came from the server again would lose them.
  ChangeCache([](Texts& cache) {
    for (auto& [key, text] : cache)
      text += "  ";
    // Added after the loop, so this text carries no blanks. The erased key makes the game fetch
    // that one again.
    cache["Retired"] = "7";
    cache.erase("CurrencyRates");
  });
  ChangeOnServer("BannedCL", "[41]");
  RestartGame();
  LogIn();

  EXPECT_EQ(BannedBuilds(), std::vector{41});
  // A key that only the cache knows is kept and can still be read.
  EXPECT_EQ(Session().GetTitleData<int>("Retired"), 7);
  ChangeCache([](Texts& cache) {
    // Drops every text that still has its blanks, as these were not transferred. What is left is
    // the key changed on the server, the one missing from the cache, and the one added by hand.
    std::erase_if(cache, [](const auto& entry) { return entry.second.ends_with("  "); });
    EXPECT_THAT(cache, testing::ElementsAre(testing::Key("BannedCL"), testing::Key("CurrencyRates"),
                                            testing::Key("Retired")));
  });
}

TEST_F(TitleData, ADamagedCacheHeals) {
  // Three kinds of damage: a cache that cannot be parsed, a hash code of the wrong form, and a
  // sound cache with one broken text.
  const std::function<void()> damages[] = {
      [] { StoredSettings::SetString(PlayFabManager::TITLE_DATA_CACHE, "{not json"); },
      [] { StoredSettings::SetString(PlayFabManager::TITLE_DATA_HASH_CODE, "[1]"); },
      [] { ChangeCache([](Texts& cache) { cache["SkillList"] = "[{"; }); },
  };
  LogIn();
  const std::string sound = StoredSettings::GetString(PlayFabManager::TITLE_DATA_CACHE);
  for (const auto& damage : damages) {
    damage();
    RestartGame();
    LogIn();
    EXPECT_TRUE(GameData::CharacterDB().GetAbility("vekt_01_sp_01"));
    // The tables must work at the first login after the damage, and the stored cache must be whole
    // again by the second.
    LogIn();
    EXPECT_EQ(Json::Parse(StoredSettings::GetString(PlayFabManager::TITLE_DATA_CACHE)), Json::Parse(sound));
  }
}

TEST_F(TitleData, AFailedLoadIsAnnouncedAndCanBeTriedAgain) {
  int endedLoads = 0;
  Session().onTitleDataChanged.Subscribe([&] { ++endedLoads; });
  // The server dies in the callback of the login, so the login has succeeded but the title data
  // cannot arrive.
  Session().LoginWithDeviceId([this](LoginReturn) { server.Kill(); });
  WaitUntil([&] { return endedLoads > 0; });
  EXPECT_TRUE(Session().HasTitleDataFailed());
  EXPECT_FALSE(Session().IsTitleDataLoaded());

  server.Start();
  Session().GetTitleData();
  // A new attempt clears the failure at once, before its outcome is known.
  EXPECT_FALSE(Session().HasTitleDataFailed());
  WaitUntil([] { return Session().IsTitleDataLoaded(); });
  // Failed and successful loads are both announced, one of each here.
  EXPECT_EQ(endedLoads, 2);
}

TEST_F(TitleData, SingleKeysAreRefreshedInMemoryOnly) {
  LogIn();
  const std::string cache = StoredSettings::GetString(PlayFabManager::TITLE_DATA_CACHE);
  ChangeOnServer("BannedCL", "[42]");
  // The answer must come even though the server has nothing under one of the two keys.
  Await<std::monostate>([](auto done) { Session().UpdateTitleData({"BannedCL", "Unheard"}, done, {}); });
  EXPECT_EQ(BannedBuilds(), std::vector{42});
  EXPECT_EQ(StoredSettings::GetString(PlayFabManager::TITLE_DATA_CACHE), cache);
}

TEST_F(TitleData, EventsRunByTheServersClock) {
  // Far ahead of the device's clock. Until the offset is worked out, the game goes by its own time
  // and finds no event running.
  server.AdvanceClock(std::chrono::days(400));
  LogIn();
  EXPECT_TRUE(TitleEventManager::GetEvents(GameEventType::WORLDTOUR, true).empty());

  TimeManager::instance()->CalculateClientTimeOffset();
  WaitForBackend();
  const auto running = TitleEventManager::GetEvents(GameEventType::WORLDTOUR, true);
  // Must stop the test if there is none, because running[0] is used below.
  ASSERT_EQ(running.size(), 1u);
  EXPECT_GT(TitleEventManager::GetEvents(GameEventType::WORLDTOUR, false).size(), 1u);
  EXPECT_TRUE(TitleEventManager::WorldTourEvents().contains(running[0]->Data));
  EXPECT_EQ(TitleEventManager::GetEvent(GameEventType::WORLDTOUR, running[0]->Id, true), running[0]);
  // An event is found by type and id together; the right id under another type gives nothing.
  EXPECT_FALSE(TitleEventManager::GetEvent(GameEventType::PROMO, running[0]->Id, false));
}

}  // namespace
}  // namespace tarvo
