/*
 * Checks how assets are found, linked, unloaded and read from packages, using small packages built
 * in memory or in a temporary folder. Resources holds the mounted built-in assets and is shared by
 * the whole process, while a Package has its own entries and is also reached through a "town:"
 * prefix. Loading an asset fills in the fields that name other assets, looking in its own package
 * first. Load gives null on failure, whereas Require throws an AssetError.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

#include "base/files.h"
#include "base/log.h"
#include "engine/assets/package_request.h"
#include "engine/assets/resources.h"
#include "engine/assets/text_asset.h"

namespace tarvo {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::ThrowsMessage;

struct Sign : Asset {
  static constexpr std::string_view KIND = "sign";

  std::shared_ptr<TextAsset> Words;
  std::shared_ptr<Sign> Next;

  void Describe(Fields& fields) {
    fields.Optional("words", Words);
    fields.Optional("next", Next);
  }
};

AssetData Text(std::string path, std::string text) {
  return {std::move(path), "text", ".txt", std::move(text)};
}

AssetData SignData(const std::string& path, std::string json) {
  // Source is the name that error messages show, as the test of bad assets expects.
  return {.Path = path, .Kind = "sign", .Bytes = std::move(json), .Source = path + ".sign.json"};
}

class Packages : public testing::Test {
 protected:
  // Keeps the assets mounted by one test from being found by the next.
  void TearDown() override { Resources::Unmount(); }
};

TEST_F(Packages, FindAssetsByPathOrNameAndType) {
  // Both entries have the same path, so only the requested type tells them apart.
  const auto package =
      Package::FromEntries("town.v0", {Text("pier/Notice", "No diving"), SignData("pier/Notice", "{}")});
  const auto notice = package->Load<TextAsset>("pier/Notice");
  ASSERT_TRUE(notice);
  EXPECT_EQ(notice->Text, "No diving");
  EXPECT_EQ(notice->Name(), "Notice");
  for (const char* name : {"notice", "NOTICE.txt", "pier/notice.txt"}) {
    EXPECT_EQ(package->Load<TextAsset>(name), notice) << name;
  }
  EXPECT_TRUE(package->Load<Sign>("notice"));
  EXPECT_FALSE(package->Load<BytesAsset>("notice"));
  EXPECT_FALSE(package->Load<TextAsset>("../pier/notice"));
  EXPECT_EQ(package->LoadAll<TextAsset>("pier").size(), 1u);
  // A folder has to match by its whole name: "pie" does not find what lies in "pier".
  EXPECT_TRUE(package->LoadAll<TextAsset>("pie").empty());
}

TEST_F(Packages, FieldsNameAssetsOfTheirOwnPackageFirst) {
  Resources::Mount({Text("hello", "built in"), Text("bye", "built in")});
  // The result is not kept, yet the package stays loaded, so "other:hello" can be found below.
  Package::FromEntries("other.v0", {Text("hello", "other")});
  const auto package =
      Package::FromEntries("town.v0", {Text("hello", "own"), SignData("own", R"({"words": "hello"})"),
                                       SignData("built_in", R"({"words": "bye"})"),
                                       SignData("other", R"({"words": "other:hello"})"),
                                       SignData("in_place", R"({"next": {"words": "hello"}})")});

  EXPECT_EQ(package->Load<Sign>("own")->Words->Text, "own");
  EXPECT_EQ(package->Load<Sign>("built_in")->Words->Text, "built in");
  EXPECT_EQ(package->Load<Sign>("other")->Words->Text, "other");
  // A sign written in place, inside another's field, looks up its names in the same package.
  EXPECT_EQ(package->Load<Sign>("in_place")->Next->Words->Text, "own");
  EXPECT_EQ(Resources::Load<TextAsset>("hello")->Text, "built in");
}

TEST_F(Packages, ABadAssetIsAnErrorThatNamesFileAndField) {
  const std::pair<const char*, const char*> cases[] = {
      {R"({"words": "nothing"})", "words: there is no text named \"nothing\""},
      {R"({"words": "gone:hello"})", "is not loaded"},
      {R"({"wrods": "hello"})", "wrods"},
      {R"({"next": "bad"})", "refers to itself"},
  };
  for (const auto& [json, message] : cases) {
    // Each Mount replaces the "bad" of the round before, so the last one, which refers to itself,
    // is still mounted after the loop.
    Resources::Mount({SignData("bad", json)});
    EXPECT_THAT([] { Resources::Require<Sign>("bad"); },
                ThrowsMessage<AssetError>(AllOf(HasSubstr("bad.sign.json"), HasSubstr(message))));
  }

  std::vector<LogLevel> logged;
  const LogListener listener([&](LogLevel level, std::string_view) { logged.push_back(level); });
  EXPECT_FALSE(Resources::Load<Sign>("absent"));
  EXPECT_FALSE(Resources::Load<Sign>("bad"));
  // One entry for two failed loads: an absent asset is no error, a bad one is.
  EXPECT_THAT(logged, ElementsAre(LogLevel::Error));
}

TEST_F(Packages, UnloadingLeavesHeldAssetsUsableAndFreesTheRest) {
  for (const bool withObjects : {false, true}) {
    auto package = Package::FromEntries("town.v0", {Text("held", "a"), Text("idle", "b")});
    auto held = package->Load<TextAsset>("held");
    // Only a weak reference is kept, so it is the package that keeps this asset alive until
    // Unload.
    const std::weak_ptr<TextAsset> idle = package->Load<TextAsset>("idle");
    EXPECT_FALSE(idle.expired());

    package->Unload(withObjects);
    EXPECT_TRUE(idle.expired());
    EXPECT_EQ(held->IsUnloaded(), withObjects);
    EXPECT_FALSE(package->Load<TextAsset>("held"));
    // The name is free again, which lets the second round load another "town.v0".
    EXPECT_FALSE(Package::FindLoaded("town"));
    {
      // Names still resolve in the package the held asset came from, and "idle" is read anew,
      // although the package has been unloaded.
      const AssetScope scope(*held);  // As a template does when it is instantiated later.
      EXPECT_EQ(Resources::Require<TextAsset>("idle")->Text, "b");
    }

    // The held asset is now the last thing that keeps the package in memory; letting go of it
    // frees both.
    const std::weak_ptr<Package> memory = std::exchange(package, nullptr);
    held.reset();
    EXPECT_TRUE(memory.expired());
  }
}

TEST_F(Packages, UnusedAssetsGoWithAllThatOnlyTheyHeld) {
  Resources::Mount({Text("a", ""), Text("b", ""), SignData("sign", R"({"words": "a"})")});
  // The sign itself is not held, so the unload drops it and, with it, the text that only it still
  // used.
  const std::weak_ptr<TextAsset> words = Resources::Load<Sign>("sign")->Words;
  const auto held = Resources::Load<TextAsset>("b");
  Resources::UnloadUnusedAssets();
  EXPECT_TRUE(words.expired());
  EXPECT_EQ(Resources::Load<TextAsset>("b"), held);
}

TEST_F(Packages, LoadFromFileAndMemoryAndRefuseDamage) {
  // Written without compression so that the text stands in the bytes as it is; the find below
  // depends on that.
  const std::string bytes =
      Archive{"town.v0", {Text("notice", "No diving"), Text("empty", "")}}.Write(Archive::Compression::None);
  const TemporaryDirectory folder;
  WriteFileAtomically(folder.Path() / "town.v0", bytes);

  auto fromFile = PackageRequest::FromFile(folder.Path() / "town.v0");
  while (!fromFile.IsDone())
    std::this_thread::yield();
  ASSERT_TRUE(fromFile.Result()) << fromFile.Error();
  EXPECT_EQ(Resources::Require<TextAsset>("town:notice")->Text, "No diving");

  std::string flipped = bytes;
  // Changes a single bit of the content, and the package must still be refused as a whole.
  flipped[flipped.find("No diving")] ^= 1;
  PackageRequest bad[] = {PackageRequest::FromFile(folder.Path() / "absent"), PackageRequest::FromMemory(""),
                          PackageRequest::FromMemory("<html>Not found</html>"),
                          PackageRequest::FromMemory(bytes.substr(0, bytes.size() / 2)),
                          PackageRequest::FromMemory(flipped)};
  for (PackageRequest& request : bad) {
    request.Wait();
    EXPECT_FALSE(request.Result());
    EXPECT_THAT(request.Error(), HasSubstr("could not be loaded"));
  }
  // Failed requests count as finished too, not as pending.
  EXPECT_FALSE(PackageRequest::AnyPending());
}

TEST_F(Packages, ADamagedLocalCopyIsAMissingAssetWithAMessage) {
  const TemporaryDirectory folder;
  WriteFileAtomically(folder.Path() / Resources::FILE_NAME, Archive{}.Write(Archive::Compression::None));
  std::filesystem::create_directory(folder.Path() / Resources::PACKAGES_FOLDER);
  WriteFileAtomically(folder.Path() / Resources::PACKAGES_FOLDER / "town.v0", "<html>Not found</html>");
  Resources::Mount(folder.Path());

  std::vector<std::string> logged;
  const LogListener listener([&](LogLevel, std::string_view line) { logged.emplace_back(line); });
  EXPECT_FALSE(Resources::Load<TextAsset>("packages/town/notice"));
  EXPECT_FALSE(Resources::Exists<TextAsset>("packages/town/notice"));
  // One line for each of the two lookups: a damaged package is reported every time it is asked
  // for, even by Exists.
  EXPECT_THAT(logged, ElementsAre(HasSubstr("town.v0"), HasSubstr("town.v0")));
  EXPECT_THROW(Resources::Require<TextAsset>("packages/town/notice"), AssetError);
}

}  // namespace
}  // namespace tarvo
