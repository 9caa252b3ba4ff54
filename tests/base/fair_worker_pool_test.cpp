#include "base/fair_worker_pool.h"

#include <gmock/gmock.h>

#include <atomic>
#include <future>

namespace tarvo {
namespace {

/// A pool of one thread, held by a job until `Release`, so that the jobs posted meanwhile all wait.
class HeldPool {
 public:
  explicit HeldPool(std::size_t maxQueued) : pool("a test thread", 1, maxQueued) {
    std::promise<void> started;
    EXPECT_TRUE(pool.TryPost("holder", [&started, released = released.get_future().share()] {
      started.set_value();
      released.wait();
    }));
    started.get_future().wait();
  }
  ~HeldPool() {
    if (!isReleased) released.set_value();
  }

  bool Post(const std::string& client, std::string name,
            FairWorkerPool::Priority priority = FairWorkerPool::Priority::Normal) {
    return pool.TryPost(
        client, [this, name] { served.push_back(name); }, [this, name] { dropped.push_back(name); },
        priority);
  }

  void Defer(const std::string& client) { pool.Defer(client); }

  /// The jobs that made room for others, in the order they were dropped. Only the posting thread writes it.
  const std::vector<std::string>& Dropped() const { return dropped; }

  /// The jobs in the order they ran, once all have.
  std::vector<std::string> Release() {
    released.set_value();
    isReleased = true;
    pool.Stop();
    return served;
  }

