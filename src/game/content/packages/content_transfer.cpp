/*
 * Fetches one file in the way its address calls for: with a leading slash it is read whole in the
 * constructor, and otherwise a web request starts, whose state the methods pass on.
 */
#include "game/content/packages/content_transfer.h"

#include "base/files.h"
#include "engine/os/web_request.h"

namespace tarvo {

ContentTransfer::ContentTransfer(const std::string& address) {
  if (address.starts_with('/')) {
    localFile = ReadFile(address);
  } else {
    request = WebRequest::Get(address);
  }
}

bool ContentTransfer::IsDone() const {
  return !request || request->IsDone();
}

float ContentTransfer::Progress() const {
  return request ? request->Progress() : 1;
}

void ContentTransfer::Abort() {
  if (request) request->Abort();
}

std::string ContentTransfer::Error() const {
  if (request) return request->Error();
  return localFile ? "" : "The file cannot be read";
}

int ContentTransfer::StatusCode() const {
  return request ? request->StatusCode() : 0;
}

const std::string& ContentTransfer::Body() const {
  // `Error` must have come back empty first: an unread local file has no value, and `value()`
  // throws.
  return request ? request->Body() : localFile.value();
}

}  // namespace tarvo
