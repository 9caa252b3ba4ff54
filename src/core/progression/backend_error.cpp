/*
 * Ties each backend error code to its name and HTTP status in one table, which both lookups
 * search, and lists the fields of the two error replies. A code without a row still gets an
 * answer, so the lookups never fail.
 */
#include "core/progression/backend_error.h"

#include <algorithm>

namespace tarvocore {
namespace {

using enum BackendErrorCode;

struct Entry {
  BackendErrorCode Code;
  std::string_view Name;
  int HttpStatus;
};

// A new code needs a row here, or it is reported as "Unknown" with status 500. Order doesn't
// matter as long as each code appears once, because the first match wins.
constexpr Entry ENTRIES[] = {
    {InvalidParams, "InvalidParams", 400},
    {AccountNotFound, "AccountNotFound", 404},
    {InvalidEmailAddress, "InvalidEmailAddress", 400},
    {EmailAddressNotAvailable, "EmailAddressNotAvailable", 409},
    {InvalidUsername, "InvalidUsername", 400},
    {InvalidPassword, "InvalidPassword", 400},
    {UsernameNotAvailable, "UsernameNotAvailable", 409},
    {AccountAlreadyLinked, "AccountAlreadyLinked", 409},
    {LinkedAccountAlreadyClaimed, "LinkedAccountAlreadyClaimed", 409},
    {NameNotAvailable, "NameNotAvailable", 409},
    {InsufficientFunds, "InsufficientFunds", 409},
    {ServiceUnavailable, "ServiceUnavailable", 503},
    {ContentNotFound, "ContentNotFound", 404},
    {LinkedIdentifierAlreadyClaimed, "LinkedIdentifierAlreadyClaimed", 409},
    {ProfaneDisplayName, "ProfaneDisplayName", 400},
    {InternalError, "InternalError", 500},
    {NotAuthenticated, "NotAuthenticated", 401},
    {NotAllowed, "NotAllowed", 403},
    {WrongPassword, "WrongPassword", 401},
    {TooManyAttempts, "TooManyAttempts", 429},
    {UnknownOperation, "UnknownOperation", 404},
    {RequestTooLarge, "RequestTooLarge", 413},
};

// Returns a copy, so the fallback can be built on the spot with the code that was asked for.
Entry Find(BackendErrorCode code) {
  const Entry* found = std::ranges::find(ENTRIES, code, &Entry::Code);
  return found != std::end(ENTRIES) ? *found : Entry{code, "Unknown", 500};
}

}  // namespace

// The view stays valid after the temporary Entry is gone, because the names are string literals.
std::string_view BackendErrorName(BackendErrorCode code) {
  return Find(code).Name;
}

int HttpStatusOf(BackendErrorCode code) {
  return Find(code).HttpStatus;
}

void BackendError::Describe(tarvo::Fields& fields) {
  fields.Required("Code", Code);
  fields.Optional("Message", Message);
  fields.Optional("Details", Details);
}

// Carries no code, unlike BackendError, and its field names start in lower case.
void PurchaseError::Describe(tarvo::Fields& fields) {
  fields.Optional("error", error);
  fields.Optional("errorHeader", errorHeader);
}

}  // namespace tarvocore
