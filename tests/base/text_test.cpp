/*
 * Checks the helpers for text, encodings, files and the log, mostly at the edges of what they
 * accept. The tests share no state, and the one that writes files does so in a temporary folder of
 * its own.
 */
#include <gmock/gmock.h>

#include "base/encoding.h"
#include "base/files.h"
#include "base/log.h"
#include "base/strings.h"

namespace tarvo {
namespace {

TEST(Strings, NumbersMustFillTheText) {
  EXPECT_EQ(ParseInt(" +42 "), 42);
  EXPECT_EQ(ParseFloat("-0.5"), -0.5f);
  // 2147483648 is one above the largest 32-bit int, so a number that overflows is refused, not
  // wrapped.
  for (const char* text : {"", "4x", "+-4", "2147483648", "1.0"}) {
    EXPECT_EQ(ParseInt(text), std::nullopt) << text;
  }
  EXPECT_EQ(ParseFloat("nan"), std::nullopt);
}

TEST(Strings, AppendedNumbersAreSeparatedFromWhatIsThere) {
  std::string text;
  // The smallest int is written as a subtraction because 2147483648 does not fit an int before the
  // minus applies.
  AppendNumbers(text, {7, -2147483647 - 1});
  AppendNumbers(text, {0});
  EXPECT_EQ(text, "7,-2147483648,0");
}

TEST(Strings, Utf8SurvivesARoundTripAndDamageIsReplaced) {
  EXPECT_EQ(DecodeUtf8("añ€😀"), U"añ€😀");
  EXPECT_EQ(EncodeUtf8(U"añ€😀"), "añ€😀");
  // One mark replaces each damaged sequence: an overlong form, a character cut short, a stray
  // continuation byte and a surrogate.
  EXPECT_EQ(DecodeUtf8("\xC0\xAF|\xE2\x82|\x80|\xED\xA0\x80"), U"\uFFFD|\uFFFD|\uFFFD|\uFFFD");
}

TEST(Encoding, Base64KeepsEveryLengthAndRefusesOtherText) {
  for (const std::string bytes : {"", "f", "fo", "foo", "foob"}) {
    EXPECT_EQ(FromBase64(ToBase64(bytes)), bytes);
  }
  for (const char* text : {"Zg=", "Z=g=", "Zm9*", "===="}) {
    EXPECT_EQ(FromBase64(text), std::nullopt) << text;
  }
}

TEST(Files, AFailedWriteLeavesNothingBehind) {
  namespace fs = std::filesystem;
  const TemporaryDirectory folder;
  WriteFileAtomically(folder.Path() / "keys/secret", "one", {.Private = true});
  EXPECT_EQ(ReadFile(folder.Path() / "keys/secret"), "one");
  EXPECT_EQ(fs::status(folder.Path() / "keys/secret").permissions(),
            fs::perms::owner_read | fs::perms::owner_write);

  // The folder holds a file and cannot be replaced. The single entry counted afterwards shows that
  // no temporary file stayed beside it.
  EXPECT_THROW(WriteFileAtomically(folder.Path() / "keys", "a folder is in the way"), std::system_error);
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), {}), 1);
  EXPECT_EQ(ReadFile(folder.Path() / "keys"), std::nullopt);
}

TEST(Log, ListenersHearWhatIsNotPrinted) {
  std::string heard;
  const LogListener listener([&](LogLevel, std::string_view message) { heard = message; });
  const std::string name = "Vekt";
  Log::Debug("{} has {} gems", name, 3);
  EXPECT_EQ(heard, "Vekt has 3 gems");
}

}  // namespace
}  // namespace tarvo
