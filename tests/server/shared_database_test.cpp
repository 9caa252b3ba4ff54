#include <fmt/core.h>

#include <thread>

#include "server_test.h"

namespace tarvo {
namespace {

const TestServerOptions RICH = {.TitleData = {{"server/NewPlayer", R"({"Currencies": {"GM": 100000}})"}}};

TEST(SharedDatabase, TwoProcessesShareSessionsAndApplyEachChangeOnceWhicheverTakesIt) {
  constexpr int SLOTS = 3;
  constexpr int REPLACEMENTS_EACH = 8;
  constexpr int PRICE = 10;
  TestServer first(RICH);
  TestServerOptions besideFirst = RICH;
  besideFirst.Beside = &first;
  TestServer second(besideFirst);
  ApiClient here(first.Port());
  here.LogIn("a-device");
  ApiClient there(second.Port());
  there.Id = here.Id;
  there.Ticket = here.Ticket;
  const int startingGems = there.Balance("GM");
  const Json tours = there.Run("getActiveTours")["TourInfoList"];

  // Each replacement goes to both processes at once, under one id.
  std::vector<std::jthread> slots;
  for (int slot = 0; slot < SLOTS; ++slot) {
    slots.emplace_back([&, slot, tourId = tours.At(slot)["Tour"]["Id"]]() mutable {
      for (int count = 0; count < REPLACEMENTS_EACH; ++count) {
        const std::string requestId = fmt::format("replace-{}-{}", slot, count);
        const Json parameter = Json::Object({{"OldTourID", tourId}, {"RefreshType", "Replace"}});
        std::array<Json, 2> answers;
        {
          const std::array<int, 2> ports = {first.Port(), second.Port()};
          std::vector<std::jthread> senders;
          for (const int side : {0, 1}) {
            senders.emplace_back([&, side] {
              ApiClient client(ports[side]);
              client.Ticket = here.Ticket;
              try {
                answers[side] = client.Run("replaceActiveTour", parameter, requestId);
              } catch (const std::exception& error) {
                ADD_FAILURE() << requestId << " failed on one process: " << error.what();
              }
            });
          }
        }
        EXPECT_EQ(answers[0], answers[1]);
        tourId = answers[0]["Tour"]["Id"];
      }
    });
  }
  slots.clear();

  EXPECT_EQ(here.Balance("GM"), startingGems - PRICE * (SLOTS * REPLACEMENTS_EACH - 1));  // One was free.
  EXPECT_EQ(first.Log(), "");
  EXPECT_EQ(second.Log(), "");
}

}  // namespace
}  // namespace tarvo
