/*
 * Plays short scripted dialogues over the home screen and taps through them. The fixture supplies
 * the sequences as title data and counts in `closings` how often a sequence reports its end, which
 * has to be once for each one played, even when it has no lines.
 */
#include "game/home/narrative/narrative_sequence_screen.h"
#include "support/game_test.h"

namespace tarvo {
namespace {

class Narrative : public GameTest {
 protected:
  Narrative() : GameTest({.TitleData = {{"NarrativeSequence", SEQUENCES}}}) { BootToHome(); }

  void Play(const std::string& id) {
    Ui().ShowScreen<NarrativeSequenceScreen>(
        ScreenNames::NarrativeDelivery, {},
        [this, id](NarrativeSequenceScreen& screen) { screen.Initialize(id, [this] { ++closings; }); });
  }

  // The lines of "talk" vary on purpose: a term with a translation, plain text that has none, a
  // picture, and a picture called "missing".
  static constexpr const char* SEQUENCES = R"([
    {"SequenceID": "silence", "Sequence": []},
    {"SequenceID": "talk", "Sequence": [
      {"CharacterID": "pelva_01", "Side": 1, "Term": "IDS_TARVO_D01_NARRATIVE_WELCOME_1"},
      {"CharacterID": "player", "Term": "¡Olé!"},
      {"ExtraAssetID": "lantern", "Expression": "excited"},
      {"ExtraAssetID": "missing"}]}])";
  int closings = 0;
};

TEST_F(Narrative, ATapHurriesALineAndTheNextGoesOn) {
  const std::string line = UIManager::TranslateTerm("IDS_TARVO_D01_NARRATIVE_WELCOME_1");
  Play("talk");
  Tap("NextButton");
  EXPECT_LT(TextOf("Right/Message").size(), line.size());
  EXPECT_FALSE(FindNode("narrative_delivery/Left"));
  WaitUntil([&] { return TextOf("Right/Message") == line; }, "the whole line");
  RunFrames(2);
  Screenshot("narrative");

  Tap("NextButton");
  WaitUntil([&] { return TextOf("Left/Message") == "¡Olé!"; }, "the untranslated line");
  RunFrames(3);
  Tap("NextButton");
  WaitForNode("Left/Figure");
  RunSeconds(0.3);
  Tap("NextButton");
  RunSeconds(0.3);
  // The line with the missing picture still takes a tap of its own, so nothing has closed yet.
  EXPECT_EQ(closings, 0);

  Tap("NextButton");
  WaitUntilClosed(ScreenNames::NarrativeDelivery);
  // Clearing the screens afterwards must not report the end a second time.
  Ui().ClearScreens();
  EXPECT_EQ(closings, 1);
}

TEST_F(Narrative, AnEmptyOrUnknownSequenceClosesAtOnce) {
  for (int expected = 1; const char* id : {"silence", "unknown"}) {
    Play(id);
    WaitUntil([&] { return closings == expected; }, id);
    ++expected;
  }
  Tap("NewsButton");
}

}  // namespace
}  // namespace tarvo
