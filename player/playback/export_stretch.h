// The stretch of a day an export covers: from the chosen start for a number
// of minutes, clamped to the end of the day and to the day's last recorded
// slot, with the frames the recorder reports for it. Slots of ten seconds;
// the end is exclusive, hour 24 slot 0 is the end of the day.
#pragma once

#include "platform/base/cstring.h"
#include "platform/base/wintypes.h"
#include "player/playback/parsers/day_index.h"

// The longest export the minutes list offers; the box is editable, so a
// typed number may ask for more.
constexpr int kExportMaxMinutes = 60;

// Beyond a day's minutes either way every number gives the same stretch
// (the end of the day, or an end before the start), so typed numbers are
// bounded to it before any arithmetic.
constexpr int kExportMinutesBound = DAY_HOURS * 60;

struct ExportStretch {
  int startHour = 0;
  int startSlot = 0;
  int endHour = 0;
  int endSlot = 0;
  int minutes = 0;  // the length: minutes * 60 + seconds
  int seconds = 0;  // may be negative when the end was clamped into an hour
  int totalFrames = 0;
};

// The minutes box's text read as a number, as typed (no number reads as
// 0), within kExportMinutesBound either way.
int TypedMinutes(const CString& text);

// False when the start lies after the end (0 or fewer minutes) or no frame
// was recorded in the stretch. Any number of minutes is taken as it is.
bool ComputeStretch(const DayIndex& table, const SYSTEMTIME& start, int chosenMinutes, ExportStretch& stretch);

// The status text: `format` (five "%02d" fields and words) with the start
// and end times.
CString StretchText(const CString& format, const SYSTEMTIME& start, const ExportStretch& stretch);

// Length of the stretch in seconds.
inline int StretchSeconds(const ExportStretch& stretch) { return stretch.minutes * 60 + stretch.seconds; }
