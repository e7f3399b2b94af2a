// CString: the class library's wide text, over std::wstring, and CStringA,
// its narrow twin. Format strings follow the Windows convention: in a wide
// format "%s" and "%c" take wide arguments and "%S" a narrow text.
#pragma once

#include <cstdarg>
#include <string>
#include <string_view>

#include "platform/base/wintypes.h"

class CString {
 public:
  CString() = default;
  CString(const wchar_t* s) : text_(s ? s : L"") {}
  CString(const wchar_t* s, int length) : text_(s ? std::wstring(s, static_cast<size_t>(length)) : std::wstring()) {}
  CString(std::wstring s) : text_(std::move(s)) {}
  CString(std::wstring_view s) : text_(s) {}
  CString(wchar_t c, int repeat = 1) : text_(static_cast<size_t>(repeat > 0 ? repeat : 0), c) {}
  // Narrow text in the system code page (UTF-8).
  explicit CString(const char* narrow);

  int GetLength() const { return static_cast<int>(text_.size()); }
  BOOL IsEmpty() const { return text_.empty(); }
  void Empty() { text_.clear(); }
  wchar_t GetAt(int i) const { return text_.at(static_cast<size_t>(i)); }
  void SetAt(int i, wchar_t c) { text_.at(static_cast<size_t>(i)) = c; }
  wchar_t operator[](int i) const { return GetAt(i); }

  operator const wchar_t*() const { return text_.c_str(); }
  const wchar_t* GetString() const { return text_.c_str(); }
  const std::wstring& str() const { return text_; }
  std::wstring& str() { return text_; }

  void Format(const wchar_t* format, ...);
  void AppendFormat(const wchar_t* format, ...);
  // Loads string `id` from the current resource module; FALSE when absent
  // (the text is then empty).
  BOOL LoadString(UINT id);

  CString& MakeLower();
  CString& MakeUpper();
  CString& Trim();
  CString& TrimLeft();
  CString& TrimRight();
  CString Left(int count) const;
  CString Right(int count) const;
  CString Mid(int first) const;
  CString Mid(int first, int count) const;
  int Find(wchar_t c, int start = 0) const;
  int Find(const wchar_t* sub, int start = 0) const;
  int ReverseFind(wchar_t c) const;
  int Replace(const wchar_t* from, const wchar_t* to);
  int Compare(const wchar_t* other) const;
  int CompareNoCase(const wchar_t* other) const;

  // Raw buffer access with the class library's contract: the caller may
  // write up to `minLength` characters plus a terminator, then calls
  // ReleaseBuffer to cut the text at its terminator.
  wchar_t* GetBuffer(int minLength);
  wchar_t* GetBuffer() { return GetBuffer(GetLength()); }
  void ReleaseBuffer(int newLength = -1);

  CString& operator=(const wchar_t* s) { text_ = s ? s : L""; return *this; }
  CString& operator+=(const CString& s) { text_ += s.text_; return *this; }
  CString& operator+=(const wchar_t* s) { if (s) text_ += s; return *this; }
  CString& operator+=(wchar_t c) { text_ += c; return *this; }

  friend CString operator+(const CString& a, const CString& b) { return CString(a.text_ + b.text_); }
  friend CString operator+(const CString& a, const wchar_t* b) { return CString(a.text_ + (b ? b : L"")); }
  friend CString operator+(const wchar_t* a, const CString& b) { return CString((a ? a : L"") + b.text_); }
  friend CString operator+(const CString& a, wchar_t c) { return CString(a.text_ + c); }
  friend bool operator==(const CString& a, const CString& b) { return a.text_ == b.text_; }
  friend bool operator==(const CString& a, const wchar_t* b) { return a.text_ == (b ? b : L""); }
  friend bool operator!=(const CString& a, const CString& b) { return !(a == b); }
  friend bool operator!=(const CString& a, const wchar_t* b) { return !(a == b); }
  friend bool operator<(const CString& a, const CString& b) { return a.text_ < b.text_; }

 private:
  std::wstring text_;
};

class CStringA {
 public:
  CStringA() = default;
  CStringA(const char* s) : text_(s ? s : "") {}
  CStringA(const char* s, int length) : text_(s ? std::string(s, static_cast<size_t>(length)) : std::string()) {}
  CStringA(std::string s) : text_(std::move(s)) {}
  // Wide text converted to the system code page (UTF-8).
  explicit CStringA(const wchar_t* wide);
  explicit CStringA(const CString& wide) : CStringA(wide.GetString()) {}

  int GetLength() const { return static_cast<int>(text_.size()); }
  BOOL IsEmpty() const { return text_.empty(); }
  operator const char*() const { return text_.c_str(); }
  const char* GetString() const { return text_.c_str(); }
  const std::string& str() const { return text_; }
  void Format(const char* format, ...);
  CStringA& operator+=(const char* s) { if (s) text_ += s; return *this; }
  friend bool operator==(const CStringA& a, const char* b) { return a.text_ == (b ? b : ""); }

 private:
  std::string text_;
};

// Wide format with the Windows meaning of %s/%c/%S, into a std::wstring.
std::wstring FormatWide(const wchar_t* format, std::va_list args);
