#include "server/http/answer_pace.h"

#include <gtest/gtest.h>

#include "server/http/connection_limits.h"

namespace tarvo {
namespace {

using namespace std::chrono_literals;
using Clock = AnswerPace::Clock;

constexpr int LEAST_RATE = ConnectionLimits{}.LeastAnswerBytesPerSecond;
constexpr std::chrono::seconds GRACE{ConnectionLimits{}.AnswerGraceSeconds};
constexpr std::uint64_t PACKAGE_BYTES = 2'000'000;
constexpr std::uint64_t PIECE_BYTES = 4'096;

/// A reader who takes the answer a piece at a time at `bytesPerSecond`, after the first `buffered` bytes,
/// which the buffers between the two ends take at once. False when a piece comes after the deadline that the
/// pace set before it.
bool TakesWhole(std::uint64_t bytes, double bytesPerSecond, std::uint64_t buffered = 0) {
  const Clock::time_point start{};
  const AnswerPace pace(LEAST_RATE, GRACE, start);
  for (std::uint64_t taken = buffered; taken < bytes; taken += PIECE_BYTES) {
    const double seconds = bytesPerSecond > 0 ? (taken - buffered + PIECE_BYTES) / bytesPerSecond : 1e9;
    const Clock::time_point arrival =
        start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    if (arrival > pace.Deadline(taken)) return false;
  }
  return true;
}

TEST(AnswerPace, ASteadyReaderIsServedWholeAndOneThatStopsOrCrawlsIsNot) {
  struct Case {
    const char* name;
    std::uint64_t bytes;
    double bytesPerSecond;
    std::uint64_t buffered;
    bool whole;
  };
  const Case cases[] = {
      {"a phone on a slow mobile link, a package", PACKAGE_BYTES, 50'000, 0, true},
      {"a reader at the least rate", PACKAGE_BYTES, LEAST_RATE, 0, true},
      {"a small answer in the grace, however slowly", 16'000, 2'000, 0, true},
      {"a reader at half the least rate", PACKAGE_BYTES, LEAST_RATE / 2.0, 0, false},
      {"a reader who stops once the buffers are full", PACKAGE_BYTES, 0, 200'000, false},
  };
  for (const auto& [name, bytes, bytesPerSecond, buffered, whole] : cases) {
    EXPECT_EQ(TakesWhole(bytes, bytesPerSecond, buffered), whole) << name;
  }
}

TEST(AnswerPace, AReaderWhoStopsHasTheGraceAndTheTimeThatWhatItTookEarned) {
  const Clock::time_point start{};
  const AnswerPace pace(4'000, 10s, start);
  EXPECT_EQ(pace.Deadline(0), start + 10s);
  EXPECT_EQ(pace.Deadline(20'000), start + 15s);
  EXPECT_EQ(AnswerPace(0, 10s, start).Deadline(20'000), Clock::time_point::max()) << "no least rate";
}

}  // namespace
}  // namespace tarvo
