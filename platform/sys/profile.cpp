/*
 * GetPrivateProfileStringW reads the whole file again on each call, drops a UTF-8 byte order mark
 * and splits the text into lines. It then walks them with the section and key rules it shares with
 * the writer. The first matching key in file order wins. When there is no match, the default is
 * used with its trailing spaces removed.
 */
#include "platform/sys/profile.h"

#include <algorithm>
#include <cwctype>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "platform/base/textconv.h"
#include "platform/sys/profile_lines.h"

namespace {

using orvo::platform::profile::SameName;
using orvo::platform::profile::Trim;

// "\"abc\"" and "'abc'" give abc; "'abc\"" and a lone quote character stay as they are.
std::wstring Unquote(std::wstring v) {
  if (v.size() >= 2 && (v.front() == L'"' || v.front() == L'\'') && v.back() == v.front()) {
    return v.substr(1, v.size() - 2);
  }
  return v;
}

std::optional<std::wstring> ReadValue(const std::wstring& file, const std::wstring& section, const std::wstring& key) {
  std::ifstream in(orvo::platform::WideToNarrow(file), std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream raw;
  raw << in.rdbuf();
  std::string text = raw.str();
  // Without this, the mark would sit before the first header's '[' and hide that section.
  if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
  std::wistringstream lines(orvo::platform::NarrowToWide(text));
  std::wstring line;
  bool inSection = false;
  while (std::getline(lines, line)) {
    line = Trim(line);
    std::wstring name;
    if (orvo::platform::profile::SectionName(line, name)) {
      // A header without ']' ends the current section without opening one. Every header with the
      // wanted name opens it again, so a section that appears twice is searched in both places.
      inSection = line.find(L']') != std::wstring::npos && SameName(name, section);
      continue;
    }
    if (!inSection || !orvo::platform::profile::KeyName(line, name)) continue;
    // The value starts after the first '=': "Path = a=b" gives "a=b", which is then trimmed and
    // unquoted.
    if (SameName(name, key)) return Unquote(Trim(line.substr(line.find(L'=') + 1)));
  }
  return std::nullopt;
}

}  // namespace

DWORD GetPrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR defaultValue, LPWSTR buffer, DWORD size,
                               LPCWSTR file) {
  if (!buffer || size == 0) return 0;
  std::wstring value;
  std::optional<std::wstring> found;
  // A null section, key or file skips the file and falls back to the default.
  if (section && key && file) found = ReadValue(file, Trim(section), Trim(key));
  if (found) {
    value = *found;
  } else if (defaultValue) {
    value = defaultValue;
    while (!value.empty() && value.back() == L' ') value.pop_back();
  }
  orvo::platform::CopyWide(buffer, size, value);
  // The count matches what CopyWide kept: a 10-character value with size 4 copies and reports 3.
  return static_cast<DWORD>(std::min<size_t>(value.size(), size - 1));
}
