/*
 * Turns a failed check into a TitleDataError that names the field, the value or count found, and
 * what was needed.
 */
#include "core/data/title_data_error.h"

#include <fmt/format.h>

namespace tarvocore {

void RequirePositive(std::string_view field, int value) {
  if (value <= 0) throw TitleDataError(fmt::format("{} must be positive, but is {}", field, value));
}

void RequireEntries(std::string_view field, size_t count, size_t minimum) {
  if (count < minimum) {
    throw TitleDataError(fmt::format("{} has {} entries, but needs at least {}", field, count, minimum));
  }
}

}  // namespace tarvocore
