/*
 * Serves content files to requests whose token matches the one computed from the content key, the
 * path and the expiry. The signature is checked before the expiry, so only a correctly signed
 * address is told that it has expired.
 */
#include "server/http/content_route.h"

#include "base/files.h"
#include "base/strings.h"
#include "server/accounts/secrets.h"
#include "server/backend.h"

namespace tarvo {
namespace {

// The name comes with its `=`, so that `e=` does not match a longer name such as `ex=`. The first
// match wins, and its value is not percent-decoded.
std::string QueryValue(const std::string& query, std::string_view nameAndSign) {
  for (const std::string& pair : Split(query, '&')) {
    if (pair.starts_with(nameAndSign)) return pair.substr(nameAndSign.size());
  }
  return "";
}

}  // namespace

HttpResponse ServeContent(const Backend& backend, const HttpRequest& request) {
  const std::string path = request.Path.substr(CONTENT_PREFIX.size());
  const auto expiry = ParseInt64(QueryValue(request.Query, "e="));
  const std::string token = QueryValue(request.Query, "st=");
  if (!expiry || !SecretsMatch(token, tarvocore::ContentToken(backend.ContentKey, path, *expiry))) {
    return {.Status = 403, .Body = "Bad signature"};
  }
  if (*expiry < backend.Now().UnixSeconds()) return {.Status = 410, .Body = "Expired"};

  // `Count` is the number of segments that a path must have, here 5.
  enum Segment { TitleId, Version, Platform, Tier, Name, Count };
  const std::vector<std::string> segments = Split(path, '/');
  if (segments.size() == Count && segments[TitleId] == tarvocore::TITLE_ID &&
      segments[Version] == tarvocore::CONTENT_VERSION && IsPlainFileName(segments[Name])) {
    const std::filesystem::path file = backend.Settings.ContentDirectory / segments[Name];
    // With an error code, a failed lookup does not throw but ends in the 404 below.
    std::error_code ignored;
    if (is_regular_file(file, ignored)) return {.ContentType = "application/octet-stream", .File = file};
  }
  return {.Status = 404, .Body = "Not found"};
}

}  // namespace tarvo
