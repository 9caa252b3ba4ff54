// The language's own order for sorting texts, from ICU's collators.

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include "base/log.h"
#include "engine/localization/localization.h"
#include "engine/scene/engine.h"

namespace tarvo {
namespace {

/// One collator, made again when the language changes.
struct Collators {
  // The language that `Current` was made for, or failed for.
  std::string Code;
  std::unique_ptr<icu::Collator> Current;
  // Tells a language never tried from one that ICU refused, as both leave `Current` null.
  bool IsMade = false;
};

const icu::Collator* CollatorFor(const std::string& code) {
  Collators& collators = Engine::Service<Collators>();
  if (collators.IsMade && collators.Code == code) return collators.Current.get();
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::Collator> made(icu::Collator::createInstance(icu::Locale(code.c_str()), status));
  if (U_FAILURE(status)) {
    Log::Warning("No collation for language '{}': {}", code, u_errorName(status));
    made.reset();
  }
  // A failure is kept too, as a null collator, so a refused language is tried and warned of once
  // until the language changes, not at every comparison of a sort.
  collators = {code, std::move(made), true};
  return collators.Current.get();
}

icu::UnicodeString FromUtf8(std::string_view text) {
  return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

}  // namespace

// Without a collator, or when it fails, the order falls back to comparing bytes, where "Z" comes
// before "a".
int Localization::Compare(std::string_view a, std::string_view b) {
  const icu::Collator* collator = CollatorFor(CurrentLanguageCode());
  if (!collator) return a.compare(b);
  UErrorCode status = U_ZERO_ERROR;
  const UCollationResult result = collator->compare(FromUtf8(a), FromUtf8(b), status);
  if (U_FAILURE(status)) return a.compare(b);
  return static_cast<int>(result);
}

}  // namespace tarvo
