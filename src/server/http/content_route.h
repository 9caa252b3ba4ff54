#pragma once

#include "server/http/http_server.h"

namespace tarvo {

class Backend;

inline constexpr std::string_view CONTENT_PREFIX = "/content/";

/// Checks a signed address below `CONTENT_PREFIX` and answers with its file. All platforms and tiers share
/// the files of one folder.
HttpResponse ServeContent(const Backend& backend, const HttpRequest& request);

}  // namespace tarvo
