/*
 * Holds translations as a list of languages, each with its own table from term to text, and names
 * the fields that a description of them must have.
 */
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/assets/asset.h"

namespace tarvo {

/// A table of terms in several languages.
class LocalizationSource : public Asset {
 public:
  static constexpr std::string_view KIND = "localization";

  struct Language {
    std::string Code;  ///< "es"
    std::string Name;  ///< "Spanish"
    // `std::less<>` lets a `std::string_view` be looked up without making a string of it.
    std::map<std::string, std::string, std::less<>> Terms;

    void Describe(Fields& fields) {
      fields.Required("code", Code);
      fields.Required("name", Name);
      fields.Required("terms", Terms);
    }
  };

  void Describe(Fields& fields) { fields.Required("languages", Languages); }

  std::vector<Language> Languages;
};

}  // namespace tarvo
