/*
 * Turns the bytes that a peer has taken into the time by which it must take more.
 */
#include "server/http/answer_pace.h"

namespace tarvo {

AnswerPace::Clock::time_point AnswerPace::Deadline(std::uint64_t taken) const {
  if (leastBytesPerSecond <= 0) return Clock::time_point::max();
  // At 4096 bytes a second, 40960 bytes taken earn 10 seconds.
  const auto earned = std::chrono::duration_cast<Clock::duration>(
      std::chrono::duration<double>(static_cast<double>(taken) / leastBytesPerSecond));
  return start + grace + earned;
}

}  // namespace tarvo
