// The camera-control requests of the live page: which route reaches a
// camera, the query and relay command word of each move, zoom and focus
// button, the camera's control URL, the relay bodies, and the auxiliary
// output names of the camera's reply.
//
// Every URL is built only from a checked host (a host name or address) and
// port (1 to 65535) and only when it fits its buffer whole; a relay message
// is prepared only when it fits the request block whole. Relay bodies carry
// the camera's password (Base64 on the wire, as the relay protocol has it):
// nothing here logs them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/base/cstring.h"
#include "platform/base/wintypes.h"
#include "player/core/camera_record.h"
#include "player/core/request_records.h"

// The kind of the relay reply that carries the auxiliary output names.
constexpr int kAuxNamesRelayKind = 0x10007;
constexpr int kPresetCount = 10;
constexpr int kAuxOutputCount = 8;
// The application name every relay request carries.
constexpr char kRelayAppName[] = "orvocms";

// A move, zoom or focus button: its query ("%d" is the move time) and the
// command word of the relay route.
struct PtzButtonCommand {
  UINT controlId;
  const wchar_t* query;
  const char* word;
};
// Null for a control that is none of these buttons.
const PtzButtonCommand* FindPtzButtonCommand(UINT controlId);

// The camera is reached through the relay server (UseStreamingServer
// "true" or "yes").
bool UsesRelayRoute(const CameraRecord& record);
// Within the relay route, requests are JSON bodies (RelayEnabled "true").
bool RelayTakesJson(const CameraRecord& record);

// "http://host:port/cgi-bin/ptz.cgi?camera=N&query" for a command, at most
// `capacity` - 1 characters; empty when the host or port is unusable or the
// text would be longer.
CString PtzCommandUrl(const CameraRecord& record, int camera, const CString& query, int capacity);
// "http://host:port/cgi-bin/ptz.cgi?method=inform&camera=N" (the names
// request), with the same checks and REQUEST_URL_LENGTH.
CString AuxNamesUrl(const CameraRecord& record, int camera);

// The JSON bodies of the relay route, written by the styled writer.
std::string PtzRelayBody(const CameraRecord& record, const std::string& word, int moveTime);
std::string CameraCgiRelayBody(const CameraRecord& record, const std::string& cgiPath);

// A relay request block for the record's streaming server with no reply
// message and the given message: a framed `command` with `body`, or (raw)
// the text as it stands. Null when the message would not fit the block.
CThreadParams* NewRelayRequest(const CameraRecord& record, WORD command, const std::string& body);
CThreadParams* NewRawRelayRequest(const CameraRecord& record, const std::string& text);

// One named auxiliary output of the camera's names reply.
struct AuxOutputName {
  int output;  // 1 to 8
  CString name;
};
// The names reply: for each output 1 to 8 whose key "aux_name_<n>=" the text
// holds, the next double-quoted value after the previous one, in output
// order. Keys without a quoted value left give no name.
std::vector<AuxOutputName> ParseAuxOutputNames(std::string_view text);
// The camera says it has no pan/tilt/zoom ("ptz disabled").
bool SaysPtzDisabled(std::string_view text);
