#include "server/online/battle_registry.h"

#include <gtest/gtest.h>

#include "base/files.h"
#include "server/online/ranked_meetings.h"
#include "server/storage/database.h"
#include "support/test_database.h"

namespace tarvo {
namespace {

// A room counts against its server's capacity from the pairing on: first as a promise, then, once both
// players are seated, as one of its rooms, even before the server's next beat reports it.
TEST(BattleRegistry, ARoomCountsAgainstItsServerFromPairingUntilItsServerReportsIt) {
  const TemporaryDirectory folder;
  const TestDatabase place(folder.Path() / "test.db");
  Database database(place.Location());
  const DateTime now = DateTime::FromUnixSeconds(1'800'000'000);
  const BattleRegistry::Entry server{.Id = "b1", .Address = "127.0.0.1", .Port = 7482, .Capacity = 2};

  std::int32_t first = 0;
  database.Write([&](Sql& sql) {
    BattleRegistry::Beat(sql, server, now);
    ASSERT_TRUE(BattleRegistry::ChooseForPair(sql, now));
    first = BattleRegistry::Promise(sql, server.Id, {"ana", "bea"}, now + FromSeconds(25));
    BattleRegistry::Promise(sql, server.Id, {"cai", "dan"}, now + FromSeconds(25));
    EXPECT_FALSE(BattleRegistry::ChooseForPair(sql, now));
  });
  database.Write([&](Sql& sql) { BattleRegistry::SeatPromise(sql, first, server.Id); });
  database.Read([&](Sql& sql) {
    EXPECT_FALSE(BattleRegistry::FindPromise(sql, first, server.Id, now));
    EXPECT_FALSE(BattleRegistry::ChooseForPair(sql, now + FromSeconds(1)));
    EXPECT_FALSE(BattleRegistry::ChooseForFriends(sql, now + FromSeconds(1)));
  });
  // Its beat says what it holds; a ticket used twice changes nothing.
  database.Write([&](Sql& sql) {
    BattleRegistry::Beat(sql, {server.Id, server.Address, server.Port, /*Rooms=*/0, server.Capacity}, now);
    BattleRegistry::SeatPromise(sql, first, server.Id);
  });
  database.Read([&](Sql& sql) { EXPECT_TRUE(BattleRegistry::ChooseForPair(sql, now + FromSeconds(1))); });
}

// Two players' results are counted over the last 24 hours whichever of them won, and forgotten after.
TEST(RankedMeetings, CountTheSameTwoOverADayWhicheverWon) {
  const TemporaryDirectory folder;
  const TestDatabase place(folder.Path() / "test.db");
  Database database(place.Location());
  const DateTime evening = DateTime::FromUnixSeconds(1'800'000'000);
  const auto hours = [](double count) { return FromSeconds(count * 60 * 60); };

  database.Write([&](Sql& sql) {
    EXPECT_EQ(RankedMeetings::Note(sql, "bea", "ana", evening), 0);
    EXPECT_EQ(RankedMeetings::Note(sql, "ana", "bea", evening + hours(1)), 1);
    EXPECT_EQ(RankedMeetings::Note(sql, "ana", "cai", evening + hours(2)), 0) << "another pair";
    EXPECT_EQ(RankedMeetings::Note(sql, "ana", "cai", evening + hours(2)), 1)
        << "two rooms that end together";
    EXPECT_EQ(RankedMeetings::Note(sql, "cai", "ana", evening + hours(2)), 2);
    EXPECT_EQ(RankedMeetings::Note(sql, "bea", "ana", evening + hours(24.5)), 1) << "the first is a day old";
  });
  database.Write([&](Sql& sql) {
    RankedMeetings::Forget(sql, evening + hours(1.5));
    EXPECT_EQ(RankedMeetings::Note(sql, "ana", "bea", evening + hours(25)), 1);
  });
}

}  // namespace
}  // namespace tarvo
