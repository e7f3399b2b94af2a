// Values read from the body of a received relay message. Bodies of
// messages below RELAY_VERSION are KEY=value text, the others JSON objects.
#pragma once

#include "platform/base/cstring.h"
#include "player/core/parsers/relay_message.h"

// "FRAMESIZE" as an integer (a JSON integer unchanged, a JSON string or a
// KEY=value value by its leading digits); 0 when absent or unreadable.
int GetRelayFrameSize(const RelayMessage& message);

// 1 when "RESULT" is "ok" in any case, else 0.
int IsRelayResultOk(const RelayMessage& message);

// "RESULT_CODE" as an integer, read like "FRAMESIZE".
int GetRelayResultCode(const RelayMessage& message);

// "CAMID": empty when the message has no body; for JSON bodies "0" when the
// body does not parse or lacks the key.
CString GetRelayCameraId(const RelayMessage& message);
