/*
 * Appends each event as one JSON line and moves the file aside when the next line would not fit.
 * One `error` runs through all the steps, and the line is written only if it ends up clear.
 */
#include "services/event_file.h"

#include <fstream>

#include "base/fields.h"
#include "engine/os/device.h"
#include "engine/time/time.h"

namespace tarvo {

std::filesystem::path EventFile::Path() {
  return Device::DataFolder() / "events.jsonl";
}

void EventFile::Append(std::string_view service, std::string_view kind, std::string_view name,
                       const EventAttributes& attributes) {
  const std::string line = Json::Object({{"time", Time::UtcNow().ToString()},
                                         {"service", service},
                                         {"kind", kind},
                                         {"name", name},
                                         {"attributes", ToJson(attributes)}})
                               .Dump();
  const auto path = Path();
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  // Usually the first event, with no file yet. Creating the folder clears `error` when it
  // succeeds.
  if (error) {
    std::filesystem::create_directories(path.parent_path(), error);
  } else if (size + line.size() >= MAX_BYTES) {
    std::filesystem::rename(path, path.parent_path() / "events.old.jsonl", error);
  }
  if (!error) std::ofstream(path, std::ios::app) << line << '\n';
}

}  // namespace tarvo
