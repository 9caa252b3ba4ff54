/*
 * Exercises a pool that lends copies of a template node: Spawn places a copy under a parent,
 * Despawn takes it back at once or after a delay, and ActiveObjects holds what is out on loan. The
 * fixture prepares a single Spark, so a second loan makes the pool grow.
 */
#include "game/battle/effects/pool_manager.h"

#include "support/engine_test.h"

namespace tarvo {
namespace {

class PoolManagerTest : public EngineTest {
 protected:
  PoolManagerTest() { pool.Init({{spark, 1}}); }

  Node& spark = Node::Create("Spark");
  Node& stage = Node::Create("Stage");
  PoolManager& pool = Node::Create("Pool").Add<PoolManager>();
};

TEST_F(PoolManagerTest, GrowsAndHandsOutTheLatestToComeBack) {
  Node& first = pool.Spawn(spark, &stage);
  Node& second = pool.Spawn(spark, &stage);
  pool.Despawn(&second);
  pool.Despawn(&first);
  // The second return of the same node must not count. The pool then holds second and first, hands
  // out first and then second, and has to make a third.
  pool.Despawn(&second);
  EXPECT_EQ(stage.ChildCount(), 0);

  EXPECT_EQ(&pool.Spawn(spark, &stage), &first);
  EXPECT_EQ(&pool.Spawn(spark, &stage), &second);
  EXPECT_TRUE(second.IsActiveInHierarchy());
  pool.Spawn(spark, &stage);
  EXPECT_EQ(stage.ChildCount(), 3);
}

TEST_F(PoolManagerTest, ALateReturnLeavesTheNextBorrowerAlone) {
  Node& instance = pool.Spawn(spark, &stage);
  pool.Despawn(&instance, 1);
  pool.Despawn(&instance);
  // This loan gets the same node again, while the one-second return from the first loan is still
  // pending. At two seconds the node must still be out; at four its own three-second return has
  // ended the loan.
  pool.Despawn(&pool.Spawn(spark, &stage), 3);
  RunSeconds(2);
  EXPECT_TRUE(instance.IsActiveInHierarchy());
  RunSeconds(2);
  EXPECT_TRUE(pool.ActiveObjects().empty());
}

TEST_F(PoolManagerTest, ForgetsInstancesThatDiedOnLoanAndDestroysStrangers) {
  pool.Spawn(spark, &stage);
  const Handle<Node> stranger = Node::Create("Stranger");
  pool.Despawn(stranger);
  // Destroying the parent takes the lent copy with it, so the pool must drop that entry and count
  // only the next loan.
  stage.Destroy();
  RunFrames();
  EXPECT_FALSE(stranger);
  EXPECT_TRUE(pool.Spawn(spark, nullptr).IsActiveInHierarchy());
  EXPECT_EQ(pool.ActiveObjects().size(), 1u);
}

TEST_F(PoolManagerTest, TakesWhatWaitsInItAlongWhenItGoes) {
  const Handle<Node> lent = pool.Spawn(spark, &stage);
  const Handle<Node> pooled = pool.Spawn(spark, &stage);
  pool.Despawn(pooled);
  const Handle<Node> storage = pooled->Parent();
  pool.GetNode().Destroy();
  RunFrames();
  EXPECT_FALSE(pooled || storage);
  EXPECT_TRUE(lent);
}

}  // namespace
}  // namespace tarvo
