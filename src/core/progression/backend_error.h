#pragma once

#include "base/fields.h"

namespace tarvocore {

/// Why a backend request failed. docs/api.md says when each is given.
enum class BackendErrorCode {
  InvalidParams = 1000,
  AccountNotFound = 1001,
  InvalidEmailAddress = 1005,
  EmailAddressNotAvailable = 1006,
  InvalidUsername = 1007,
  InvalidPassword = 1008,
  UsernameNotAvailable = 1009,
  AccountAlreadyLinked = 1011,
  LinkedAccountAlreadyClaimed = 1012,
  NameNotAvailable = 1058,
  InsufficientFunds = 1059,
  ServiceUnavailable = 1123,
  ContentNotFound = 1134,
  LinkedIdentifierAlreadyClaimed = 1184,
  ProfaneDisplayName = 1234,
  InternalError = 2000,
  NotAuthenticated = 2001,
  NotAllowed = 2002,
  WrongPassword = 2003,
  TooManyAttempts = 2004,
  UnknownOperation = 2005,
  RequestTooLarge = 2006,
};

/// The enumerator's name, or "Unknown" for any other number.
std::string_view BackendErrorName(BackendErrorCode code);
int HttpStatusOf(BackendErrorCode code);

}  // namespace tarvocore

/// Travels as its number.
template <>
struct tarvo::FieldTraits<tarvocore::BackendErrorCode> {
  static void Read(tarvocore::BackendErrorCode& code, const Json& json, ReadContext&) {
    code = static_cast<tarvocore::BackendErrorCode>(json.AsInt());
  }
  static Json Write(tarvocore::BackendErrorCode code) { return static_cast<int>(code); }
};

namespace tarvocore {

/// A failure of the service or of the transport.
struct BackendError {
  BackendErrorCode Code = BackendErrorCode::InternalError;
  std::string Message;
  std::map<std::string, std::vector<std::string>> Details;
  /// The transport's status, filled in by the client; 0 and empty when no answer came.
  int HttpCode = 0;
  std::string HttpStatus;

  void Describe(tarvo::Fields& fields);
};

/// A cloud function's refusal to charge the player, as text keys for a popup.
struct PurchaseError {
  std::string error;
  std::string errorHeader;

  void Describe(tarvo::Fields& fields);
};

}  // namespace tarvocore
