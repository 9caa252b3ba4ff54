/*
 * Runs the cloud function that a request names and wraps its outcome in a reply.
 * ExecuteCloudScript finds the function in the table, gives it FunctionParameter as its arguments
 * and runs it as a read or a change. An ApiError or JsonError from the function becomes a Refusal,
 * which crosses the transaction as an exception and ends up in the reply as a script error. Other
 * exceptions pass through and fail the request itself.
 */
#include "server/functions/cloud_functions.h"

#include <algorithm>

#include "server/api/operations.h"

namespace tarvo {
namespace {

using namespace functions;
using namespace tarvocore;

// Chooses between `Request::Read` and `Request::Change`, so a function that may write must be
// marked Changes.
enum class Access { Reads, Changes };

struct CloudFunction {
  std::string_view Name;
  Json (*Run)(Call&);
  Access Needs;
  // Used only together with Changes; a read is run without it.
  Request::Drafted (*Draft)(Call&) = nullptr;
};

// Names are matched exactly. A name that sounds like a query may still need Changes:
// fortuneWheelIsOpen draws and stores a new wheel when the old one has run out.
constexpr CloudFunction FUNCTIONS[] = {
    {"getUpdatedTitleData", GetUpdatedTitleData, Access::Reads},
    {"getPlayerData", GetPlayerData, Access::Reads},
    {"getPlayerProfileData", GetPlayerProfileData, Access::Reads},
    {"updateMaxDamageDone", UpdateMaxDamageDone, Access::Changes},
    {"setStartingMMR", SetStartingMMR, Access::Changes},
    {"finishTutorialMatch", FinishTutorialMatch, Access::Changes},
    {"getSeasonEndResult2", GetSeasonEndResult, Access::Changes},
    {"getSeasonEndGachaDefinitions", GetSeasonEndGachaDefinitions, Access::Reads},
    {"requestFriend", RequestFriend, Access::Changes},
    {"acceptFriendRequest", AcceptFriendRequest, Access::Changes},
    {"rejectFriendRequest", RejectFriendRequest, Access::Changes},
    {"cancelFriendRequest", CancelFriendRequest, Access::Changes},
    {"removeFriend", RemoveFriend, Access::Changes},
    {"addOfflineMessage", AddOfflineMessage, Access::Changes},
    {"storeRecentMessages", StoreRecentMessages, Access::Changes},
    {"initializePlayerCharacters", InitializePlayerCharacters, Access::Changes},
    {"setCharacterData", SetCharacterData, Access::Changes},
    {"levelUpSkills", LevelUpSkills, Access::Changes},
    {"levelUpCharacter", LevelUpCharacter, Access::Changes},
    {"grantGiftItems", GrantGiftItems, Access::Changes},
    {"getActiveTours", GetActiveTours, Access::Changes},
    {"replaceActiveTour", ReplaceActiveTour, Access::Changes, DraftReplaceActiveTour},
    {"startTourStage", StartTourStage, Access::Changes},
    {"finishTourStage", FinishTourStage, Access::Changes},
    {"getNextRewards", GetNextRewards, Access::Changes},
    {"getShopContents", GetShopContents, Access::Changes},
    {"makePurchase", MakePurchase, Access::Changes},
    {"convertCurrency", ConvertCurrency, Access::Changes},
    {"getStoreKey", GetStoreKey, Access::Reads},
    {"redeemStoreReceipt", RedeemStoreReceipt, Access::Changes},
    {"checkRealMoneyPendingPurchases", CheckRealMoneyPendingPurchases, Access::Reads},
    {"getRealMoneyPendingPurchases", GetRealMoneyPendingPurchases, Access::Changes},
    {"fortuneWheelIsOpen", FortuneWheelIsOpen, Access::Changes},
    {"fortuneWheelGet", FortuneWheelGet, Access::Changes},
    {"fortuneWheelConsumeSpin", FortuneWheelConsumeSpin, Access::Changes},
    {"fortuneWheelPurchaseRefresh", FortuneWheelPurchaseRefresh, Access::Changes},
    {"getTutorialCompleteGacha", GetTutorialCompleteGacha, Access::Changes},
    {"getTutorialSkillUpgradeGacha", GetTutorialSkillUpgradeGacha, Access::Changes},
    {"activateStarterPack", ActivateStarterPack, Access::Changes},
};

/// Carries a function's refusal out of its transaction, apart from the failures of the request itself.
struct Refusal {
  BackendErrorCode Code;
  std::string Message;
};

// The function sees the same server, title, database, time, random source and caller as the
// request, but its arguments are those inside FunctionParameter and not the request's own.
Call WithParameter(const Json& parameter, const Call& outer) {
  return {outer.Server, outer.Title, outer.Db, Arguments(parameter), outer.Now, outer.Random, outer.Caller};
}

// Passes on the result of the work and translates its refusals. Refusal has no base in common with
// the errors caught here, so it stays distinguishable from an ApiError that the request raises
// around the function.
template <class Work>
auto Refusing(const Work& work) {
  try {
    return work();
  } catch (const ApiError& error) {
    throw Refusal{error.Code, error.what()};
  } catch (const JsonError& error) {
    // Arguments that are missing or of the wrong type are the usual source of a JsonError, so it
    // is reported as bad parameters.
    throw Refusal{BackendErrorCode::InvalidParams, error.what()};
  }
}

Json RunFunction(const CloudFunction& function, const Json& parameter, const Call& outer) {
  Call call = WithParameter(parameter, outer);
  return Refusing([&] { return function.Run(call); });
}

/// A draft that refuses leaves the function to run whole in the writer's turn, and to refuse there, unless a
/// resend finds its answer first.
Request::Drafted DraftFunction(const CloudFunction& function, const Json& parameter, const Call& snapshot) {
  Call call = WithParameter(parameter, snapshot);
  Request::Drafted drafted;
  try {
    drafted = function.Draft(call);
  } catch (const ApiError&) {
    return {};
  } catch (const JsonError&) {
    return {};
  }
  // An empty draft must be returned as empty: the lambda below would count as a draft even with
  // nothing inside to call.
  if (!drafted) return {};
  // The draft and the parameter are held by value, because this lambda is called after
  // DraftFunction has returned.
  return [drafted = std::move(drafted), parameter](Call& outer) {
    // Built from the call of the writer's turn. The one that the draft was worked out with belongs
    // to the snapshot.
    Call call = WithParameter(parameter, outer);
    // The second half of a draft can refuse as well, and its refusal has to reach the reply just
    // as one from RunFunction does.
    return Refusing([&] { return drafted(call); });
  };
}

}  // namespace

Json operations::ExecuteCloudScript(const Request& request) {
  CloudScriptReply reply{.FunctionName = request.Args.Text("FunctionName")};
  const CloudFunction* function = std::ranges::find(FUNCTIONS, reply.FunctionName, &CloudFunction::Name);
  // This check and the next stand outside Refusing and the `try` below, so a failure here fails
  // the request and is not reported as a script error.
  RefuseUnless(function != std::end(FUNCTIONS), BackendErrorCode::UnknownOperation,
               "There is no such function");
  const Json& parameter = request.Args.All()["FunctionParameter"];
  // Null is accepted for functions that take no arguments.
  RefuseUnless(parameter.IsObject() || parameter.IsNull(), BackendErrorCode::InvalidParams,
               "FunctionParameter must be an object");

  // Captures by reference, which holds because the request is read or changed before this function
  // returns.
  const auto work = [&](Call& call) { return RunFunction(*function, parameter, call); };
  Request::Draft draft;
  // Left empty for a function without a draft, which then runs whole in the writer's turn.
  if (function->Draft) draft = [&](Call& snapshot) { return DraftFunction(*function, parameter, snapshot); };
  try {
    reply.FunctionResult =
        function->Needs == Access::Reads ? request.Read(work) : request.Change(work, draft);
  } catch (const Refusal& refusal) {
    // The assignment above did not happen, so the reply carries the error and no result from the
    // function.
    reply.Error = {.Error = std::string(BackendErrorName(refusal.Code)), .Message = refusal.Message};
  }
  return ToJson(reply);
}

}  // namespace tarvo
