// Internal to the profile functions: the line rules that reading and
// writing share.
#pragma once

#include <algorithm>
#include <cwctype>
#include <string>

namespace orvo::platform::profile {

inline std::wstring Trim(std::wstring s) {
  const auto notSpace = [](wchar_t c) { return !std::iswspace(static_cast<wint_t>(c)); };
  s.erase(s.begin(), std::find_if(s.begin(), s.end(), notSpace));
  s.erase(std::find_if(s.rbegin(), s.rend(), notSpace).base(), s.end());
  return s;
}

// Section and key names compare without regard to case.
inline bool SameName(const std::wstring& a, const std::wstring& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::towlower(static_cast<wint_t>(a[i])) != std::towlower(static_cast<wint_t>(b[i]))) return false;
  }
  return true;
}

// The name of a "[section]" line (trimmed line given), or false.
inline bool SectionName(const std::wstring& line, std::wstring& name) {
  if (line.empty() || line[0] != L'[') return false;
  const auto close = line.find(L']');
  name = close == std::wstring::npos ? std::wstring() : Trim(line.substr(1, close - 1));
  return true;
}

// The key of a "key=value" line (trimmed line given), or false for comments
// and other lines.
inline bool KeyName(const std::wstring& line, std::wstring& key) {
  if (line.empty() || line[0] == L';') return false;
  const auto eq = line.find(L'=');
  if (eq == std::wstring::npos) return false;
  key = Trim(line.substr(0, eq));
  return true;
}

}  // namespace orvo::platform::profile
