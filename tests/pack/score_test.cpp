/*
 * Runs small text scores through the parser and the content builder. One test parses a score
 * directly and compares its notes; the others build whole scratch projects and look at the
 * reported errors or the bytes of the pack.
 */
#include "pack/score/score.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "scratch_project.h"

namespace tarvo {
namespace {

using testing::DoubleEq;
using testing::ElementsAre;
using testing::FieldsAre;
using testing::HasSubstr;
using testing::IsEmpty;

auto IsNote(double start, double length, int key) {
  return FieldsAre(DoubleEq(start), DoubleEq(length), key, testing::_);
}

// At tempo=60 a beat lasts a second and a step half of one, so loop=4 bars of 2 beats make 8
// seconds. The 8 steps written last 4 seconds and so sound twice. C4 is key 60: transpose=12 and
// ^-1 make it 71, and the dash holds it for a second step.
TEST(Scores, PhrasesHoldTransposeAndFillTheLoop) {
  ScratchProject project({{"_phrases.score", "let call C4 -  // A comment\n  Eb4+F#4! ."},
                          {"tune.score", R"(include _phrases.score
                                            event event:/A Tune tempo=60 beats=2 steps=2 loop=4 transpose=12
                                              play flute hold=1 $call^-1 | .*3 slap)"}});
  Conversion conversion(project.Options.Assets, "tune.score");
  const ScoreEvent event = Score::Parse(conversion).Events.at(0);

  EXPECT_EQ(event.Settings.Path, "event:/A Tune");
  EXPECT_EQ(event.LoopSeconds, 8);
  EXPECT_THAT(std::get<Melody>(event.Parts.at(0).Sound).Notes,
              ElementsAre(IsNote(0, 1, 71), IsNote(1, 0.5, 74), IsNote(1, 0.5, 77), IsNote(3.5, 0.5, 62),
                          IsNote(4, 1, 71), IsNote(5, 0.5, 74), IsNote(5, 0.5, 77), IsNote(7.5, 0.5, 62)));
}

TEST(Scores, AMistakeGivesLineAndReason) {
  const std::pair<const char*, const char*> cases[] = {
      {"play kazoo C4", "line 2: unknown instrument kazoo"},
      {"play wood H4", "line 2: \"H4\" is not a note"},
      {"play wood C4*8 | C4*7 |", "line 2: bar 2 ends after 7 of its 8 steps"},
      {"play wood C4*3", "line 2: its 3 steps do not fill the loop's 16"},
      {"let a $a\nplay wood $a", "line 3: $a contains itself"},
      {"tone lenght=1", "line 2: unknown option lenght"},
      {"tone from=loud", "line 2: from must be a number"},
      {"tone\nlayer Intensity", "event:/A: a layer has no parts"},
  };
  for (const auto& [lines, message] : cases) {
    ScratchProject project(
        {{"bad.score", std::string("event event:/A loop=2\n") + lines}, {"other.txt", ""}});
    EXPECT_THAT(project.Build().Errors, ElementsAre(HasSubstr(std::string("assets/bad.score: ") + message)));
  }
}

TEST(Scores, RenderToTheSameBytesEveryTime) {
  const std::string score = "event event:/A\n play marimba C4 E4\n play glass G5\n noise from=900";
  ScratchProject first({{"a.score", score}, {"b.score", score}});
  ScratchProject second({{"a.score", score}, {"b.score", score}});
  // Output answers "absent" for a missing file, so without this check two failed builds would
  // compare as equal.
  ASSERT_THAT(first.Build().Errors, IsEmpty());
  // One job against the default two, and each project has its own cache, so the second build
  // cannot reuse the first one's results.
  second.Options.Jobs = 1;
  second.Build();
  EXPECT_TRUE(first.Output("resources.pack") == second.Output("resources.pack"));
}

}  // namespace
}  // namespace tarvo
