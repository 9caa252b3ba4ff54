/*
 * Sends friend requests and the answers to them through cloud functions, and finds players by
 * name. The actions on a known id share one helper that folds both kinds of failure into a single
 * callback, and small adapters reduce its JSON result to a flag or an error. A search by name
 * resolves the name to an id first and then continues as an ordinary friend request.
 */
#include "base/strings.h"
#include "game/backend/analytics/tarvo_event.h"
#include "game/backend/player/stored_values.h"
#include "game/backend/session/chat_link.h"
#include "game/backend/session/play_fab_manager.h"

namespace tarvo {
namespace {

/// The result is null after an error. A refusal's message is the server's reason alone, for the player.
void CallFriendFunction(const std::string& function, const std::string& friendId,
                        const PlayFabManager::ReadCallback<Json>& callback) {
  const std::string method = "ExecuteCloudScript - " + function;
  BackendClient::Current().ExecuteCloudScript(
      {function, Json::Object({{"FriendPlayFabId", friendId}})},
      [callback, method](const CloudScriptReply& reply) {
        // A call can fail in two ways: the function ran and refused, which arrives here inside the
        // reply, or the call itself failed, which goes to the error handler below. The callback is
        // invoked without a check, so it must not be empty; the adapters below always supply a
        // callable one.
        if (!reply.Error) return callback(reply.FunctionResult, std::nullopt);
        // Answered before it is logged, as every call that fails.
        const BackendError error = BackendClient::ErrorOf(*reply.Error);
        callback(Json(), BackendError{.Code = error.Code, .Message = reply.Error->Message});
        PlayFabManager::LogPlayFabError(error, method);
      },
      PlayFabManager::LogErrorAfter([callback](const BackendError& error) { callback(Json(), error); },
                                    method));
}

/// A flag may come as a Boolean or as its text.
bool IsSet(const Json& flag) {
  // The text "True" counts as set, while "1" or "yes" does not.
  return flag == Json(true) || (flag.IsString() && EqualsIgnoreCase(flag.AsString(), "true"));
}

// An answer without an error can still carry false, so the caller has to look at both values.
auto AnswerFlag(std::string member, PlayFabManager::ReadCallback<bool> callback) {
  return [member, callback](const Json& result, const OptionalError& error) {
    CallIfSet(callback, IsSet(result[member]), error);
  };
}

auto AnswerError(PlayFabCallback callback) {
  return [callback](const Json&, const OptionalError& error) { CallIfSet(callback, error); };
}

}  // namespace

void PlayFabManager::AcceptFriendRequest(const std::string& friendPlayFabId, ReadCallback<bool> callback) {
  CallFriendFunction("acceptFriendRequest", friendPlayFabId, AnswerFlag("accepted", std::move(callback)));
}

void PlayFabManager::RejectFriendRequest(const std::string& friendPlayFabId, ReadCallback<bool> callback) {
  CallFriendFunction("rejectFriendRequest", friendPlayFabId, AnswerFlag("processed", std::move(callback)));
}

void PlayFabManager::RequestFriend(const std::string& friendPlayFabId, PlayFabCallback callback) {
  // Logged before the comparison below, so a request to the player's own id is counted although it
  // is not sent.
  TarvoEvent::instance()->LogTagEvent(TarvoEventType::RequestFriend);
  if (friendPlayFabId == PlayFabId) return;
  CallFriendFunction("requestFriend", friendPlayFabId,
                     AnswerError([friendPlayFabId, callback](const OptionalError& error) {
                       // The live chat hears of the request only once the backend has taken it.
                       // The link is looked up when the answer arrives, since it may be absent by
                       // then.
                       if (const auto chat = ChatLink::Get(); chat && !error)
                         chat->RequestFriend(friendPlayFabId);
                       CallIfSet(callback, error);
                     }));
}

void PlayFabManager::CancelFriendRequest(const std::string& friendPlayFabId, PlayFabCallback callback) {
  CallFriendFunction("cancelFriendRequest", friendPlayFabId, AnswerError(std::move(callback)));
}

void PlayFabManager::RemoveFriend(const std::string& friendPlayFabId, PlayFabCallback callback) {
  CallFriendFunction("removeFriend", friendPlayFabId, AnswerError(std::move(callback)));
}

// Any failure of the username lookup, not just an unknown name, leads to a second lookup by
// display name. If that fails too, its error is the one the caller gets.
void PlayFabManager::FindFriendByUsername(const std::string& username, PlayFabCallback callback) {
  const auto tryDisplayName = [this, username, callback](const BackendError&) {
    FindFriendByDisplayName(username, callback);
  };
  FindFriend("Username", username, callback, WhileAlive(this, tryDisplayName));
}

void PlayFabManager::FindFriendByDisplayName(const std::string& name, PlayFabCallback callback) {
  // The callback is passed twice: once for the outcome of the friend request, once for a failed
  // lookup.
  FindFriend("DisplayName", name, callback, callback);
}

// Finding a player also sends the friend request. onNotFound receives errors of the lookup, while
// errors of the request that follows go to callback.
void PlayFabManager::FindFriend(std::string nameKind, const std::string& name, PlayFabCallback callback,
                                BackendErrorCallback onNotFound) {
  const auto onFound = [this, callback](const std::string& id) { RequestFriend(id, callback); };
  BackendClient::Current().Fetch<std::string>("GetAccountInfo", Json::Object({{std::move(nameKind), name}}),
                                              "PlayFabId", WhileAlive(this, onFound), std::move(onNotFound));
}

void PlayFabManager::GetOutgoingFriendRequests(
    std::function<void(const std::optional<std::vector<tarvocore::FriendRequest>>&)> callback,
    BackendErrorCallback errorCallback) {
  using tarvocore::OutgoingFriendRequestsPlayFabKey;
  // Captures no manager state, so unlike the lookups above it needs no WhileAlive.
  const auto onData = [callback](const tarvocore::UserDataMap& data) {
    CallIfSet(callback,
              StoredRecord<std::vector<tarvocore::FriendRequest>>(data, OutgoingFriendRequestsPlayFabKey));
  };
  BackendClient::Current().Fetch<tarvocore::UserDataMap>(
      "GetUserData", Json::Object({{"Keys", Json::Array({OutgoingFriendRequestsPlayFabKey})}}), "Data",
      onData, std::move(errorCallback));
}

}  // namespace tarvo
