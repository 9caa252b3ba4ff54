/*
 * Steps the waiting text's dots through fixed frames and compares the text after each, along with
 * the reported change.
 */
#include <gtest/gtest.h>

#include "game/social/challenge/match_request_screen.h"

namespace tarvo {
namespace {

// A quarter is exact in binary, so the summed time has no rounding error that could shift a phase
// by a frame.
constexpr float FRAME = 0.25f;

/// The text after each frame of a quarter of a second.
struct Case {
  const char* name;
  std::string text;
  std::vector<std::string> frames;
};

TEST(WaitingDots, GrowToThreeThenRestWithNoneForAsLong) {
  // The first frame adds a dot at once. A phase then lasts four frames, as three, 0.75 seconds, do
  // not exceed the interval and four do.
  const Case cases[] = {
      {"each phase lasts until more than the interval has passed, the empty one too",
       "Waiting",
       {"Waiting.", "Waiting.", "Waiting.", "Waiting.", "Waiting..", "Waiting..", "Waiting..", "Waiting..",
        "Waiting...", "Waiting...", "Waiting...", "Waiting...", "Waiting", "Waiting", "Waiting", "Waiting",
        "Waiting."}},
      {"dots of the text's own go at the first new start",
       "Wait..",
       {"Wait...", "Wait...", "Wait...", "Wait...", "Wait....", "Wait....", "Wait....", "Wait....",
        "Wait.....", "Wait.....", "Wait.....", "Wait.....", "Wait", "Wait", "Wait", "Wait", "Wait."}},
  };
  for (const auto& [name, start, frames] : cases) {
    SCOPED_TRACE(name);
    WaitingDots dots(MatchRequestScreen::DOT_UPDATE_TIME, MatchRequestScreen::MAX_DOTS);
    std::string text = start;
    for (std::size_t frame = 0; frame < frames.size(); ++frame) {
      SCOPED_TRACE(frame + 1);
      const std::string before = text;
      const bool changed = dots.Advance(FRAME, text);
      // `Advance` must report a change exactly when it altered the text.
      EXPECT_EQ(changed, text != before);
      EXPECT_EQ(text, frames[frame]);
    }
  }
}

}  // namespace
}  // namespace tarvo
