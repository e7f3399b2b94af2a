// Stepping one field of a date typed in the short date pattern: the field
// that holds the end of the selection goes up or down by one, wrapping at
// its limits, and is written back in the width its pattern field asks for.
#pragma once

#include <string>

namespace orvo::controls {

struct DateFieldStep {
  std::wstring text;  // the whole text after the step
  int fieldStart = 0;  // the stepped field, in the new text
  int fieldEnd = 0;
  int replacedEnd = 0;  // where the field ended in the old text
  std::wstring value;   // the field's new text
};

// `separators`: the characters that part the fields; `pattern`: the short
// date pattern, its fields parted by `patternSeparator`.
DateFieldStep StepDateField(const std::wstring& text, int selectionEnd, bool up, const std::wstring& separators,
                            const std::wstring& pattern, wchar_t patternSeparator);

}  // namespace orvo::controls
