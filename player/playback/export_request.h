// What an export asks the recorder for, and the file it writes to.
#pragma once

#include <cstdint>

#include "platform/base/cstring.h"
#include "platform/base/wintypes.h"
#include "player/core/camera_record.h"
#include "player/playback/parsers/day_index.h"

// The camera is reached through the relay server with its JSON commands:
// UseStreamingServer "true" or "yes" and RelayEnabled exactly "true".
bool ExportUsesRelayCommands(const CameraRecord& camera);
// The camera is reached through the relay server at all.
bool ExportUsesRelay(const CameraRecord& camera);

// The request for the stream from `start`: the relay command's JSON body
// for a camera with relay commands, else the recorder's URL. Empty when the
// start's slot holds no recording.
CString BuildExportRequest(const DayIndex& table, const SYSTEMTIME& start, const CameraRecord& camera,
                           const CString& host, const CString& cgi, const CString& user, const CString& password);

// The most numbered names an export tries for its clip.
constexpr int kMaxClipNumber = 999;

// "<caption>_YYYY-MM-DD hh-mm-ss.avi", or with `number` above 1
// "<caption>_YYYY-MM-DD hh-mm-ss (<number>).avi". The caption comes from
// the camera list: path separators, "..", control and reserved characters
// become '_', so the name stays one file name in the records folder, and it
// is cut (between characters) so the whole name fits NAME_MAX bytes of
// UTF-8.
CString ExportFileName(const CString& caption, const SYSTEMTIME& start, int number = 1);
// `folder` "/" `name`, or empty when the name would leave the folder.
CString ExportFilePath(const CString& folder, const CString& name);
