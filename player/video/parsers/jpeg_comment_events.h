// The camera's event text and the keys every live view reads from it:
// digital inputs "IO0:" to "IO3:", and for the view's channel n (1 to 4)
// video loss "V<n-1>:", motion "M<n-1>:", temperature alarm "T<n-1>:" and
// the temperature value "TL<n-1>:" (unit letter and number, seven
// characters: "C25.500").
#pragma once

#include <cstdint>
#include <string>

#include "platform/base/cstring.h"

struct CameraEventKeys {
  int mask = 0;         // event word bits 0-6
  CString temperature;  // "%+.1f %c", empty without a "TL" value
};

// The event text of a JPEG: the first comment segment (FF FE) whose data
// begins with 'Z', 0x03; the text runs to its zero, the segment's end, 262
// bytes from the segment's length field or the JPEG's end, whichever comes
// first. Empty when there is none.
std::string JpegCommentEventText(const uint8_t* jpeg, int length);

// The keys of an event text for channel 1 to 4 (another channel reads only
// the inputs).
CameraEventKeys ReadCameraEventKeys(const std::string& text, int channel);
