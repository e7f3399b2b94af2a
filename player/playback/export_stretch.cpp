/*
 * Turns a start and a number of minutes into a stretch of ten-second slots of a day index,
 * clamping its end to the day and to the last slot with a recorded position, and sums the frames
 * reported for it.
 */
#include "player/playback/export_stretch.h"

#include <algorithm>
#include <cwchar>

namespace {

int Ordinal(int hour, int slot) { return hour * SLOTS_PER_HOUR + slot; }

}  // namespace

int TypedMinutes(const CString& text) {
  const long minutes = std::wcstol(text.GetString(), nullptr, 10);  // saturates
  return static_cast<int>(std::clamp(minutes, -long{kExportMinutesBound}, long{kExportMinutesBound}));
}

bool ComputeStretch(const DayIndex& table, const SYSTEMTIME& start, int chosenMinutes, ExportStretch& stretch) {
  chosenMinutes = std::clamp(chosenMinutes, -kExportMinutesBound, kExportMinutesBound);  // before any arithmetic
  const int h0 = start.wHour;
  const int s0 = (start.wMinute * 60 + start.wSecond) / SLOT_SECONDS;
  if (h0 >= DAY_HOURS || s0 >= SLOTS_PER_HOUR) return false;
  // Six slots per minute: start 10:00:00 and 90 minutes give e = 540, so hour 11 slot 180, i.e.
  // 11:30:00.
  const int e = s0 + chosenMinutes * 6;
  int h1 = h0 + e / SLOTS_PER_HOUR;
  int e1 = e % SLOTS_PER_HOUR;
  if (h1 >= DAY_HOURS) {
    h1 = DAY_HOURS;
    e1 = 0;
  }
  // The end never lies past the day's last recorded slot.
  for (int last = DAY_SLOTS - 1; last >= 0; --last) {
    const int hour = last / SLOTS_PER_HOUR;
    const int slot = last % SLOTS_PER_HOUR;
    if (table.hours[hour].position[slot] == 0) continue;
    if (Ordinal(h1, e1) > last) {
      // Only the latest slot with a non-zero position is checked; an end past it moves onto that
      // slot, or to hour 24 slot 0 when it is the day's final slot.
      h1 = last == DAY_SLOTS - 1 ? DAY_HOURS : hour;
      e1 = last == DAY_SLOTS - 1 ? 0 : slot;
    }
    break;
  }
  if (Ordinal(h0, s0) > Ordinal(h1, e1)) return false;
  stretch.startHour = h0;
  stretch.startSlot = s0;
  stretch.endHour = h1;
  stretch.endSlot = e1;
  stretch.minutes = (h1 - h0) * 60 + (e1 - s0) / 6;
  // (e1 - s0) may be negative: start slot 30 and end slot 5 an hour later give 60 + (-25)/6 = 56
  // minutes and (-25 % 6)*10 = -10 seconds, 3350 s in all.
  stretch.seconds = ((e1 - s0) % 6) * 10;
  stretch.totalFrames = 0;
  for (int at = Ordinal(h0, s0); at < Ordinal(h1, e1); ++at) {
    stretch.totalFrames += table.hours[at / SLOTS_PER_HOUR].flags[at % SLOTS_PER_HOUR];
  }
  return stretch.totalFrames != 0;
}

CString StretchText(const CString& format, const SYSTEMTIME& start, const ExportStretch& stretch) {
  CString text;
  text.Format(format, stretch.startHour, static_cast<int>(start.wMinute), static_cast<int>(start.wSecond),
              stretch.endHour, stretch.endSlot * SLOT_SECONDS / 60, (stretch.endSlot % 6) * 10);
  return text;
}
