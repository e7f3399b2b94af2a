/*
 * Finds the field around the selection end by scanning outward to the separators. It picks the
 * pattern field by the field's place: first, last, or the second for a middle field. Limits and
 * print width come from that field's letters, and the number is stepped, wrapped and written back
 * in place.
 */
#include "player/controls/date_field_step.h"

#include <algorithm>
#include <cwchar>
#include <cwctype>
#include <vector>

namespace orvo::controls {

namespace {

// The defaults, 1 to 12 in two digits, are what an empty pattern field gets.
struct FieldRule {
  int lowest = 1;
  int highest = 12;
  const wchar_t* format = L"%02d";
};

// The limits and width of a pattern field such as "dd", "M" or "yyyy".
FieldRule RuleOf(const std::wstring& field) {
  if (field.empty()) return {};
  const wchar_t letter = field[0];
  const size_t n = field.size();
  FieldRule rule;
  // Two letters pad to two digits; "%0d" has no width, so it prints without padding.
  rule.format = n == 2 ? L"%02d" : L"%0d";
  if (letter == L'd' || letter == L'D') {
    rule.lowest = 1;
    rule.highest = 31;
  } else if (letter == L'M' || letter == L'm') {
    rule.lowest = 1;
    rule.highest = 12;
  } else if (letter == L'y' || letter == L'Y') {
    // A year wraps from 0 to its highest value: "y" covers 0 to 9 and "yy" covers 0 to 99.
    rule.lowest = 0;
    // Three letters or more than four read as a four-digit year.
    rule.highest = n == 1 ? 9 : n == 2 ? 99 : 9999;
    if (n >= 3) rule.format = L"%04d";
  }
  return rule;
}

}  // namespace

DateFieldStep StepDateField(const std::wstring& text, int selectionEnd, bool up, const std::wstring& separators,
                            const std::wstring& pattern, wchar_t patternSeparator) {
  const auto isSeparator = [&](wchar_t c) { return separators.find(c) != std::wstring::npos; };
  const size_t end = static_cast<size_t>(std::clamp(selectionEnd, 0, static_cast<int>(text.size())));
  size_t fieldEnd = end;
  while (fieldEnd < text.size() && !isSeparator(text[fieldEnd])) ++fieldEnd;
  size_t fieldStart = std::min(end, fieldEnd);
  while (fieldStart > 0 && !isSeparator(text[fieldStart - 1])) --fieldStart;
  const bool separatorBefore = fieldStart > 0;
  const bool separatorAfter = fieldEnd < text.size();

  std::vector<std::wstring> patternFields(1);
  for (wchar_t c : pattern) {
    if (c == patternSeparator) {
      patternFields.emplace_back();
    } else {
      patternFields.back() += c;
    }
  }
  std::wstring patternField;
  // Example: text "12/05/2024", separators "/", pattern "MM/dd/yyyy", selection end 4. The field
  // is 3 to 5 with separators on both sides, so "dd" applies; stepping up gives "12/06/2024" with
  // fieldEnd 5. A text with no separator at all takes the last pattern field.
  if (!separatorBefore && separatorAfter) {
    patternField = patternFields.front();
  } else if (!separatorAfter) {
    patternField = patternFields.size() > 1 ? patternFields.back() : std::wstring();
  } else {
    patternField = patternFields.size() > 2 ? patternFields[1] : std::wstring();
  }
  // Keep only the field's letters: a pattern may carry spaces or marks.
  std::wstring letters;
  for (wchar_t c : patternField) {
    // Only letters equal to the first one are kept, so "dd." reads as "dd".
    if (std::iswalpha(c) && (letters.empty() || c == letters[0])) letters += c;
  }
  const FieldRule rule = RuleOf(letters);

  // The number is read from the field's leading digits; a field with none reads 0, so stepping up
  // a day gives 1.
  int value = static_cast<int>(std::wcstol(text.substr(fieldStart, fieldEnd - fieldStart).c_str(), nullptr, 10));
  value += up ? 1 : -1;
  // The wrap covers one step past either end: day 31 up gives 32 and wraps to 1, and day 1 down
  // gives 31.
  if (value < rule.lowest) value = rule.highest;
  if (value > rule.highest) value = rule.lowest;
  wchar_t formatted[16];
  std::swprintf(formatted, 16, rule.format, value);

  DateFieldStep step;
  step.text = text.substr(0, fieldStart) + formatted + text.substr(fieldEnd);
  step.fieldStart = static_cast<int>(fieldStart);
  step.fieldEnd = static_cast<int>(fieldStart + std::wcslen(formatted));
  step.replacedEnd = static_cast<int>(fieldEnd);
  step.value = formatted;
  return step;
}

}  // namespace orvo::controls
