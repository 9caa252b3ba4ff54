// What a player may read and write of their own record, and read of another's.

#include <fmt/core.h>

#include <algorithm>

#include "base/strings.h"
#include "core/data/constants.h"
#include "core/progression/backend_keys.h"
#include "server/accounts/accounts.h"
#include "server/api/operations.h"
#include "server/functions/standing.h"

namespace tarvo::operations {
namespace {

using namespace tarvocore;
using enum BackendErrorCode;

// Bounds both a value that a player writes and the serialised body of an event.
constexpr std::size_t MAX_VALUE_BYTES = 4096;
constexpr std::size_t MAX_EVENT_NAME_LENGTH = 64;
/// An operator puts this before a display name to have it replaced at the next log-in.
constexpr std::string_view RENAME_MARKER = "UPDATE";

// Any text will do for these keys, though UpdateUserData still limits its size.
bool IsText(std::string_view) {
  return true;
}

// Text that is no number becomes -1 and is refused like a negative one, while "0" passes.
bool IsCount(std::string_view value) {
  return ParseInt(value).value_or(-1) >= 0;
}

bool IsFlag(std::string_view value) {
  return EqualsIgnoreCase(value, "True") || EqualsIgnoreCase(value, "False");
}

// Text that does not parse falls back to a default Json, so bad input gives an answer here and not
// an exception.
bool IsJsonObject(std::string_view value) {
  return Json::TryParse(value).value_or(Json()).IsObject();
}

// A key and the test that its new value must pass. Accepts is a plain function pointer, so the
// table can be constexpr.
struct WritableKey {
  std::string_view Name;
  bool (*Accepts)(std::string_view value);
};

// This is the whole list of keys that UpdateUserData lets a player write. A key that is left out
// is refused, so a new client setting needs a line here.
constexpr WritableKey WRITABLE_KEYS[] = {
    {PlayerAvatarPlayFabKey, IsText},
    {PlayerLanguagePlayFabKey, IsText},
    {DebugGameOverTimeOut, IsText},
    {LastUpdateSeen, IsCount},
    {Constants::SELECTED_ARENA_PLAYFAB_KEY, IsText},
    {Constants::RATING_PROMPT_LAST_SHOWN_TIME_PLAYFAB_KEY, IsText},
    {Constants::PREVIOUS_LOGIN_TIME, IsText},
    {Constants::NUMBER_OF_BATTLES_PLAYED_PLAYFAB_KEY, IsCount},
    {Constants::NUMBER_OF_PVP_BATTLES_PLAYED_PLAYFAB_KEY, IsCount},
    {Constants::HAS_RATED_APP_PLAYFAB_KEY, IsFlag},
    {Constants::USER_OPTIONS_KEY, IsJsonObject},
    {Constants::LAST_TUTORIAL_SEQUENCE_PLAYED_PLAYFAB_KEY, IsJsonObject},
};

/// The player that the request names, by default the caller.
std::string SubjectId(const Call& call) {
  const auto id = call.Args.Get<std::string>("PlayFabId", "");
  return id.empty() ? call.Caller.Id() : id;
}

// Serves both scopes that a client may ask for. Another player's private keys are left out
// silently, so the answer does not show that they exist.
Json ReadData(const Call& call, DataScope scope) {
  const Player subject = call.Find(SubjectId(call));
  const auto keys = call.Args.Get<std::set<std::string>>("Keys", {});
  UserDataMap data = subject.AllData(scope);
  std::erase_if(data, [&](const auto& entry) {
    const bool mayRead =
        subject.Id() == call.Caller.Id() || entry.second.Permission == UserDataPermission::Public;
    // An empty set of keys asks for everything readable, and a key that does not exist is simply
    // absent from the answer.
    return !mayRead || (!keys.empty() && !keys.contains(entry.first));
  });
  return Json::Object({{"Data", ToJson(data)}});
}

/// The name with random digits at its end, such that nobody has it.
std::string UnusedVariantOf(const std::string& name, const Call& call) {
  // The name is cut to leave room for the digits, so the variant never exceeds MAX_NAME_LENGTH.
  // With a limit of 25, at most 19 characters of the name remain.
  constexpr std::size_t DIGITS = 6;
  const Accounts accounts(call.Db);
  std::string variant;
  // Each round starts again from the name, so digits of a failed try do not pile up.
  do {
    variant = name.substr(0, MAX_NAME_LENGTH - DIGITS);
    for (std::size_t i = 0; i < DIGITS; ++i)
      variant += std::to_string(call.Random.Range(0, 10));
  } while (accounts.ByDisplayName(variant));
  return variant;
}

}  // namespace

Json GetAccountInfo(Call& call) {
  const Accounts accounts(call.Db);
  // Username wins over DisplayName, and an id, or the caller by default, is used only when neither
  // is given.
  const auto account = call.Args.Has("Username")      ? accounts.ByUsername(call.Args.Text("Username"))
                       : call.Args.Has("DisplayName") ? accounts.ByDisplayName(call.Args.Text("DisplayName"))
                                                      : accounts.ById(SubjectId(call));
  RefuseUnless(account.has_value(), AccountNotFound, "There is no such player");

  AccountInfo info{.PlayFabId = account->Id, .DisplayName = account->DisplayName};
  // Others see only the id and the display name. Whatever is private to the account belongs inside
  // this branch.
  if (account->Id == call.Caller.Id()) {
    info.Username = account->Username;
    info.Created = account->Created;
    info.LastLogin = account->LastLogin;
    info.SocialId = account->SocialId;
    if (accounts.HasDevice(account->Id)) info.CustomId = DerivedCustomId(call.Server.AccountKey, account->Id);
  }
  return ToJson(info);
}

// Checks the form and the blocked words first, then looks for another holder of the name. The
// answer carries the name that was stored, which can differ from the one asked for, so the client
// must take it from there.
Json UpdateDisplayName(Call& call) {
  std::string name = call.Args.Text("DisplayName");
  // One guest name in four billion has a minus sign.
  RefuseUnless(IsValidPlayerName(ReplaceAll(name, "Guest-", "Guest_")), InvalidParams,
               "A display name is 3 to 25 letters, digits or underscores");
  RefuseUnless(!call.Title.HasBlockedWord(name), ProfaneDisplayName, "That name is not allowed");

  Accounts accounts(call.Db);
  // A caller who already holds the name passes, so sending one's own name again is no conflict.
  if (const auto holder = accounts.ByDisplayName(name); holder && holder->Id != call.Caller.Id()) {
    // The game cannot finish a log-in without a name, and has no other to offer.
    const std::string current = call.Caller.DisplayName();
    // A player with a usable name is told to choose another. One with no name, or with a name
    // marked for replacement, gets a variant with digits instead.
    RefuseUnless(current.empty() || current.starts_with(RENAME_MARKER), NameNotAvailable,
                 "That name is taken");
    name = UnusedVariantOf(name, call);
  }
  accounts.SetDisplayName(call.Caller.Id(), name);
  return Json::Object({{"DisplayName", name}});
}

// Each part is read only when its flag is set, so a part that was not asked for costs no query.
Json GetCombinedInfo(Call& call) {
  RefuseUnless(SubjectId(call) == call.Caller.Id(), NotAllowed,
               "Only the caller's own record can be read whole");
  CombinedInfo info;
  if (call.Args.Get("VirtualCurrencies", false)) info.VirtualCurrencies = call.Caller.Balances();
  if (call.Args.Get("UserData", false)) info.UserData = call.Caller.AllData(DataScope::User);
  if (call.Args.Get("UserReadOnlyData", false))
    info.UserReadOnlyData = call.Caller.AllData(DataScope::ReadOnly);
  if (call.Args.Get("PlayerStatistics", false)) info.PlayerStatistics = call.Caller.Statistics();
  return ToJson(info);
}

Json GetUserData(Call& call) {
  return ReadData(call, DataScope::User);
}

Json GetUserReadOnlyData(Call& call) {
  return ReadData(call, DataScope::ReadOnly);
}

// One permission applies to every key in the request. When the request names none, the keys become
// private, even those that were public before.
Json UpdateUserData(Call& call) {
  const auto permission = call.Args.Get("Permission", UserDataPermission::Private);
  for (const auto& [key, value] : call.Args.Get<std::map<std::string, std::string>>("Data")) {
    const WritableKey* rule = std::ranges::find(WRITABLE_KEYS, key, &WritableKey::Name);
    // This must come before the next check, which reads the rule: for an unknown key it points
    // past the end of the table.
    RefuseUnless(rule != std::end(WRITABLE_KEYS), NotAllowed, "Players cannot write that key");
    RefuseUnless(value.size() <= MAX_VALUE_BYTES && rule->Accepts(value), InvalidParams,
                 "That is no value for " + key);
    call.Caller.SetText(DataScope::User, key, value, permission);
  }
  return Json::Object();
}

Json GetPlayerStatistics(Call& call) {
  return Json::Object({{"Statistics", ToJson(call.Caller.Statistics())}});
}

// Gives two segments: whether the account has a username, and the id of the player's current rank.
Json GetPlayerSegments(Call& call) {
  const bool isGuest = Accounts(call.Db).ById(call.Caller.Id())->Username.empty();
  const Standing standing(call.Caller, call.Title, call.Now);
  return Json::Object({{"Segments", Json::Array({isGuest ? "guests" : "registered", standing.Rank().Id})}});
}

Json GetFriendsList(Call& call) {
  return Json::Object({{"Friends", ToJson(call.Caller.Friends())}});
}

Json WritePlayerEvent(Call& call) {
  const std::string name = call.Args.Text("EventName");
  const Json body = call.Args.Get("Body", Json::Object());
  // The size is measured on the serialised body, and the same text is stored, so the limit holds
  // for what reaches the table.
  const std::string text = body.Dump();
  RefuseUnless(!name.empty() && name.size() <= MAX_EVENT_NAME_LENGTH, InvalidParams,
               "EventName is 1 to 64 bytes");
  RefuseUnless(body.IsObject() && text.size() <= MAX_VALUE_BYTES, InvalidParams,
               "Body is an object of up to 4 KB");
  // This bounds what a player can store, since events are kept for a month.
  const int perDay = call.Server.Settings.Limits.EventsPerPlayerDay;
  constexpr auto DAY = std::chrono::days(1);
  // A limit of zero or less turns the daily bound off.
  if (perDay > 0) {
    // The one that leaves the day first makes room, once it is a day old.
    const auto oldest = call.Db.Rows(
        "SELECT created FROM player_events WHERE account_id = ? AND created > ? ORDER BY created DESC "
        "LIMIT 1 OFFSET ?",
        {call.Caller.Id(), (call.Now - DAY).UnixSeconds(), perDay - 1});
    // The wait is worked out even when nothing is refused, so the empty case needs a value of its
    // own: there is no first row to read then.
    RefuseUnlessWithin(
        oldest.empty(), "Too many events today: try again tomorrow",
        oldest.empty() ? TimeSpan{} : DateTime::FromUnixSeconds(oldest[0].Int64(0)) + DAY - call.Now);
  }
  call.Db.Run("INSERT INTO player_events (account_id, name, body, created) VALUES (?, ?, ?, ?)",
              {call.Caller.Id(), name, text, call.Now.UnixSeconds()});
  return Json::Object();
}

}  // namespace tarvo::operations