 private:
  std::promise<void> released;
  bool isReleased = false;
  std::vector<std::string> served;  // Only its one thread writes it, before Stop returns.
  std::vector<std::string> dropped;
  FairWorkerPool pool;
};

TEST(FairWorkerPool, LetsClientsTakeTurnsEachInTheOrderOfItsJobs) {
  HeldPool pool(16);
  for (const auto& [client, name] : {std::pair{"flood", "flood 1"},
                                     {"flood", "flood 2"},
                                     {"flood", "flood 3"},
                                     {"player", "player 1"},
                                     {"flood", "flood 4"},
                                     {"newcomer", "newcomer 1"},
                                     {"player", "player 2"}}) {
    ASSERT_TRUE(pool.Post(client, name));
  }
  EXPECT_THAT(pool.Release(), testing::ElementsAre("flood 1", "player 1", "newcomer 1", "flood 2", "player 2",
                                                   "flood 3", "flood 4"));
}

TEST(FairWorkerPool, RefusesJobsBeyondItsQueue) {
  HeldPool pool(2);
  EXPECT_TRUE(pool.Post("a", "1"));
  EXPECT_TRUE(pool.Post("b", "2"));
  EXPECT_FALSE(pool.Post("c", "3"));
  EXPECT_THAT(pool.Release(), testing::ElementsAre("1", "2"));
  EXPECT_THAT(pool.Dropped(), testing::IsEmpty());
}

// A full queue of one client's jobs would otherwise refuse everybody else until it drained.
TEST(FairWorkerPool, WhenFullDropsTheNewestJobOfTheClientWithTheMostWaitingForOneWithFewer) {
  HeldPool pool(3);
  for (const char* name : {"flood 1", "flood 2", "flood 3"}) {
    ASSERT_TRUE(pool.Post("flood", name));
  }
  EXPECT_TRUE(pool.Post("player", "player 1"));
  EXPECT_TRUE(pool.Post("newcomer", "newcomer 1"));
  EXPECT_FALSE(pool.Post("late", "late 1")) << "each waits with one";
  EXPECT_FALSE(pool.Post("player", "player 2")) << "it would have more than the others";
  EXPECT_THAT(pool.Dropped(), testing::ElementsAre("flood 3", "flood 2"));
  EXPECT_THAT(pool.Release(), testing::ElementsAre("flood 1", "player 1", "newcomer 1"));
}

// Deferred jobs wait behind every other, however early they came, and are the first to make room.
TEST(FairWorkerPool, ServesDeferredJobsWhenNoOtherWaitsAndDropsThemFirst) {
  constexpr auto DEFERRED = FairWorkerPool::Priority::Deferred;
  HeldPool pool(3);
  for (const auto& [client, name] :
       {std::pair{"guesser a", "a 1"}, {"guesser a", "a 2"}, {"guesser b", "b 1"}}) {
    ASSERT_TRUE(pool.Post(client, name, DEFERRED));
  }
  EXPECT_TRUE(pool.Post("owner", "owner 1"));
  EXPECT_TRUE(pool.Post("player", "player 1"));
  EXPECT_FALSE(pool.Post("guesser c", "c 1", DEFERRED)) << "each deferred client waits with one";
  EXPECT_FALSE(pool.Post("guesser b", "b 2", DEFERRED))
      << "and a normal job never makes room for a deferred one";
  EXPECT_THAT(pool.Dropped(), testing::ElementsAre("a 2", "a 1"));
  EXPECT_THAT(pool.Release(), testing::ElementsAre("owner 1", "player 1", "b 1"));
}

// A trusted client's job goes ahead of every other that waits, and a full queue of others makes room for it.
TEST(FairWorkerPool, ServesFirstJobsAheadOfAllAndMakesRoomForThemFromTheOthers) {
  constexpr auto FIRST = FairWorkerPool::Priority::First;
  constexpr auto DEFERRED = FairWorkerPool::Priority::Deferred;
  HeldPool pool(4);
  for (const auto& [client, name, priority] : {std::tuple{"guesser", "guess 1", DEFERRED},
                                               {"player", "player 1", FairWorkerPool::Priority::Normal},
                                               {"player", "player 2", FairWorkerPool::Priority::Normal},
                                               {"owner", "owner 1", FIRST}}) {
    ASSERT_TRUE(pool.Post(client, name, priority));
  }
  EXPECT_TRUE(pool.Post("other owner", "other owner 1", FIRST)) << "in place of the deferred guess";
  EXPECT_TRUE(pool.Post("owner", "owner 2", FIRST)) << "in place of a normal job";
  EXPECT_TRUE(pool.Post("owner", "owner 3", FIRST)) << "in place of the last normal job";
  EXPECT_FALSE(pool.Post("owner", "owner 4", FIRST)) << "among the first it would have more than the others";
  EXPECT_FALSE(pool.Post("player", "player 3")) << "a normal job makes no room among the first";
  EXPECT_THAT(pool.Dropped(), testing::ElementsAre("guess 1", "player 2", "player 1"));
  EXPECT_THAT(pool.Release(), testing::ElementsAre("owner 1", "other owner 1", "owner 2", "owner 3"));
}

TEST(FairWorkerPool, DefersTheWaitingJobsOfAClientOnRequest) {
  HeldPool pool(16);
  for (const auto& [client, name] :
       {std::pair{"guesser", "guess 1"}, {"guesser", "guess 2"}, {"owner", "owner 1"}}) {
    ASSERT_TRUE(pool.Post(client, name));
  }
  ASSERT_TRUE(pool.Post("guesser", "guess 3", FairWorkerPool::Priority::Deferred));
  pool.Defer("guesser");
  EXPECT_THAT(pool.Release(), testing::ElementsAre("owner 1", "guess 3", "guess 1", "guess 2"));
}

// Deferred jobs that held every thread would leave a normal job to wait for one of them to end.
TEST(FairWorkerPool, KeepsThreadsFreeOfDeferredJobsForNormalOnes) {
  constexpr auto DEFERRED = FairWorkerPool::Priority::Deferred;
  FairWorkerPool pool("a test thread", 2, 16, 1);
  std::promise<void> started;
  std::promise<void> released;
  ASSERT_TRUE(pool.TryPost(
      "guesser a",
      [&started, held = released.get_future().share()] {
        started.set_value();
        held.wait();
      },
      {}, DEFERRED));
  started.get_future().wait();
  std::atomic<bool> secondGuessRan = false;
  ASSERT_TRUE(pool.TryPost(
      "guesser b", [&] { secondGuessRan = true; }, {}, DEFERRED));
  std::promise<void> ownerServed;
  ASSERT_TRUE(pool.TryPost("owner", [&] { ownerServed.set_value(); }));
  ownerServed.get_future().wait();
  EXPECT_FALSE(secondGuessRan) << "while the first held its one thread";
  released.set_value();
  pool.Stop();
  EXPECT_TRUE(secondGuessRan) << "a stop finishes the deferred jobs too";
}

}  // namespace
}  // namespace tarvo
