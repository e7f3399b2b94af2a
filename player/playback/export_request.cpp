/*
 * Builds what an export sends to reach a recording: a JSON command body for relay cameras with
 * commands, otherwise an HTTP URL, both carrying the start as UTC seconds. It also derives the
 * clip's file name from the caption and start time, replacing reserved characters and cutting it
 * to NAME_MAX bytes, and joins it to the folder only when it stays a single name.
 */
#include "player/playback/export_request.h"

#include <json/json.h>

#include <algorithm>
#include <climits>
#include <string>

#include "platform/base/textconv.h"
#include "player/playback/parsers/utc_time.h"

namespace {

std::string Narrow(const CString& text) { return orvo::platform::WideToNarrow(text.GetString()); }

bool IsReservedInFileName(wchar_t c) {
  return c < 0x20 || c == 0x7F || c == L'/' || c == L'\\' || c == L':' || c == L'*' || c == L'?' || c == L'"' ||
         c == L'<' || c == L'>' || c == L'|';
}

}  // namespace

bool ExportUsesRelay(const CameraRecord& camera) { return IsYes(camera.UseStreamingServer); }

bool ExportUsesRelayCommands(const CameraRecord& camera) {
  return ExportUsesRelay(camera) && camera.RelayEnabled == L"true";
}

CString BuildExportRequest(const DayIndex& table, const SYSTEMTIME& start, const CameraRecord& camera,
                           const CString& host, const CString& cgi, const CString& user, const CString& password) {
  // The slot index within the hour, e.g. minute 5 second 37 gives 337 / 10 = slot 33.
  const int slot = (start.wMinute * 60 + start.wSecond) / SLOT_SECONDS;
  if (start.wHour >= DAY_HOURS || slot >= SLOTS_PER_HOUR || table.hours[start.wHour].kind[slot] == SLOT_NONE) {
    return CString();
  }
  const int32_t time = UtcSeconds(start);
  if (ExportUsesRelayCommands(camera)) {
    Json::Value body(Json::objectValue);
    body["APP"] = "orvocms";
    body["CAMID"] = Narrow(camera.MacAddress);
    body["DATETIME"] = time;
    body["ID"] = Narrow(user);
    body["PW"] = Narrow(password);
    return CString(orvo::platform::NarrowToWide(Json::StyledWriter().write(body)).c_str());
  }
  CString url;
  url.Format(L"http://%s/user/%s?cmd=get_images&time=%d&type=1", host.GetString(), cgi.GetString(), time);
  return url;
}

CString ExportFileName(const CString& caption, const SYSTEMTIME& start, int number) {
  std::wstring safe(caption.GetString());
  for (wchar_t& c : safe) {
    if (IsReservedInFileName(c)) c = L'_';
  }
  // The search resumes at `at` after each replacement, and the inserted "__" holds no dot, so the
  // loop ends; "..." becomes "__.".
  for (std::size_t at = safe.find(L".."); at != std::wstring::npos; at = safe.find(L"..", at)) {
    safe.replace(at, 2, L"__");
  }
  CString rest;
  rest.Format(L"_%04d-%02d-%02d %02d-%02d-%02d", start.wYear, start.wMonth, start.wDay, start.wHour, start.wMinute,
              start.wSecond);
  if (number > 1) rest += CString(L" (") + CString(std::to_wstring(number).c_str()) + L")";
  rest += L".avi";
  // The caption keeps the whole characters whose UTF-8 bytes fit beside the
  // rest of the name.
  const std::size_t room = NAME_MAX - std::min<std::size_t>(NAME_MAX, Narrow(rest).size());
  std::size_t bytes = 0;
  std::size_t kept = 0;
  // Each character is converted alone so its UTF-8 byte count adds up exactly; the loop stops at
  // the first character that would pass `room`, leaving `kept` as the count that fits.
  for (; kept < safe.size(); ++kept) {
    bytes += orvo::platform::WideToNarrow(std::wstring_view(&safe[kept], 1)).size();
    if (bytes > room) break;
  }
  safe.resize(kept);
  return CString(safe.c_str()) + rest;
}

CString ExportFilePath(const CString& folder, const CString& name) {
  const std::wstring text(name.GetString());
  // A name with a separator, or one that is "." or "..", would point outside the folder or at the
  // folder itself.
  if (folder.IsEmpty() || text.empty() || text.find_first_of(L"/\\") != std::wstring::npos || text == L"." ||
      text == L"..") {
    return CString();
  }
  return folder + L"/" + name;
}
