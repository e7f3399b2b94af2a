#include "platform/sys/profile.h"

#include <algorithm>
#include <cwctype>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "platform/base/textconv.h"

namespace {

std::wstring Trim(std::wstring s) {
  const auto notSpace = [](wchar_t c) { return !std::iswspace(static_cast<wint_t>(c)); };
  s.erase(s.begin(), std::find_if(s.begin(), s.end(), notSpace));
  s.erase(std::find_if(s.rbegin(), s.rend(), notSpace).base(), s.end());
  return s;
}

bool SameName(const std::wstring& a, const std::wstring& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::towlower(static_cast<wint_t>(a[i])) != std::towlower(static_cast<wint_t>(b[i]))) return false;
  }
  return true;
}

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
  if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
  std::wistringstream lines(orvo::platform::NarrowToWide(text));
  std::wstring line;
  bool inSection = false;
  while (std::getline(lines, line)) {
    line = Trim(line);
    if (line.empty() || line[0] == L';') continue;
    if (line[0] == L'[') {
      const auto close = line.find(L']');
      inSection = close != std::wstring::npos && SameName(Trim(line.substr(1, close - 1)), section);
      continue;
    }
    if (!inSection) continue;
    const auto eq = line.find(L'=');
    if (eq == std::wstring::npos) continue;
    if (SameName(Trim(line.substr(0, eq)), key)) return Unquote(Trim(line.substr(eq + 1)));
  }
  return std::nullopt;
}

}  // namespace

DWORD GetPrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR defaultValue, LPWSTR buffer, DWORD size,
                               LPCWSTR file) {
  if (!buffer || size == 0) return 0;
  std::wstring value;
  std::optional<std::wstring> found;
  if (section && key && file) found = ReadValue(file, Trim(section), Trim(key));
  if (found) {
    value = *found;
  } else if (defaultValue) {
    value = defaultValue;
    while (!value.empty() && value.back() == L' ') value.pop_back();
  }
  orvo::platform::CopyWide(buffer, size, value);
  return static_cast<DWORD>(std::min<size_t>(value.size(), size - 1));
}
