// Writing settings files: the file is read whole, changed as a list of
// lines and put back by replace-and-rename.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cwchar>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/base/textconv.h"
#include "platform/sys/flushed_temporary.h"
#include "platform/sys/profile.h"
#include "platform/sys/profile_lines.h"

namespace {

using orvo::platform::NarrowToWide;
using orvo::platform::WideToNarrow;
namespace rules = orvo::platform::profile;

struct ProfileFile {
  std::vector<std::wstring> lines;  // as they were, without the line break
  bool bom = false;
};

// Reads the file; a missing file is an empty one.
bool ReadLines(const std::string& path, ProfileFile& file) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return errno == ENOENT;
  std::stringstream raw;
  raw << in.rdbuf();
  std::string text = raw.str();
  if (text.rfind("\xEF\xBB\xBF", 0) == 0) {
    file.bom = true;
    text.erase(0, 3);
  }
  std::wistringstream lines(NarrowToWide(text));
  std::wstring line;
  while (std::getline(lines, line)) file.lines.push_back(line);
  return true;
}

DWORD ErrnoToError(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return 3;  // ERROR_PATH_NOT_FOUND
    case EACCES:
    case EPERM:
    case EROFS:
      return ERROR_ACCESS_DENIED;
    default:
      return 29;  // ERROR_WRITE_FAULT
  }
}

// Writes a temporary file beside `path`, flushes it to the disk, renames it
// over `path` and flushes the folder. The old file stays whole until the
// rename.
bool ReplaceFile(const std::string& path, const ProfileFile& file) {
  std::string text = file.bom ? "\xEF\xBB\xBF" : "";
  for (const auto& line : file.lines) text += WideToNarrow(line) + "\n";
  struct stat old {};
  const mode_t mode = stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : [] {
    const mode_t mask = umask(0);
    umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
  }();
  std::string temp;
  if (!orvo::platform::WriteFlushedTemporary(path, text, mode, temp)) {
    SetLastError(ErrnoToError(errno));
    return false;
  }
  if (rename(temp.c_str(), path.c_str()) != 0) {
    SetLastError(ErrnoToError(errno));
    unlink(temp.c_str());
    return false;
  }
  // The new name must outlive a power loss too, or the setting just
  // reported written comes back as it was.
  orvo::platform::FlushFolderOf(path);
  return true;
}

// Index range [begin, end) of the first section named `section`: the header
// line and the lines up to the next header. begin == npos when absent.
void FindSection(const ProfileFile& file, const std::wstring& section, std::size_t& begin, std::size_t& end) {
  begin = end = std::wstring::npos;
  for (std::size_t i = 0; i < file.lines.size(); ++i) {
    std::wstring name;
    if (!rules::SectionName(rules::Trim(file.lines[i]), name)) continue;
    if (begin != std::wstring::npos) {
      end = i;
      return;
    }
    if (rules::SameName(name, section)) begin = i;
  }
  if (begin != std::wstring::npos) end = file.lines.size();
}

bool IsKeyLine(const std::wstring& line, const std::wstring& key) {
  std::wstring name;
  return rules::KeyName(rules::Trim(line), name) && rules::SameName(name, key);
}

// The line after the section's last key (blank lines and comments at its
// end stay after the new keys).
std::size_t AfterLastKey(const ProfileFile& file, std::size_t begin, std::size_t end) {
  std::size_t at = begin + 1;
  for (std::size_t i = begin + 1; i < end; ++i) {
    std::wstring name;
    if (rules::KeyName(rules::Trim(file.lines[i]), name)) at = i + 1;
  }
  return at;
}

// A value stays on one line.
std::wstring OneLine(std::wstring value) {
  for (auto& c : value) {
    if (c == L'\r' || c == L'\n') c = L' ';
  }
  return value;
}

template <class Change>
BOOL ChangeFile(LPCWSTR section, LPCWSTR file, Change change) {
  if (!section || !file) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const std::string path = WideToNarrow(file);
  ProfileFile content;
  if (!ReadLines(path, content)) {
    SetLastError(ErrnoToError(errno));
    return FALSE;
  }
  change(content, rules::Trim(section));
  return ReplaceFile(path, content) ? TRUE : FALSE;
}

}  // namespace

BOOL WritePrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR value, LPCWSTR file) {
  return ChangeFile(section, file, [&](ProfileFile& f, const std::wstring& name) {
    std::size_t begin, end;
    FindSection(f, name, begin, end);
    if (!key) {
      if (begin != std::wstring::npos) f.lines.erase(f.lines.begin() + begin, f.lines.begin() + end);
      return;
    }
    const std::wstring k = rules::Trim(key);
    if (begin == std::wstring::npos) {
      if (!value) return;
      f.lines.push_back(L"[" + name + L"]");
      f.lines.push_back(k + L"=" + OneLine(value));
      return;
    }
    for (std::size_t i = begin + 1; i < end; ++i) {
      if (!IsKeyLine(f.lines[i], k)) continue;
      if (value) {
        std::wstring existing;
        rules::KeyName(rules::Trim(f.lines[i]), existing);  // the key keeps its spelling
        f.lines[i] = existing + L"=" + OneLine(value);
      } else {
        f.lines.erase(f.lines.begin() + i);
      }
      return;
    }
    if (value) f.lines.insert(f.lines.begin() + AfterLastKey(f, begin, end), k + L"=" + OneLine(value));
  });
}

BOOL WritePrivateProfileSectionW(LPCWSTR section, LPCWSTR pairs, LPCWSTR file) {
  return ChangeFile(section, file, [&](ProfileFile& f, const std::wstring& name) {
    std::vector<std::wstring> keys;
    for (const wchar_t* p = pairs; p && *p; p += std::wcslen(p) + 1) keys.push_back(OneLine(p));
    std::size_t begin, end;
    FindSection(f, name, begin, end);
    if (begin == std::wstring::npos) {
      f.lines.push_back(L"[" + name + L"]");
      f.lines.insert(f.lines.end(), keys.begin(), keys.end());
      return;
    }
    // Comments and blank lines of the section stay; its keys are replaced.
    std::vector<std::wstring> kept;
    for (std::size_t i = begin + 1; i < end; ++i) {
      std::wstring k;
      if (!rules::KeyName(rules::Trim(f.lines[i]), k)) kept.push_back(f.lines[i]);
    }
    f.lines.erase(f.lines.begin() + begin + 1, f.lines.begin() + end);
    keys.insert(keys.end(), kept.begin(), kept.end());
    f.lines.insert(f.lines.begin() + begin + 1, keys.begin(), keys.end());
  });
}
