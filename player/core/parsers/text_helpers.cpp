/*
 * Implements the KEY=value lookups with one search and one atoi-like parser, both generic over the
 * character type and shared by the narrow and wide entry points. A tokenizer that keeps its
 * position in a cursor sits beside them.
 */
#include "player/core/parsers/text_helpers.h"

#include <climits>
#include <cstring>

#include "platform/base/textconv.h"

namespace {

template <class Char>
bool EndsValue(Char c) {
  return c == Char('&') || c == Char('\n');
}

// The value after the first occurrence of `key`, at most
// MAX_KEY_VALUE_LENGTH characters.
template <class Char>
std::basic_string_view<Char> ValueAfterKey(std::basic_string_view<Char> key, std::basic_string_view<Char> text) {
  // Without this, an empty key would match at position 0 and return the start of the text.
  if (key.empty()) return {};
  const auto at = text.find(key);
  if (at == std::basic_string_view<Char>::npos) return {};
  const auto value = text.substr(at + key.size());
  std::size_t length = 0;
  while (length < value.size() && length < MAX_KEY_VALUE_LENGTH && !EndsValue(value[length])) ++length;
  return value.substr(0, length);
}

template <class Char>
int ParseLeadingInteger(std::basic_string_view<Char> text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == Char(' ') || (text[i] >= Char('\t') && text[i] <= Char('\r')))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == Char('+') || text[i] == Char('-'))) negative = text[i++] == Char('-');
  long long value = 0;
  for (; i < text.size() && text[i] >= Char('0') && text[i] <= Char('9'); ++i) {
    value = value * 10 + (text[i] - Char('0'));
    // Stopping once past INT_MAX + 1 keeps the long long from overflowing. "-2147483648" still
    // reaches INT_MIN exactly, and "99999999999" stops early and saturates to INT_MAX.
    if (value > static_cast<long long>(INT_MAX) + 1) break;
  }
  if (negative) value = -value;
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

}  // namespace

CString GetKeyValue(const char* key, const char* text) {
  if (!key || !text) return CString();
  return CString(orvo::platform::NarrowToWide(ValueAfterKey<char>(key, text)));
}

int GetKeyValueInt(const char* key, const char* text) {
  if (!key || !text) return 0;
  return LeadingInteger(ValueAfterKey<char>(key, text));
}

CString GetReplyValue(const wchar_t* pattern, const wchar_t* reply) {
  if (!pattern || !reply) return CString();
  return CString(std::wstring(ValueAfterKey<wchar_t>(pattern, reply)));
}

int LeadingInteger(std::string_view text) { return ParseLeadingInteger(text); }
int LeadingInteger(std::wstring_view text) { return ParseLeadingInteger(text); }

bool NextToken(TokenCursor& cursor, const char* separators, std::string& token) {
  token.clear();
  if (!cursor.text) return false;
  const std::size_t length = std::strlen(cursor.text);
  if (cursor.position > length) return false;
  const char* start = cursor.text + cursor.position;
  const std::size_t span = std::strcspn(start, separators ? separators : "");
  token.assign(start, span);
  // Past the separator; past the end once the last token was handed out.
  cursor.position += span + 1;
  return true;
}

int IsZeroText(const CString& text) { return text == L"0" ? 1 : 0; }
