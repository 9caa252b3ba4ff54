#pragma once

#include <cstddef>
#include <stdexcept>
#include <string_view>

namespace tarvocore {

/// Title data that the rules cannot work with. The text says what is wrong and where.
class TitleDataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

void RequirePositive(std::string_view field, int value);
void RequireEntries(std::string_view field, size_t count, size_t minimum = 1);

}  // namespace tarvocore
