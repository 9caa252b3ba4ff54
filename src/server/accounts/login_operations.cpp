// The ways into an account, and the identities that can be added to one.

#include <algorithm>

#include "server/accounts/accounts.h"
#include "server/accounts/new_player.h"
#include "server/accounts/secrets.h"
#include "server/accounts/tickets.h"
#include "server/api/operations.h"
#include "server/functions/standing.h"

namespace tarvo::operations {
namespace {

using namespace std::chrono_literals;
using namespace tarvocore;
using enum BackendErrorCode;

// Session tickets and chat tokens both last this long from the moment they are issued.
constexpr std::chrono::days SESSION_LIFETIME{7};
/// A device that has not logged in for so long proves nothing more.
constexpr std::chrono::days DEVICE_TOKEN_LIFETIME{90};
constexpr std::size_t MIN_DEVICE_ID_LENGTH = 8;
constexpr std::size_t MAX_IDENTITY_LENGTH = 254;
constexpr std::size_t MIN_PASSWORD_LENGTH = 6;
constexpr std::size_t MAX_PASSWORD_LENGTH = 100;
constexpr std::chrono::seconds SHORTEST_REST = 10s;
constexpr std::chrono::seconds LONGEST_REST = 5min;

struct Credentials {
  std::string Username;
  std::string Email;
  std::string Password;
};

// `AuthCode` is the whole code as sent, and `Id` is only the part before its first colon.
struct SocialIdentity {
  std::string Id;
  std::string AuthCode;
};

void RequireTitle(const Request& request) {
  RefuseUnless(request.Args.Text("TitleId") == TITLE_ID, InvalidParams, "This server is for another title");
}

std::string ReadCustomId(const Arguments& args) {
  std::string id = args.Text("CustomId");
  RefuseUnless(id.size() >= MIN_DEVICE_ID_LENGTH && id.size() <= MAX_IDENTITY_LENGTH, InvalidParams,
               "CustomId must be 8 to 254 bytes long");
  return id;
}

SocialIdentity ReadSocialIdentity(const Backend& server, const Arguments& args) {
  RefuseUnless(server.Settings.Development, NotAllowed, "This server cannot verify a games sign-in");
  const std::string code = args.Text("ServerAuthCode");
  const std::size_t colon = code.find(':');
  // "42:abc" gives the id "42" with the code "42:abc", while ":abc" and "abc" are refused, having
  // no id or no colon.
  RefuseUnless(colon != 0 && colon != std::string::npos && code.size() <= MAX_IDENTITY_LENGTH, InvalidParams,
               "ServerAuthCode is malformed");
  return {code.substr(0, colon), code};
}

// Checks the rough shape only. The count of '@' comes before the arithmetic on `at`, which is npos
// when there is none. The lambda takes unsigned char because bytes above 127 can be negative as
// plain char and would then pass for control characters.
bool IsEmailAddress(std::string_view text) {
  const std::size_t at = text.find('@');
  const std::size_t dot = text.rfind('.');
  return text.size() <= MAX_IDENTITY_LENGTH && std::ranges::count(text, '@') == 1 && at > 0 &&
         dot != std::string::npos && dot > at + 1 && dot + 1 < text.size() &&
         std::ranges::none_of(text, [](unsigned char c) { return c <= ' '; });
}

// Checks only what can be judged without the account table. Whether the name and address are still
// free is left to `ClaimCredentials`, which asks in the transaction that writes them.
Credentials ReadNewCredentials(const Request& request, bool needsEmail) {
  const Arguments& args = request.Args;
  const Credentials given{args.Text("Username"), args.Get<std::string>("Email", ""), args.Text("Password")};
  RefuseUnless(IsValidPlayerName(given.Username), InvalidUsername,
               "A user name is 3 to 25 letters, digits or underscores");
  RefuseUnless(!request.Server.Title.HasBlockedWord(given.Username), ProfaneDisplayName,
               "That name is not allowed");
  RefuseUnless(IsEmailAddress(given.Email) || (given.Email.empty() && !needsEmail), InvalidEmailAddress,
               "That is not an e-mail address");
  RefuseUnless(given.Password.size() >= MIN_PASSWORD_LENGTH && given.Password.size() <= MAX_PASSWORD_LENGTH,
               InvalidPassword, "A password is 6 to 100 bytes long");
  return given;
}

// Needs the `Sql` of the write transaction in which the account is changed, so that the answers of
// both checks still hold when the credentials are stored.
void ClaimCredentials(Sql& sql, const std::string& id, const Credentials& given,
                      const std::string& passwordHash) {
  Accounts accounts(sql);
  RefuseUnless(!accounts.ByUsername(given.Username), UsernameNotAvailable, "That user name is taken");
  RefuseUnless(!accounts.ByEmail(given.Email), EmailAddressNotAvailable, "That e-mail address is in use");
  accounts.SetCredentials(id, given.Username, given.Email, passwordHash);
}

/// How a log-in treats the device's proof of an earlier one.
enum class DeviceProof {
  // No device token is ended or issued.
  None,
  /// A log-in with a password hands the device a new token in place of the one it sent.
  Renewed,
};

// The last step of each log-in and of registration, run in the caller's write transaction. It
// records the time of the log-in, saves the standing if the season has changed, and issues the
// tickets.
Json OpenSession(const Request& request, Sql& sql, const std::string& id, bool isNew,
                 DeviceProof proof = DeviceProof::None) {
  Accounts(sql).SetLastLogin(id, request.Now);
  Player player(sql, id, request.Now);
  Standing(player, request.Server.Title, request.Now).SaveIfSeasonChanged();
  const int kept = request.Server.Settings.Limits.TicketsPerPlayer;
  LoginResult result{
      .PlayFabId = id,
      .SessionTicket = IssueTicket(sql, id, TicketPurpose::Session, request.Now + SESSION_LIFETIME, kept),
      .NewlyCreated = isNew,
      .ContentKey = request.Server.ContentKey};
  if (proof == DeviceProof::Renewed) {
    // A device that sends no token has none to end but still receives a new one.
    if (const std::string used = DeviceTokenOf(request.Args.All()); !used.empty()) {
      EndTicket(sql, id, used, TicketPurpose::Device);
    }
    result.DeviceToken =
        IssueTicket(sql, id, TicketPurpose::Device, request.Now + DEVICE_TOKEN_LIFETIME, kept);
  }
  return ToJson(result);
}

/// Logs in to the account that `find` gives, or else to a new one that `link` gives the identity.
template <class Find, class Link>
Json LoginOrCreate(const Request& request, Find find, Link link) {
  // Taken before storage is touched, so a refused request costs no transaction.
  TakeOrRefuse(request.Server.Throttles.Logins, request.Address,
               "Too many log-ins from this address: try again in a minute");
  const bool mayCreate = request.Args.Get("CreateAccount", false);
  Json answer;
  // Finding, creating, linking and opening the session share one transaction, so the search result
  // still holds when the new account is written.
  request.Server.Storage.Write([&](Sql& sql) {
    Accounts accounts(sql);
    const std::optional<Account> account = find(accounts);
    RefuseUnless(account || mayCreate, AccountNotFound, "There is no such account");
    // Reached only when an account is about to be made. Log-ins to existing accounts, and requests
    // that may not create one, do not use up the allowance.
    if (!account) request.TakeNewAccount();
    const std::string id = account ? account->Id : CreatePlayer(sql, request.Server.Title, request.Now);
    if (!account) link(accounts, id);
    answer = OpenSession(request, sql, id, !account);
  });
  return answer;
}

// The rest doubles with each failure from the last free attempt on. With 5 free attempts, 4
// failures give no rest, the 5th gives 10 seconds, the 6th 20, the 9th 160, and the 10th would
// give 320 but is cut to 300.
TimeSpan RestAfter(int failures, int freeAttempts) {
  if (failures < freeAttempts) return {};
  // Bounds the shift, which would overflow an int once the count had grown far enough. Ten
  // doublings are already well past `LONGEST_REST`, so the bound does not alter the result.
  constexpr int MAX_DOUBLINGS = 10;
  return std::min(SHORTEST_REST * (1 << std::min(failures - freeAttempts, MAX_DOUBLINGS)), LONGEST_REST);
}

/// An attempt counts as failed until its password proves right, so guessing in parallel gains nothing.
/// Failures are counted for the account and the address together: a guesser elsewhere slows only itself,
/// and never locks the owner out. `field` names the account, by `Username` or `Email`.
Json LoginWithPassword(const Request& request, std::string_view field) {
  RequireTitle(request);
  const std::string name = request.Args.Text(field);
  const std::string password = request.Args.Text("Password");
  const int freeAttempts = request.Server.Settings.Limits.FreePasswordAttempts;
  std::optional<Account> account;
  // This transaction ends before the password is checked, so the failure is on record whatever
  // happens next, and storage is not held during the slow comparison.
  request.Server.Storage.Write([&](Sql& sql) {
    Accounts accounts(sql);
    account = field == "Email" ? accounts.ByEmail(name) : accounts.ByUsername(name);
    RefuseUnless(account.has_value(), AccountNotFound, "There is no such account");
    const LoginFailures before = accounts.FailuresFrom(account->Id, request.Address);
    // A limit of zero or less turns the rest off. Otherwise an attempt passes while free ones
    // remain or once the rest is over: with a rest until 12:00:10, an attempt at 12:00:04 is
    // refused with 6 seconds to go. The refusal comes before the count is raised, so it does not
    // lengthen the rest.
    RefuseUnlessWithin(freeAttempts <= 0 || before.Count < freeAttempts || before.RestingUntil <= request.Now,
                       "Too many wrong passwords: try again later", before.RestingUntil - request.Now);
    // The count survives the end of a rest, so the next wrong password brings a longer one.
    const int failures = before.Count + 1;
    accounts.SetFailuresFrom(account->Id, request.Address,
                             {failures, request.Now + RestAfter(failures, freeAttempts)});
  });
  // Uses the hash read in the first transaction.
  if (!PasswordMatches(account->PasswordHash, password)) {
    request.Server.Throttles.WrongPasswords.Note(request.Address);
    request.Server.Throttles.GuessedAccounts.Note(GuessedAccountKey(field, name));
    throw ApiError(WrongPassword, "The password is wrong");
  }

  Json answer;
  request.Server.Storage.Write([&](Sql& sql) {
    // The right password clears the whole count, earlier wrong attempts included, along with the
    // failure noted in advance for this one.
    Accounts(sql).ForgetFailuresFrom(account->Id, request.Address);
    answer = OpenSession(request, sql, account->Id, false, DeviceProof::Renewed);
  });
  return answer;
}

}  // namespace

Json LoginWithCustomId(const Request& request) {
  RequireTitle(request);
  const std::string customId = ReadCustomId(request.Args);
  // `AddDevice` runs only when the id matched neither a derived id nor a known device, and the
  // account is new.
  return LoginOrCreate(
      request,
      [&](const Accounts& accounts) { return FindByCustomId(accounts, request.Server.AccountKey, customId); },
      [&](Accounts& accounts, const std::string& id) { accounts.AddDevice(id, customId); });
}

Json LoginWithSocialAccount(const Request& request) {
  RequireTitle(request);
  const SocialIdentity identity = ReadSocialIdentity(request.Server, request.Args);
  return LoginOrCreate(
      request, [&](const Accounts& accounts) { return accounts.BySocialCode(identity.AuthCode); },
      [&](Accounts& accounts, const std::string& id) {
        accounts.SetSocialIdentity(id, identity.Id, identity.AuthCode);
      });
}

Json LoginWithUsername(const Request& request) {
  return LoginWithPassword(request, "Username");
}

Json LoginWithEmail(const Request& request) {
  return LoginWithPassword(request, "Email");
}

// Creates an account with a user name and password, or logs in to it when the same request arrives
// again. The resend check comes first, because by then the name is taken and `ClaimCredentials`
// would refuse it.
Json RegisterAccount(const Request& request) {
  RequireTitle(request);
  const std::string& requestId = request.RequiredId();
  const Credentials given =
      ReadNewCredentials(request, request.Args.Get("RequireBothUsernameAndEmail", false));

  // The answer holds a ticket and so is not kept. A resend is known by its id, and logs in with its password.
  // The digest, which leaves the password out, keeps any other request from passing under that id.
  bool isResend = false;
  request.Server.Storage.Read([&](Sql& sql) {
    const auto holder = Accounts(sql).ByUsername(given.Username);
    isResend = holder && FindAnswer(sql, holder->Id, requestId);
  });
  if (isResend) {
    // Reads the name and password from the same request, so a resend with a wrong password is
    // refused and counted like any other log-in.
    Json answer = LoginWithUsername(request);
    // `OpenSession` reported false for this log-in, but to the client this is still the answer to
    // its registration.
    answer.Set("NewlyCreated", true);
    return answer;
  }

  // Placed after the resend check, so a repeated request does not count as another new account.
  request.TakeNewAccount();
  // Hashing is slow by design and is done before the write transaction opens, so that it does not
  // hold up storage.
  const std::string passwordHash = HashPassword(given.Password);
  Json answer;
  request.Server.Storage.Write([&](Sql& sql) {
    const std::string id = CreatePlayer(sql, request.Server.Title, request.Now);
    ClaimCredentials(sql, id, given, passwordHash);
    // Stores an empty answer with the digest, as a mark that this request created the account.
    // `FindAnswer` looks for it above, and without it a resend would fail with the name taken.
    KeepAnswer(sql, id, requestId, {Json::Object(), request.Digest()}, request.Now);
    answer = OpenSession(request, sql, id, true, DeviceProof::Renewed);
  });
  return answer;
}

Json AddUsernamePassword(const Request& request) {
  request.Read([](Call&) { return Json(); });  // No hashing for a caller without a session.
  // The e-mail address is required here, whereas registration asks for it only on request.
  const Credentials given = ReadNewCredentials(request, true);
  const std::string passwordHash = HashPassword(given.Password);
  return request.Change([&](Call& call) {
    // `SetCredentials` overwrites what is there, so without this check a second call would replace
    // the user name and password.
    RefuseUnless(Accounts(call.Db).ById(call.Caller.Id())->Username.empty(), AccountAlreadyLinked,
                 "The account already has a user name");
    ClaimCredentials(call.Db, call.Caller.Id(), given, passwordHash);
    return Json::Object({{"Username", given.Username}});
  });
}

Json LinkCustomId(Call& call) {
  const std::string customId = ReadCustomId(call.Args);
  Accounts accounts(call.Db);
  // A device already linked to the caller is accepted and nothing is added, so the call can be
  // repeated. The same goes for the caller's own derived id, which therefore never becomes a
  // device row.
  const auto holder = FindByCustomId(accounts, call.Server.AccountKey, customId);
  RefuseUnless(!holder || holder->Id == call.Caller.Id(), LinkedIdentifierAlreadyClaimed,
               "The device belongs to another account");
  if (!holder) accounts.AddDevice(call.Caller.Id(), customId);
  return Json::Object();
}

Json LinkSocialAccount(Call& call) {
  const SocialIdentity identity = ReadSocialIdentity(call.Server, call.Args);
  Accounts accounts(call.Db);
  // Unlike a device, an identity cannot be linked twice: even the same one is refused once
  // `SocialId` is set.
  RefuseUnless(accounts.ById(call.Caller.Id())->SocialId.empty(), AccountAlreadyLinked,
               "The account already has a games identity");
  RefuseUnless(!accounts.BySocialCode(identity.AuthCode), LinkedAccountAlreadyClaimed,
               "The games identity belongs to another account");
  accounts.SetSocialIdentity(call.Caller.Id(), identity.Id, identity.AuthCode);
  return Json::Object();
}

Json GetChatToken(const Request& request) {
  return request.ChangeUnrecorded([](Call& call) {
    RefuseUnless(call.Args.Text("AppId") == CHAT_APP_ID, InvalidParams, "There is no such chat application");
    // Shares the session's lifetime and the limit on tickets per player, but is issued under its
    // own purpose.
    return Json::Object(
        {{"Token", IssueTicket(call.Db, call.Caller.Id(), TicketPurpose::Chat, call.Now + SESSION_LIFETIME,
                               call.Server.Settings.Limits.TicketsPerPlayer)}});
  });
}

}  // namespace tarvo::operations
