// The two forms of the player's command line: the JSON camera set the device
// manager writes, and the plain form of one "^"-separated camera per line.
#pragma once

#include "common/player_command_line_keys.h"
#include "platform/base/cstring.h"

// Receives the cameras a command line names (the main dialog).
class CameraListBuilder {
 public:
  virtual ~CameraListBuilder() = default;
  // The 20 fields in command-line order and the relay-enabled text.
  virtual void AppendCamera(const CString (&fields)[kCameraFieldCount], const CString& relayEnabled) = 0;
};

// 1 when the text parsed as a JSON object (also without cameras), else 0.
// A non-empty "Language" replaces *languageCode.
int ParsePlayerCommandLine(const CString& commandLine, CameraListBuilder* dialog, CString* languageCode);
void ParsePlayerCameraLines(const CString& commandLine, CameraListBuilder* dialog);
