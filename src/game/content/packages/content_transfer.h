#pragma once

#include <memory>
#include <optional>
#include <string>

namespace tarvo {

class WebRequest;

/// One file on its way from the server or, when the address is an absolute path, from the disk.
class ContentTransfer {
 public:
  explicit ContentTransfer(const std::string& address);

  bool IsDone() const;
  float Progress() const;
  void Abort();

  /// Once done: empty when the whole file has come.
  std::string Error() const;
  int StatusCode() const;
  const std::string& Body() const;

 private:
  std::shared_ptr<WebRequest> request;
  std::optional<std::string> localFile;
};

}  // namespace tarvo
