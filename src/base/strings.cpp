/*
 * Cuts, compares and converts text byte by byte, and translates between UTF-8 and code points. The
 * number parsers share one template that trims the text and then demands a full match. The decoder
 * takes code points one at a time from the front of a view that shrinks as it goes. Bad input
 * shows in the result: an empty optional from the parsers, a replacement character from the
 * decoder.
 */
#include "base/strings.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>

namespace tarvo {
namespace {

constexpr char32_t REPLACEMENT = 0xFFFD;

char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

char Upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

template <class T>
std::optional<T> ParseNumber(std::string_view text) {
  text = Trim(text);
  // `from_chars` accepts a minus but no plus, so one plus is dropped here. "+-5" keeps its plus
  // and therefore fails, instead of passing as -5.
  if (text.starts_with('+') && !text.starts_with("+-")) text.remove_prefix(1);
  T number{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // Stopping short of the end rejects "12a", and a value out of range sets `error`. The finite
  // check is for floats, since `from_chars` also reads "inf" and "nan".
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(number)) return std::nullopt;
  return number;
}

// The decoder also compares this with the length it has read, to find overlong forms.
int Utf8Length(char32_t code) {
  return code < 0x80 ? 1 : code < 0x800 ? 2 : code < 0x10000 ? 3 : 4;
}

// Needs a text that is not empty and takes at least one byte, so a loop over it ends. A byte that
// breaks a sequence stays in place to start the next one: E2 41 gives U+FFFD and then 'A'.
char32_t TakeCodePoint(std::string_view& text) {
  const auto lead = static_cast<unsigned char>(text.front());
  text.remove_prefix(1);
  // The leading one bits give the length of the sequence: 0xE2 is 11100010, so 3. None means
  // ASCII; a single one marks a continuation byte, which cannot lead.
  const int length = std::countl_one(lead);
  if (length == 0) return lead;
  if (length == 1 || length > 4) return REPLACEMENT;

  // Keeps the lead's payload bits: for length 3 the mask is 0x0F, so 0xE2 leaves 2.
  char32_t code = lead & (0x7F >> length);
  for (int i = 1; i < length; ++i) {
    if (text.empty() || (text.front() & 0xC0) != 0x80) return REPLACEMENT;
    code = code << 6 | (text.front() & 0x3F);
    text.remove_prefix(1);
  }
  const bool isSurrogate = code >= 0xD800 && code <= 0xDFFF;
  // C0 80 decodes to 0, which needs one byte and not two, so it is refused as overlong.
  return Utf8Length(code) != length || code > 0x10FFFF || isSurrogate ? REPLACEMENT : code;
}

}  // namespace

std::vector<std::string> Split(std::string_view text, char separator) {
  std::vector<std::string> pieces;
  for (auto end = text.find(separator); end != text.npos; end = text.find(separator)) {
    pieces.emplace_back(text.substr(0, end));
    text.remove_prefix(end + 1);
  }
  // What follows the last separator is a piece even when empty: "a," gives "a" and "".
  pieces.emplace_back(text);
  return pieces;
}

std::string Join(const std::vector<std::string>& pieces, std::string_view separator) {
  std::string text;
  for (const auto& piece : pieces) {
    // Compares addresses, not contents, so a later piece equal to the first still gets its
    // separator.
    if (&piece != &pieces.front()) text += separator;
    text += piece;
  }
  return text;
}

void AppendNumbers(std::string& text, std::initializer_list<int> numbers) {
  std::array<char, 12> digits;  // The longest int and its sign.
  for (const int number : numbers) {
    if (!text.empty()) text += ',';
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), number).ptr;
    text.append(digits.data(), end);
  }
}

std::string_view Trim(std::string_view text) {
  constexpr std::string_view SPACE = " \t\n\v\f\r";
  // For blank text the search gives npos, which `min` turns into the whole length.
  text.remove_prefix(std::min(text.find_first_not_of(SPACE), text.size()));
  // On an empty view the search gives npos, and npos + 1 wraps to 0, so the result is empty.
  return text.substr(0, text.find_last_not_of(SPACE) + 1);
}

std::string ToLower(std::string_view text) {
  std::string result(text);
  std::ranges::transform(result, result.begin(), Lower);
  return result;
}

std::string ToUpper(std::string_view text) {
  std::string result(text);
  std::ranges::transform(result, result.begin(), Upper);
  return result;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, {}, Lower, Lower);
}

bool ContainsText(std::string_view text, std::string_view piece) {
  return text.find(piece) != text.npos;
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
  std::string result;
  // An empty `from` would match at 0 forever without shortening `text`. Replacements are not
  // searched again, so `to` may contain `from`.
  for (auto at = text.find(from); at != text.npos && !from.empty(); at = text.find(from)) {
    result.append(text.substr(0, at)).append(to);
    text.remove_prefix(at + from.size());
  }
  return result.append(text);
}

std::optional<int> ParseInt(std::string_view text) {
  return ParseNumber<int>(text);
}

std::optional<std::int64_t> ParseInt64(std::string_view text) {
  return ParseNumber<std::int64_t>(text);
}

std::optional<float> ParseFloat(std::string_view text) {
  return ParseNumber<float>(text);
}

std::optional<bool> ParseBool(std::string_view text) {
  if (EqualsIgnoreCase(Trim(text), "true")) return true;
  if (EqualsIgnoreCase(Trim(text), "false")) return false;
  return std::nullopt;
}

std::u32string DecodeUtf8(std::string_view text) {
  std::u32string codes;
  while (!text.empty()) {
    codes += TakeCodePoint(text);
  }
  return codes;
}

std::string EncodeUtf8(std::u32string_view text) {
  constexpr unsigned LEAD_MARKS[] = {0x00, 0xC0, 0xE0, 0xF0};
  std::string bytes;
  for (const char32_t code : text) {
    int following = Utf8Length(code) - 1;
    // U+20AC has two following bytes: the lead is 0xE0 | 2 = 0xE2, then the loop adds 0x82 and
    // 0xAC.
    bytes += static_cast<char>(LEAD_MARKS[following] | code >> 6 * following);
    while (following-- > 0) {
      bytes += static_cast<char>(0x80 | (code >> 6 * following & 0x3F));
    }
  }
  return bytes;
}

}  // namespace tarvo
