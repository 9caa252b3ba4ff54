/*
 * Checks how dates parse, print and stop at their limits, and when timers fire. ManualClock is
 * moved by Advance, so exact moments can be compared; SystemClock runs in real time, so its test
 * waits on a promise.
 */
#include <gmock/gmock.h>

#include <future>

#include "base/manual_clock.h"
#include "base/system_clock.h"

namespace tarvo {
namespace {

TEST(DateTime, ParsesIsoFormsIntoOneForm) {
  // An offset is taken off to reach UTC: 01:00 less 02:30 is 22:30 on the day before.
  const std::pair<const char*, const char*> cases[] = {
      {"2032-02-29", "2032-02-29T00:00:00Z"},
      {"2031-05-17 09:30", "2031-05-17T09:30:00Z"},
      {"2031-05-17T09:30:05.250Z", "2031-05-17T09:30:05.25Z"},
      {"2031-01-01T01:00:00+02:30", "2030-12-31T22:30:00Z"},
      {"0001-01-01T00:00:00", "0001-01-01T00:00:00Z"},
      {"2031-02-29", "refused"},
      {"2031-05-17T24:00:00", "refused"},
      {"2031-05-17T09:30:00Zulu", "refused"},
  };
  for (const auto& [text, expected] : cases) {
    const auto date = DateTime::Parse(text);
    EXPECT_EQ(date ? date->ToString() : "refused", expected) << text;
  }
}

TEST(DateTime, StopsAtItsLimits) {
  EXPECT_EQ(DateTime() - std::chrono::hours(1), DateTime::MinValue());
  EXPECT_EQ((DateTime::MaxValue() + TimeSpan::max()).ToString(), "9999-12-31T23:59:59.9999999Z");
  EXPECT_EQ(DateTime::FromUnixSeconds(86'401).ToString(), "1970-01-02T00:00:01Z");
}

TEST(ManualClock, RunsTimersAtTheirOwnMomentsUntilTheyAreStopped) {
  ManualClock clock;
  std::vector<double> moments;
  const auto note = [&] { moments.push_back(clock.Elapsed()); };
  // Captured by reference so that the callback can stop its own timer: it runs at 2, 4 and 6, and
  // not at 8.
  Timer repeating = clock.Every(2, [&] {
    note();
    if (clock.Elapsed() >= 6) repeating.Stop();
  });
  Timer replaced = clock.After(1, note);
  // Assigning over the first timer stops it, so 1 is not noted.
  replaced = clock.After(3, note);
  // The returned timer is dropped at once, which stops it before 5.
  static_cast<void>(clock.After(5, note));

  clock.Advance(20);
  EXPECT_THAT(moments, testing::ElementsAre(2, 3, 4, 6));
  EXPECT_FALSE(replaced.IsRunning());
}

TEST(SystemClock, WakesForATimerThatIsDueBeforeTheOneItWaitsFor) {
  std::promise<void> fired;
  SystemClock clock;
  // Set first, so the clock may already be waiting for it when the nearer timer arrives.
  const Timer distant = clock.After(1e6, [] {});
  const Timer soon = clock.After(0.001, [&] { fired.set_value(); });
  fired.get_future().get();
  EXPECT_TRUE(distant.IsRunning());
}

}  // namespace
}  // namespace tarvo
