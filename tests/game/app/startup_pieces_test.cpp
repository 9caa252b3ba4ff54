/*
 * Checks pieces used around start-up and log-in: the block cipher, the text encryption built for
 * the remembered password, the lifetime of that password in the stored settings, and the skipping
 * of the splash screen. The first two are plain tests without the engine; the others need its
 * clock, its settings or its screens.
 */
#include <numeric>

#include "base/encoding.h"
#include "engine/os/display.h"
#include "engine/os/stored_settings.h"
#include "game/app/boot/splash_screen.h"
#include "game/app/login/remembered_password.h"
#include "game/app/login/rijndael.h"
#include "support/screen_test.h"

namespace tarvo {
namespace {

using namespace std::chrono_literals;

TEST(Rijndael, MatchesTheKnownAnswer) {
  Rijndael::Block key;
  Rijndael::Block plain;
  // Key and block are both 32 bytes long: the key runs from 00 to 1f and the text from 20 to 3f.
  std::iota(key.begin(), key.end(), 0x00);
  std::iota(plain.begin(), plain.end(), 0x20);
  const Rijndael::Block cipher = Rijndael(key).Encipher(plain);
  EXPECT_EQ(ToHex(std::string(cipher.begin(), cipher.end())),
            "1a3ee98d342af3e1f836b541ea69ec86531dd193635347bd5d2868db92cf65c2");
  EXPECT_EQ(Rijndael(key).Decipher(cipher), plain);
}

TEST(ProtectedText, IsPaddedFreshEachTimeAndOpensOnlyWithItsPassPhrase) {
  // Padding adds at least one byte to reach a multiple of 32, and 64 more bytes come on top: 31
  // gives 32 + 64 = 96, while 32 needs a whole extra block and gives 64 + 64 = 128.
  const std::pair<std::size_t, std::size_t> sizes[] = {{0, 96}, {31, 96}, {32, 128}, {70, 160}};
  for (const auto& [length, bytes] : sizes) {
    SCOPED_TRACE(length);
    const std::string plain(length, 'x');
    const std::string text = RememberedPassword::Encrypt(plain, "phrase");
    EXPECT_EQ(FromBase64(text)->size(), bytes);
    EXPECT_NE(text, RememberedPassword::Encrypt(plain, "phrase"));
    EXPECT_EQ(RememberedPassword::Decrypt(text, "phrase"), plain);
    EXPECT_NE(RememberedPassword::Decrypt(text, "other"), plain);
  }
}

TEST_F(EngineTest, ARememberedPasswordIsErasedWhenOldOrDamaged) {
  RememberedPassword::SavePassword("secret");
  GetClock().Advance(TotalSeconds(11h + 59min));
  EXPECT_EQ(RememberedPassword::GetPassword(), "secret");
  // Makes 12 hours and one second since the password was saved. The read just before must not have
  // renewed the time.
  GetClock().Advance(61);
  EXPECT_EQ(RememberedPassword::GetPassword(), "");
  EXPECT_EQ(StoredSettings::GetString(RememberedPassword::PW_KEY), "");

  RememberedPassword::SavePassword("secret");
  // Four Base64 characters hold three bytes, far fewer than the 96 of the shortest encrypted text.
  // Reading it must clear the timestamp along with the password.
  StoredSettings::SetString(RememberedPassword::PW_KEY, "AAAA");
  EXPECT_EQ(RememberedPassword::GetPassword(), "");
  EXPECT_EQ(StoredSettings::GetString(RememberedPassword::PW_TIMESTAMP_KEY), "");
}

TEST_F(ScreenTest, ATapSkipsTheLogoOfTheSplashScreen) {
  int completions = 0;
  Ui().ShowScreen<SplashScreen>(ScreenNames::Splash, {}, [&completions](SplashScreen& splash) {
    splash.onComplete.Subscribe([&completions] { ++completions; });
  });
  RunSeconds(0.5);
  EXPECT_EQ(completions, 0);
  TapAt(Vec2(Display::Size()) / 2.0f);
  RunSeconds(0.3);
  // One completion means that the tap ended the screen and that nothing completed it a second
  // time.
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(Ui().IsShowing(ScreenNames::Splash));
}

}  // namespace
}  // namespace tarvo
