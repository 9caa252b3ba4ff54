/*
 * Exercises a ring buffer, a weighted random pick, the global time scale and helpers for nodes and
 * rects, with inputs small enough to work out by hand.
 */
#include "engine/ui/rect_transform.h"
#include "game/shell/utils/circular_array.h"
#include "game/shell/utils/proportion_value.h"
#include "game/shell/utils/time_scaler.h"
#include "game/shell/utils/transform_extensions.h"
#include "support/engine_test.h"

namespace tarvo {
namespace {

using ShellUtilities = EngineTest;

std::string Held(const CircularArray<char>& ring) {
  const auto items = ring.Items();
  return {items.begin(), items.end()};
}

TEST_F(ShellUtilities, ARingRefusesOrOverwritesWhenFull) {
  CircularArray<char> ring(3, false);
  EXPECT_THROW(ring.PopFirst(), std::logic_error);
  for (const char item : {'a', 'b', 'c'}) {
    ring.Push(item);
  }
  EXPECT_EQ(ring.PopFirst(), 'a');
  ring.Push('d');
  // Popping 'a' made room for 'd', so 'e' is one item over the capacity of 3, and refusing it
  // leaves the contents as they were.
  EXPECT_THROW(ring.Push('e'), std::logic_error);
  EXPECT_EQ(Held(ring), "bcd");

  ring.AllowOverwrite = true;
  for (const char item : std::string("efghijk")) {
    ring.Push(item);
  }
  EXPECT_EQ(ring.PopLast(), 'k');
  EXPECT_EQ(Held(ring), "ij");
}

TEST_F(ShellUtilities, AWeightedPickFollowsItsShares) {
  const std::vector<ProportionValue<int>> shares{{0.25, 1}, {0.75, 0}};
  int hits = 0;
  for (int i = 0; i < 4000; ++i) {
    hits += ChooseByRandom(shares);
  }
  // A share of 0.25 over 4000 picks gives 1000 hits with a standard deviation of about 27, so 100
  // leaves more than three deviations of room.
  EXPECT_NEAR(hits, 1000, 100);
  EXPECT_THROW(ChooseByRandom<int>({{0, 1}}), std::logic_error);
}

TEST_F(ShellUtilities, TheTimeScaleIsBoundedAndAnnouncedOnChange) {
  std::vector<float> announced;
  TimeScaler::OnTimeScaleChanged().Subscribe([&](float scale) { announced.push_back(scale); });
  TimeScaler::SetTimeScale(150);
  // 150 was cut to 100, so this call changes nothing and announces nothing.
  TimeScaler::SetTimeScale(100);
  TimeScaler::Reset();
  EXPECT_EQ(announced, (std::vector{100.0f, 1.0f}));
}

TEST_F(ShellUtilities, JointsAreMirroredAndPivotsMoveInPlace) {
  Node& body =
      Spawn(R"({"children": [{"name": "arm", "children": [{"name": "r_Hand"}, {"name": "L_Hand"}]}]})");
  TransformExtensions::JointCache cache;
  EXPECT_EQ(TransformExtensions::GetCharacterJoint(body, "L_Hand", true, &cache), body.Find("arm/r_Hand"));
  // Both lookups share one cache, so the mirrored answer must not come back for the plain one.
  EXPECT_EQ(TransformExtensions::GetCharacterJoint(body, "L_Hand", false, &cache), body.Find("arm/L_Hand"));

  RectTransform& rect = RectOf(Spawn(R"({"rect": {"size": [100, 40]}})"));
  RectTransformExtensions::MovePivot(rect, Vec2(0));
  EXPECT_EQ(rect.AnchoredPosition(), Vec2(-50, -20));
}

}  // namespace
}  // namespace tarvo
