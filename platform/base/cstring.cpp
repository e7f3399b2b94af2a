#include "platform/base/cstring.h"

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <cwctype>
#include <vector>

#include "platform/base/textconv.h"

CString::CString(const char* narrow) : text_(orvo::platform::NarrowToWide(narrow ? narrow : "")) {}

void CString::Format(const wchar_t* format, ...) {
  std::va_list args;
  va_start(args, format);
  text_ = FormatWide(format, args);
  va_end(args);
}

void CString::AppendFormat(const wchar_t* format, ...) {
  std::va_list args;
  va_start(args, format);
  text_ += FormatWide(format, args);
  va_end(args);
}

CString& CString::MakeLower() {
  for (auto& c : text_) c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
  return *this;
}

CString& CString::MakeUpper() {
  for (auto& c : text_) c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
  return *this;
}

CString& CString::TrimLeft() {
  size_t i = 0;
  while (i < text_.size() && std::iswspace(static_cast<wint_t>(text_[i]))) ++i;
  text_.erase(0, i);
  return *this;
}

CString& CString::TrimRight() {
  while (!text_.empty() && std::iswspace(static_cast<wint_t>(text_.back()))) text_.pop_back();
  return *this;
}

CString& CString::Trim() { return TrimRight().TrimLeft(); }

CString CString::Left(int count) const {
  count = std::clamp(count, 0, GetLength());
  return CString(text_.substr(0, static_cast<size_t>(count)));
}

CString CString::Right(int count) const {
  count = std::clamp(count, 0, GetLength());
  return CString(text_.substr(text_.size() - static_cast<size_t>(count)));
}

CString CString::Mid(int first) const { return Mid(first, GetLength()); }

CString CString::Mid(int first, int count) const {
  first = std::clamp(first, 0, GetLength());
  count = std::clamp(count, 0, GetLength() - first);
  return CString(text_.substr(static_cast<size_t>(first), static_cast<size_t>(count)));
}

int CString::Find(wchar_t c, int start) const {
  if (start < 0 || start > GetLength()) return -1;
  const auto pos = text_.find(c, static_cast<size_t>(start));
  return pos == std::wstring::npos ? -1 : static_cast<int>(pos);
}

int CString::Find(const wchar_t* sub, int start) const {
  if (!sub || start < 0 || start > GetLength()) return -1;
  const auto pos = text_.find(sub, static_cast<size_t>(start));
  return pos == std::wstring::npos ? -1 : static_cast<int>(pos);
}

int CString::ReverseFind(wchar_t c) const {
  const auto pos = text_.rfind(c);
  return pos == std::wstring::npos ? -1 : static_cast<int>(pos);
}

int CString::Replace(const wchar_t* from, const wchar_t* to) {
  if (!from || !*from) return 0;
  const std::wstring f(from), t(to ? to : L"");
  int count = 0;
  size_t pos = 0;
  while ((pos = text_.find(f, pos)) != std::wstring::npos) {
    text_.replace(pos, f.size(), t);
    pos += t.size();
    ++count;
  }
  return count;
}

int CString::Compare(const wchar_t* other) const { return std::wcscmp(text_.c_str(), other ? other : L""); }

int CString::CompareNoCase(const wchar_t* other) const {
  CString a(*this), b(other ? other : L"");
  a.MakeLower();
  b.MakeLower();
  return a.Compare(b);
}

wchar_t* CString::GetBuffer(int minLength) {
  if (minLength > GetLength()) text_.resize(static_cast<size_t>(minLength));
  return text_.data();
}

void CString::ReleaseBuffer(int newLength) {
  if (newLength < 0) {
    const auto end = text_.find(L'\0');
    if (end != std::wstring::npos) text_.resize(end);
  } else {
    text_.resize(static_cast<size_t>(std::min(newLength, GetLength())));
  }
}

CStringA::CStringA(const wchar_t* wide) : text_(orvo::platform::WideToNarrow(wide ? wide : L"")) {}

void CStringA::Format(const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  std::va_list copy;
  va_copy(copy, args);
  const int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  text_.assign(n > 0 ? static_cast<size_t>(n) : 0, '\0');
  if (n > 0) std::vsnprintf(text_.data(), static_cast<size_t>(n) + 1, format, args);
  va_end(args);
}
