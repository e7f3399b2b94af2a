/*
 * Turns camera-control actions into requests. A table maps each move, zoom and focus control id to
 * its query format and relay word; the URL builders give direct CGI addresses, or empty text for a
 * bad host, port or length. The JSON builders put the camera's MAC, user and password into each
 * relay body, which BuildRelayMessage frames into a parameter block for the relay server.
 * ParseAuxOutputNames and SaysPtzDisabled read the output-names reply.
 */
#include "player/liveview/page/ptz_commands.h"

#include <algorithm>
#include <cwchar>
#include <vector>

#include <json/json.h>

#include "platform/base/textconv.h"
#include "player/core/parsers/relay_message.h"
#include "player/liveview/streams/rtsp_url.h"

namespace {

// The ids equal the IDC_ tilt, pan, zoom and focus constants; each query's %d takes the move time
// and each word is the relay's CMD.
constexpr PtzButtonCommand kButtonCommands[] = {
    {203, L"move=up&movetime=%d", "Up"},         {206, L"move=down&movetime=%d", "Down"},
    {204, L"move=left&movetime=%d", "Left"},     {205, L"move=right&movetime=%d", "Right"},
    {207, L"zoom=in&movetime=%d", "Zoom_In"},    {208, L"zoom=out&movetime=%d", "Zoom_Out"},
    {1017, L"focus=near&movetime=%d", "Focus_Near"}, {1018, L"focus=far&movetime=%d", "Focus_Far"},
};

std::string Narrow(const CString& text) { return orvo::platform::WideToNarrow(text.GetString()); }

// The camera's own part of every request body.
Json::Value CameraMembers(const CameraRecord& record) {
  Json::Value body;
  body["CAMID"] = Narrow(record.MacAddress);
  body["ID"] = Narrow(record.UserId);
  body["PW"] = Narrow(record.Password);
  return body;
}

// "http://host:port" + rest, or empty when the parts are unusable or the
// URL would not fit `capacity` characters with its terminator.
CString CameraUrl(const CameraRecord& record, const CString& rest, int capacity) {
  // Host and port are checked before formatting, so a bad record yields an empty URL instead of a
  // malformed one.
  if (!IsUrlHost(record.Url) || !IsUrlPort(record.Port)) return {};
  CString url;
  url.Format(L"http://%s:%s%s", record.Url.GetString(), record.Port.GetString(), rest.GetString());
  // Strictly shorter leaves room for the terminator: with capacity 64, 63 characters pass and 64
  // do not.
  return url.GetLength() < capacity ? url : CString();
}

CThreadParams* NewRelayBlock(const CameraRecord& record, const BYTE* message, int length) {
  // A failed build (length 0 or below) or a message over PREPARED_MESSAGE_SIZE gives null, which
  // the callers log and drop.
  if (length <= 0 || length > PREPARED_MESSAGE_SIZE) return nullptr;
  auto* params = new CThreadParams;
  params->ServerAddress = record.StreamingServerIP;
  // A port that is not a number becomes 0.
  params->ServerPort = static_cast<WORD>(std::wcstol(record.StreamingServerPort.GetString(), nullptr, 10));
  std::copy(message, message + length, params->PreparedMessage);
  params->MessageLength = length;
  params->RecordSize = 1;
  return params;
}

}  // namespace

const PtzButtonCommand* FindPtzButtonCommand(UINT controlId) {
  for (const PtzButtonCommand& command : kButtonCommands)
    if (command.controlId == controlId) return &command;
  return nullptr;
}

bool UsesRelayRoute(const CameraRecord& record) { return IsYes(record.UseStreamingServer); }

// Only the exact text "true" counts.
bool RelayTakesJson(const CameraRecord& record) { return record.RelayEnabled == L"true"; }

CString PtzCommandUrl(const CameraRecord& record, int camera, const CString& query, int capacity) {
  CString rest;
  rest.Format(L"/cgi-bin/ptz.cgi?camera=%d&%s", camera, query.GetString());
  return CameraUrl(record, rest, capacity);
}

CString AuxNamesUrl(const CameraRecord& record, int camera) {
  CString rest;
  rest.Format(L"/cgi-bin/ptz.cgi?method=inform&camera=%d", camera);
  return CameraUrl(record, rest, REQUEST_URL_LENGTH);
}

std::string PtzRelayBody(const CameraRecord& record, const std::string& word, int moveTime) {
  Json::Value body = CameraMembers(record);
  body["CMD"] = word;
  body["MOVETIME"] = moveTime;
  body["APP"] = kRelayAppName;
  return Json::StyledWriter().write(body);
}

std::string CameraCgiRelayBody(const CameraRecord& record, const std::string& cgiPath) {
  Json::Value body = CameraMembers(record);
  body["URL"] = cgiPath;
  body["APP"] = kRelayAppName;
  return Json::StyledWriter().write(body);
}

CThreadParams* NewRelayRequest(const CameraRecord& record, WORD command, const std::string& body) {
  // The framed message is built in a scratch buffer of the relay's send size and then copied into
  // the block.
  std::vector<BYTE> message(RELAY_SEND_BUFFER_SIZE);
  const int length = BuildRelayMessage(command, orvo::platform::NarrowToWide(body).c_str(), message.data(),
                                       static_cast<int>(message.size()));
  return NewRelayBlock(record, message.data(), length);
}

CThreadParams* NewRawRelayRequest(const CameraRecord& record, const std::string& text) {
  return NewRelayBlock(record, reinterpret_cast<const BYTE*>(text.data()), static_cast<int>(text.size()));
}

std::vector<AuxOutputName> ParseAuxOutputNames(std::string_view text) {
  std::vector<AuxOutputName> names;
  std::size_t at = 0;
  for (int output = 1; output <= kAuxOutputCount; ++output) {
    // The key only decides whether output n has a name; the name is the next quoted text after the
    // previous match, whichever key it follows. 'aux_name_1="Light" aux_name_2="Door"' gives {1,
    // Light} and {2, Door}.
    const std::string key = "aux_name_" + std::to_string(output) + "=";
    if (text.find(key) == std::string_view::npos) continue;
    const std::size_t open = text.find('"', at);
    const std::size_t close = open == std::string_view::npos ? open : text.find('"', open + 1);
    // A present key with no complete quoted pair after the last match adds nothing.
    if (close == std::string_view::npos) continue;
    names.push_back({output, CString(orvo::platform::NarrowToWide(text.substr(open + 1, close - open - 1)).c_str())});
    at = close + 1;
  }
  return names;
}

// The phrase counts wherever it occurs in the reply.
bool SaysPtzDisabled(std::string_view text) { return text.find("ptz disabled") != std::string_view::npos; }
