/*
 * Gives the launch settings their default ids and joins paths to the server's address.
 */
#include "services/launch_settings.h"

#include "core/progression/backend_api.h"
#include "engine/scene/engine.h"

namespace tarvo {

LaunchSettings::LaunchSettings() : TitleId(tarvocore::TITLE_ID), ChatAppId(tarvocore::CHAT_APP_ID) {}

LaunchSettings& LaunchSettings::Current() {
  return Engine::Service<LaunchSettings>();
}

std::string LaunchSettings::UrlOf(std::string_view path) const {
  return ServerUrl.substr(0, ServerUrl.find_last_not_of('/') + 1).append(path);
}

}  // namespace tarvo
