#include "player/core/camera_command_line.h"

#include <json/json.h>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/textconv.h"

namespace {

// A member as text. Strings are taken as they are, null is empty, and the
// JSON literals true and false read as "true" and "false"; members of any
// other type are not camera texts and read as empty.
CString MemberText(const Json::Value& object, const char* key) {
  if (!object.isObject()) return CString();
  const Json::Value& v = object[key];
  if (v.isString()) return CString(v.asCString());
  if (v.isBool()) return CString(v.asBool() ? L"true" : L"false");
  return CString();
}

// Splits at any of `separators`, skipping empty pieces: consecutive
// separators count as one, as the tokenizer of the plain form does.
std::vector<std::wstring> Tokens(const std::wstring& text, wchar_t separator) {
  std::vector<std::wstring> out;
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t end = text.find(separator, pos);
    const size_t stop = end == std::wstring::npos ? text.size() : end;
    if (stop > pos) out.push_back(text.substr(pos, stop - pos));
    pos = stop + 1;
  }
  return out;
}

}  // namespace

int ParsePlayerCommandLine(const CString& commandLine, CameraListBuilder* dialog, CString* languageCode) {
  const std::string narrow = orvo::platform::WideToNarrow(commandLine.str());
  Json::CharReaderBuilder builder;
  builder["collectComments"] = false;
  const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  Json::Value root;
  std::string errors;
  // A document whose root is not an object is no camera set: the caller
  // then reads the text as camera lines. The reader throws, rather than
  // fails, on nesting past its depth limit.
  try {
    if (!reader->parse(narrow.data(), narrow.data() + narrow.size(), &root, &errors) || !root.isObject()) return 0;
  } catch (const Json::Exception&) {
    return 0;
  }
  const CString language = MemberText(root, kPlayerLanguageKey);
  if (!language.IsEmpty() && languageCode) *languageCode = language;

  const Json::Value& cameras = root[kPlayerCamerasKey];
  if (!cameras.isArray() || !dialog) return 1;
  for (Json::ArrayIndex i = 0; i < cameras.size(); ++i) {
    CString fields[kCameraFieldCount];
    for (int f = 0; f < kCameraFieldCount; ++f) fields[f] = MemberText(cameras[i], kPlayerCameraKeys[f]);
    dialog->AppendCamera(fields, L"true");
  }
  return 1;
}

void ParsePlayerCameraLines(const CString& commandLine, CameraListBuilder* dialog) {
  if (!dialog) return;
  for (const auto& line : Tokens(commandLine.str(), L'\n')) {
    const auto values = Tokens(line, L'^');
    // A line of separators only names no camera.
    if (values.empty()) continue;
    CString fields[kCameraFieldCount];
    for (size_t f = 0; f < values.size() && f < kCameraFieldCount; ++f) fields[f] = CString(values[f]);
    dialog->AppendCamera(fields, L"true");
  }
}
