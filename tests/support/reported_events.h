#pragma once

#include <vector>

#include "base/fields.h"
#include "base/files.h"
#include "base/strings.h"
#include "services/event_file.h"

namespace tarvo {

/// The attributes of each report of that name in this profile's event file, oldest first.
inline std::vector<EventAttributes> ReportedEvents(std::string_view name) {
  std::vector<EventAttributes> events;
  for (const std::string& line : Split(ReadFile(EventFile::Path()).value_or(""), '\n')) {
    const Json event = line.empty() ? Json() : Json::Parse(line);
    if (event["name"] == Json(name)) events.push_back(FromJson<EventAttributes>(event["attributes"]));
  }
  return events;
}

}  // namespace tarvo
