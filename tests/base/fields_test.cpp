/*
 * Checks how JSON text becomes structs and text again. The sample structs list their members in
 * Describe, and reading and writing both go through that one list. Other tests pin the wording of
 * errors, the call of a handler by name, and how Json itself parses, prints and compares.
 */
#include "base/fields.h"

#include <gmock/gmock.h>

#include "base/date_time.h"

namespace tarvo {
namespace {

using testing::HasSubstr;
using testing::ThrowsMessage;

// Common is 0 and Rare is 100, so a number in the JSON has to be matched by value, not by
// position.
enum class Rarity { Unknown = -1, Common, Rare = 100 };

struct Prize {
  std::string Id;
  // One byte wide: 255 still fits, and the 256 among the error cases does not.
  std::uint8_t Count = 1;
  Rarity Kind = Rarity::Common;

  void Describe(Fields& fields) {
    fields.Required("Id", Id);
    fields.Optional("Count", Count);
    fields.Optional("Kind", Kind);
  }
};

struct Chest {
  std::vector<Prize> Prizes;
  std::map<int, float> Odds;
  std::optional<DateTime> Opens;
  std::shared_ptr<Chest> Inner;
  std::vector<bool> Seen;

  void Describe(Fields& fields) {
    fields.Optional("Prizes", Prizes);
    fields.Optional("Odds", Odds);
    fields.Optional("Opens", Opens);
    fields.Optional("Inner", Inner);
    fields.Optional("Seen", Seen);
  }
};

TEST(Json, TheOneLineFormEscapesWhatItMust) {
  const std::string text = R"({"a\"b":["c\\d\n","ñ",-7,0.5,true,null,[],{}]})";
  EXPECT_EQ(Json::Parse(text).Dump(), text);
  // The byte 0xFF never occurs in UTF-8, so it is printed as the replacement character.
  EXPECT_EQ(Json("\xff").Dump(), "\"\uFFFD\"");
}

TEST(Fields, ReadWhatIsThereAndWriteEverythingInOrder) {
  // Without the strict flag the unknown Novel is passed over. A null Count keeps its default of 1,
  // 3.0 counts as the whole number 3, and Kind may be a number or a name.
  const auto chest = FromJson<Chest>(Json::Parse(R"({
    "Opens": "2031-05-17T09:30:00Z", "Odds": {"2": 0.1}, "Novel": 1, "Seen": [true],
    "Prizes": [{"Id": "a", "Count": null}, {"Kind": 100, "Id": "b", "Count": 3.0}, {"Id": "c", "Kind": "Unknown"}]})"));
  // The order is that of Describe, not of the input: Opens came first and is written third.
  EXPECT_EQ(ToJson(chest).Dump(),
            R"({"Prizes":[{"Id":"a","Count":1,"Kind":"Common"},{"Id":"b","Count":3,"Kind":"Rare"},)"
            R"({"Id":"c","Count":1,"Kind":"Unknown"}],"Odds":{"2":0.1},"Opens":"2031-05-17T09:30:00Z",)"
            R"("Inner":null,"Seen":[true]})");
}

TEST(Fields, ErrorsGiveThePathToTheValue) {
  const std::pair<const char*, const char*> cases[] = {
      {R"({"Prizes": [{"Id": "a"}, {}]})", "Prizes[1].Id: is missing"},
      {R"({"Inner": {"Prizes": [{"Id": 4}]}})", "Inner.Prizes[0].Id: expected a text, found a number"},
      {R"({"Prizes": [{"Id": "a", "Count": 256}]})", "Prizes[0].Count: the number is out of range"},
      {R"({"Prizes": [{"Id": "a", "Count": 1.5}]})", "Prizes[0].Count: expected a whole number"},
      {R"({"Prizes": [{"Id": "a", "Kind": "Epic"}]})", "\"Epic\" is not one of: Unknown Common Rare"},
      {R"({"Opens": "2031-02-30"})", "Opens: expected a date"},
      {R"({"Prises": []})", "Prises: is not a known field"},
  };
  for (const auto& [text, message] : cases) {
    // The strict flag is what turns the misspelt Prises into an error.
    EXPECT_THAT([&] { FromJson<Chest>(Json::Parse(text), /*strict=*/true); },
                ThrowsMessage<FieldError>(HasSubstr(message)));
  }
}

TEST(Fields, CallHandlersByName) {
  struct Counter : Described {
    void Describe(Fields& fields) override { fields.Handler("Add", &Counter::Add); }
    void Add(int amount) { Total += amount; }
    int Total = 0;
  } counter;
  Fields::Of(counter).FindHandler("Add")->Call(counter, 5);
  EXPECT_EQ(counter.Total, 5);
}

TEST(Json, RefusesMalformedDocumentsWithoutQuotingThem) {
  // Columns count from 1: two spaces, the quoted name and the colon with its space fill 14, so the
  // h stands at 15. The whole message is compared, so no part of the document can slip into it.
  const std::pair<std::string, const char*> cases[] = {
      {"{\n  \"Password\": hunter2}", "line 2, column 15: not valid JSON"},
      {"", "line 1, column 1: not valid JSON"},
      {R"({"a": 1, "b": 2, "a": 3})", "\"a\" appears twice in one object"},
      {std::string(100'000, '['), "nested too deeply"},
  };
  for (const auto& [text, message] : cases) {
    EXPECT_THAT([&] { Json::Parse(text); }, ThrowsMessage<JsonError>(testing::StrEq(message)));
  }
}

TEST(Json, ComparesByMeaningAndMayBeAssignedItsOwnChild) {
  Json json = Json::Parse(R"({"outer": {"a": 1, "b": [2.0]}})");
  // The value on the right lives inside the one being overwritten, so it must be taken out before
  // the old tree is freed.
  json = json["outer"];
  // The order of keys does not count, and 2 equals 2.0.
  EXPECT_EQ(json, Json::Object({{"b", Json::Array({2})}, {"a", 1}}));
  EXPECT_NE(json, Json::Object({{"b", Json::Array({2})}, {"c", 1}}));
}

}  // namespace
}  // namespace tarvo
