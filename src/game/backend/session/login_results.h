// How log-ins, links and other account operations end.
#pragma once

#include <functional>
#include <optional>

#include "core/progression/backend_error.h"

namespace tarvo {

enum class LoginReturn { LOGIN_SUCCESS, LOGIN_FAILURE, LOGIN_FAILURE_NO_SERVICE };

enum class LinkReturn {
  LINK_ACCOUNT_SUCCESS,
  LINK_ACCOUNT_ALREADY_LINKED,
  LINK_ACCOUNT_ALREADY_CLAIMED,
  LINK_ACCOUNT_ERROR,
  LINK_ACCOUNT_ERROR_NO_SERVICE,
};

/// Empty on success.
using OptionalError = std::optional<tarvocore::BackendError>;

using LoginCallback = std::function<void(LoginReturn)>;
using LinkCallback = std::function<void(LinkReturn)>;
using PlayFabCallback = std::function<void(const OptionalError&)>;

/// Calls a callback that its caller may have left empty.
template <class Callback, class... Args>
void CallIfSet(const Callback& callback, Args&&... args) {
  if (callback) callback(std::forward<Args>(args)...);
}

/// Lets an action, which may be empty, stand in for a callback with arguments.
inline auto IgnoringArguments(std::function<void()> action) {
  return [action = std::move(action)](const auto&...) { CallIfSet(action); };
}

}  // namespace tarvo
