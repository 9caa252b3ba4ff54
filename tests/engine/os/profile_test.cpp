/*
 * Checks that stored settings reach their file, survive a restart and cope with a file that is
 * damaged or cannot be written, and that the device filters the addresses it opens. RestartEngine
 * makes the settings come from disk again.
 */
#include <gmock/gmock.h>

#include "engine/os/device.h"
#include "engine/os/stored_settings.h"
#include "support/engine_test.h"

namespace tarvo {
namespace {

class Profile : public EngineTest {
 protected:
  const std::filesystem::path settingsFile = Device::DataFolder() / StoredSettings::FILE_NAME;
};

TEST_F(Profile, SettingsReachAPrivateFileByTheEndOfTheFrameAndOutlastTheEngine) {
  StoredSettings::SetInt("level", 3);
  StoredSettings::SetString("gone", "soon");
  RunFrames();
  EXPECT_EQ(ReadJsonFile(settingsFile)["level"], Json(3));
  EXPECT_EQ(std::filesystem::status(settingsFile).permissions(), std::filesystem::perms(0600));

  // No frame runs between these changes and the restart, so the engine has to save them as it
  // ends.
  StoredSettings::SetFloat("volume", 0.1f);
  StoredSettings::DeleteKey("gone");
  RestartEngine();
  EXPECT_EQ(StoredSettings::GetFloat("volume"), 0.1f);
  // "level" holds a number, so asking for a text gives the default.
  EXPECT_EQ(StoredSettings::GetString("level", "not a text"), "not a text");
  EXPECT_FALSE(StoredSettings::HasKey("gone"));
}

TEST_F(Profile, DamagedSettingsAreSetAsideAndTheDeviceKeepsItsIdentifier) {
  const std::string identifier = Device::UniqueIdentifier();
  // The closing brace is missing, so this is no valid JSON.
  WriteFileAtomically(settingsFile, R"({"level": 3)");
  RestartEngine();
  EXPECT_EQ(StoredSettings::GetInt("level", -1), -1);
  EXPECT_EQ(ReadFile(settingsFile.string() + ".damaged"), R"({"level": 3)");
  EXPECT_EQ(Device::UniqueIdentifier(), identifier);
}

TEST_F(Profile, AFailedSaveIsReportedAndLosesNothing) {
  StoredSettings::SetInt("level", 3);
  // A directory in the file's place makes the save fail. Once it is gone, the restart must still
  // write the unsaved value.
  std::filesystem::create_directory(settingsFile);
  EXPECT_FALSE(StoredSettings::Save());
  std::filesystem::remove(settingsFile);
  RestartEngine();
  EXPECT_EQ(StoredSettings::GetInt("level"), 3);
}

TEST_F(Profile, OnlyWebAndMailAddressesAreOpened) {
  std::vector<std::string> opened;
  Device::OnUrlOpened().Subscribe([&](const std::string& url) { opened.push_back(url); });
  for (const char* url : {"https://example.org/terms", "file:///etc/passwd", "/bin/sh", "--help", ""}) {
    Device::OpenUrl(url);
  }
  EXPECT_THAT(opened, testing::ElementsAre("https://example.org/terms"));
}

}  // namespace
}  // namespace tarvo
