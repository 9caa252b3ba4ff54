#pragma once

#include <string>
#include <string_view>

namespace tarvo::JsonHelper {

/// Breaks and indents JSON text for a developer to read. It does not parse, so any text will do; brackets
/// break the line inside quotes too.
std::string FormatJson(std::string_view json);

}  // namespace tarvo::JsonHelper
