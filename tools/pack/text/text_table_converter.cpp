// Merges assets/text/CODE/*.json, many files for each language of assets/text/languages.json, into one table.

#include <map>

#include "pack/converter.h"

namespace tarvo {
namespace {

constexpr std::string_view KIND = "localization";
constexpr const char* TABLE_NAME = "LocalizationSourceText";
constexpr const char* PACKAGE = "localization";

// File is kept so that warnings can name the source of a text.
struct Term {
  std::string Text;
  std::string File;
};

struct Language {
  std::string Code;
  std::string Name;
  std::map<std::string, Term> Terms;

  // Terms is not described here, so it starts out empty and is filled by ReadTerms.
  void Describe(Fields& fields) {
    fields.Required("code", Code);
    fields.Required("name", Name);
  }
};

void ReadTerms(Conversion& conversion, const std::string& file, Language& language) {
  const Json terms = conversion.ReadJson(file);
  if (!terms.IsObject()) throw SourceError(file, "", "expected an object of keys and texts");
  for (const auto& [key, text] : terms.AsObject()) {
    if (!text.IsString()) throw SourceError(file, key, "expected a text");
    // Does not overwrite: the text read first stays, and a repeated key only causes a warning that
    // names the file holding the first.
    const auto [term, added] = language.Terms.try_emplace(key, Term{text.AsString(), file});
    if (!added) conversion.Warn(file, key, "is already in assets/" + term->second.File);
  }
}

// Looks in one direction only, so the caller runs it twice with the languages swapped.
void WarnOfMissingTerms(Conversion& conversion, const Language& from, const Language& in) {
  for (const auto& [key, term] : from.Terms) {
    if (!in.Terms.contains(key)) conversion.Warn(term.File, key, "has no text in " + in.Name);
  }
}

Json ToTable(const Language& language) {
  Json::Members terms;
  // The map is ordered by key, so moving a text to another file of the same language does not
  // change the table.
  for (const auto& [key, term] : language.Terms)
    terms.emplace_back(key, term.Text);
  return Json::Object({{"code", language.Code}, {"name", language.Name}, {"terms", std::move(terms)}});
}

void ConvertTextTables(Conversion& conversion) {
  const std::string listFile = conversion.Beside("languages.json");
  auto languages = FromJson<std::vector<Language>>(conversion.ReadJson(listFile), true);

  for (const std::string& file : conversion.List(conversion.Source())) {
    // The list itself belongs to no language and would be refused below.
    if (file == listFile) continue;
    const auto language = std::ranges::find_if(languages, [&](const Language& candidate) {
      // The slash at the end keeps the code "en" from claiming the files of "en-GB/".
      return file.starts_with(conversion.Source() + candidate.Code + "/");
    });
    // Stops at a file of an unlisted language, whose texts would otherwise be missing from the
    // table unnoticed.
    if (language == languages.end()) throw SourceError(file, "", "is not in the folder of a listed language");
    ReadTerms(conversion, file, *language);
  }

  Json tables = Json::Array();
  for (const Language& language : languages) {
    // The first listed language is the reference, and the others are compared with it in both
    // directions, not with one another. Compared with itself it gives no warnings. With an empty
    // list the loop does not run, so front() is not called.
    WarnOfMissingTerms(conversion, languages.front(), language);
    WarnOfMissingTerms(conversion, language, languages.front());
    tables.Push(ToTable(language));
  }

  // The game starts with its own copy and replaces it with the one that it downloads.
  const std::string table = Json::Object({{"languages", std::move(tables)}}).Dump();
  conversion.Emit(KIND, table, {.Path = TABLE_NAME, .Package = "", .Extension = ".json"});
  conversion.Emit(KIND, table, {.Path = TABLE_NAME, .Package = PACKAGE, .Extension = ".json"});
}

const ConverterRegistration TEXT_TABLES({.Pattern = "text/",
                                         .Sources = {"text"},
                                         .Convert = ConvertTextTables});

}  // namespace
}  // namespace tarvo
