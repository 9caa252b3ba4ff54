// Every id in the title data leads to a record, an asset and a text. The server itself refuses to start on a
// bad id of a chest, tour, season or starting character; the other tests here follow skills, models and
// texts.

#include <gmock/gmock.h>

#include "base/files.h"
#include "engine/assets/resources.h"
#include "engine/render/sprite.h"
#include "engine/scene/template.h"
#include "game/battle/definitions/puzzle_definition.h"
#include "support/engine_test.h"
#include "support/title_data.h"

namespace tarvo {
namespace {

using testing::IsSubsetOf;
using Names = std::set<std::string>;

// For tables that are a list at the top. A missing key throws, which fails the test that asked.
Json::Items Records(const std::string& key) {
  return ReadTitleData(key).value().AsArray();
}

/// The texts in all fields of that name, at any depth and within lists. An empty text names nothing.
void Collect(const Json& json, std::string_view field, bool isInField, Names& names) {
  if (json.IsArray()) {
    // Items inherit the flag, so "Skills": ["a", "b"] yields both names.
    for (const Json& item : json.AsArray())
      Collect(item, field, isInField, names);
  } else if (json.IsObject()) {
    // Each member sets the flag anew by its own name. Text in an object nested under the wanted
    // field counts only if its own field has that name too.
    for (const auto& [name, member] : json.AsObject())
      Collect(member, field, name == field, names);
  } else if (isInField && !json.AsString().empty()) {
    names.insert(json.AsString());
  }
}

// The search starts outside any field, so a table that is a bare list of texts yields nothing
// here; such tables are read through Records.
Names Values(const std::string& key, std::string_view field) {
  Names names;
  Collect(ReadTitleData(key).value(), field, false, names);
  return names;
}

// Both sets are taken by value because merge moves the elements out of its argument. Names found
// in both are kept once.
Names operator|(Names all, Names more) {
  all.merge(more);
  return all;
}

Names MemberNames(const std::string& key) {
  // The table needs a name of its own: the loop walks over what AsObject() gives, which must not
  // outlive the Json it came from.
  const Json table = ReadTitleData(key).value();
  Names names;
  for (const auto& [name, member] : table.AsObject())
    names.insert(name);
  return names;
}

class TitleDataIds : public EngineTest {
 protected:
  TitleDataIds() : EngineTest({.Content = true}) {}
};

TEST_F(TitleDataIds, NameRecords) {
  const Names characters = Values("CharacterList", "ID");
  // A character's own id counts as a model beside the ids of its skins, so icons and skin colours
  // may name either.
  const Names models = characters | Values("CharacterList", "Skin_IDs");
  const Names ranks = Values("PvpRanks2", "Id");
  const Names chests = Values("server/Chests", "id");
  const Names skills = Values("SkillList", "Id");
  // Each row says that all texts in Field, anywhere in the table Key, must be among Known.
  const struct {
    std::string Key;
    std::string_view Field;
    Names Known;
  } references[] = {
      {"CharacterList", "Icon", models},
      {"CharacterList", "AI_ID", Values("AIList", "ID")},
      {"CharacterList", "UnlockRankID", ranks},
      {"CharacterList", "Skills", skills},
      {"CharacterList", "Super", skills},
      {"CharacterList", "SupportSkill", skills},
      {"CharacterList", "AffinitySkills", skills},
      {"PvpRanks2", "Arena", Values("ArenaData", "ID")},
      {"EventList", "Data", Values("WorldTourEvents2", "Id") | Values("PromoEvents", "Id")},
      {"WorldTourEvents2", "Rewards", chests},
      {"SeasonData", "GachaId", chests},
      {"NarrativeSequence", "CharacterID", characters | Names{"player"}},
      {"server/NewPlayer", "Characters", characters},
      {"server/ToursByRank", "FromRank", ranks},
      {"server/ToursByRank", "Chest", chests},
      {"server/TimedToursByRank", "FromRank", ranks},
      {"server/TimedToursByRank", "Chest", chests},
  };
  for (const auto& [key, field, known] : references) {
    // The set must not be empty, because an empty set is a subset of anything: a renamed field
    // would otherwise pass without a single id being checked.
    EXPECT_THAT(Values(key, field), testing::AllOf(testing::Not(testing::IsEmpty()), IsSubsetOf(known)))
        << key << "." << field;
  }
  // Collect leaves out empty texts, so a last step may have an empty NextStepId.
  EXPECT_THAT(Values("Tutorial 2.0", "NextStepId"), IsSubsetOf(Values("Tutorial 2.0", "Id")));
  Names offered;
  // The languages are bare texts in a list, with no field for Values to look for.
  for (const Json& name : Records("AvailableLanguages"))
    offered.insert(name.AsString());
  Names translated;
  Collect(ReadJsonFile(AssetSources() / "text" / "languages.json"), "name", false, translated);
  // This holds one way only: a language may be translated without being offered.
  EXPECT_THAT(offered, IsSubsetOf(translated));
  // Equality works both ways, so a model without colours fails, and so does an entry for a model
  // that no longer exists. The rarities below are held to the characters alone, without their
  // skins.
  EXPECT_EQ(MemberNames("SkinColors"), models);
  EXPECT_EQ(MemberNames("server/CharacterRarities"), characters);
}

TEST_F(TitleDataIds, NameAssets) {
  for (const Json& promo : Records("PromoEvents")) {
    SCOPED_TRACE(promo["Id"].AsString());
    EXPECT_TRUE(Resources::Exists<Template>("packages/promo_home/" + promo["Prefab"].AsString()));
    // The bundle's name is the package and its id is the sprite within it.
    EXPECT_TRUE(Resources::Exists<Sprite>(
        fmt::format("packages/{}/{}", promo["IconBundleName"].AsString(), promo["IconBundleID"].AsString())));
  }
  // Each field of a rank holds a bare file name, and the folder it belongs to depends on the
  // field.
  const std::pair<const char*, std::string> rankPictures[] = {{"Icon", "Icons/Ranks/"},
                                                              {"TitleBar", "Icons/Ranks/rank_titlebars/"},
                                                              {"SuperUltra", "Icons/Ranks/rank_SuperUltra/"}};
  for (const auto& [field, folder] : rankPictures) {
    for (const std::string& name : Values("PvpRanks2", field))
      EXPECT_TRUE(Resources::Exists<Sprite>(folder + name)) << name;
  }
  for (const std::string& name : Values("PvpRanks2", "VFXNames"))
    EXPECT_TRUE(Resources::Exists<Template>("ranks/" + name)) << name;
  // The battle's look knows the ranks by their ids.
  for (const std::string& id : Values("PvpRanks2", "Id"))
    EXPECT_TRUE(PuzzleDefinition::Instance()->GetRampTextureFromRankId(id)) << id;

  const std::filesystem::path packages = Resources::Folder() / Resources::PACKAGES_FOLDER;
  // A tier's manifest is a file named by the tier alone, without an extension, unlike the packages
  // below.
  for (const std::string& tier : Values("QualityConfig", "Tier"))
    EXPECT_TRUE(exists(packages / tier)) << "no manifest for " << tier;
  // The listed names carry no extension. One with a dot in it would lose what follows the last
  // dot, since replace_extension puts the package's extension in its place.
  for (const Json& name : Records("TutorialAssetBundles"))
    EXPECT_TRUE(exists((packages / name.AsString()).replace_extension(Package::EXTENSION)))
        << name.AsString();
}

TEST_F(TitleDataIds, NameTexts) {
  const std::pair<const char*, const char*> fields[] = {
      {"PromoEvents", "Name"},       {"PromoEvents", "Label2"},   {"SeasonData", "Name"},
      {"NarrativeSequence", "Term"}, {"server/News", "Title"},    {"server/News", "Body"},
      {"SkillList", "IP_ID"},        {"SkillList", "Description"}};
  for (const char* language : {"en", "es"}) {
    // Not const, because the lookup below adds an empty text for an unknown term. A missing term
    // and an empty translation therefore fail alike.
    auto texts = ReadTexts(language);
    for (const auto& [key, field] : fields) {
      for (const std::string& term : Values(key, field))
        EXPECT_NE(texts[term], "") << language << ": " << key << " names " << term;
    }
  }
}

}  // namespace
}  // namespace tarvo
