// What the search shows: the bold days of the date picker's calendar, the
// day and hour timelines, and the first picture of a newly searched day.

#include <utility>
#include <vector>

#include "platform/ui/controls/date_time_picker.h"
#include "platform/ui/controls/month_calendar.h"
#include "platform/ui/window/messages.h"
#include "player/controls/bitmap_slider.h"
#include "player/controls/push_graph.h"
#include "player/playback/parsers/utc_time.h"
#include "player/playback/record_search.h"

void CPlaybackSearch::MarkRecordedDays() {
  CDateTimeCtrl* picker = host_.DatePicker();
  if (!picker || !picker->GetSafeHwnd()) return;
  const HWND calendar = reinterpret_cast<HWND>(picker->SendMessage(DTM_GETMONTHCAL));
  if (!calendar) return;
  SYSTEMTIME range[2];
  const int count = static_cast<int>(
      SendMessageW(calendar, MCM_GETMONTHRANGE, GMR_DAYSTATE, reinterpret_cast<LPARAM>(range)));
  // The selected month is the first of the range when the range starts on
  // its first day, else the second.
  const int word = range[0].wDay == 1 ? 0 : 1;
  if (count <= word) return;
  std::vector<MONTHDAYSTATE> states(static_cast<std::size_t>(count), 0);
  for (int d = 1; d <= 31; ++d)
    if (block_.MonthDayStarts[d] != 0) states[static_cast<std::size_t>(word)] |= 1u << (d - 1);
  SendMessageW(calendar, MCM_SETDAYSTATE, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(states.data()));
}

void CPlaybackSearch::FillTimelines() {
  if (C2DPushGraph* day = host_.DayGraph()) {
    day->ClearLine();
    for (int h = 0; h < DAY_HOURS; ++h) day->PushValue(GraphValueOfKind(block_.HourKinds[h]));
    day->Refresh();
  }
  FillHourTimeline();
}

void CPlaybackSearch::FillHourTimeline() {
  C2DPushGraph* graph = host_.HourGraph();
  if (!graph) return;
  const int hour = host_.SelectedTime().wHour;
  graph->ClearLine();
  if (hour < DAY_HOURS) {
    for (int j = 0; j < SLOTS_PER_HOUR; ++j) graph->PushValue(GraphValueOfKind(block_.Table.hours[hour].kind[j]));
  }
  graph->Refresh();
}

void CPlaybackSearch::PlayNewestSlot() {
  if (!host_.HasView()) return;
  const SYSTEMTIME selected = host_.SelectedTime();
  // The first day answer after a camera's choice is the last that may
  // start playing: a periodic refresh updates the timelines without
  // starting again, even when that answer played a picked date.
  const bool cameraSelected = std::exchange(cameraSelected_, false);
  if (timeSelectionPending_) {
    host_.PlayFromTime(selected);
    timeSelectionPending_ = false;
    return;
  }
  if (!cameraSelected) return;
  host_.StartBusyAnimation();
  int hour = 0;
  int slot = 0;
  if (FindNewestSlot(block_.Table, hour, slot)) {
    SYSTEMTIME start = selected;
    start.wHour = static_cast<WORD>(hour);
    start.wMinute = static_cast<WORD>(SLOT_SECONDS * slot / 60);
    start.wSecond = static_cast<WORD>(SLOT_SECONDS * slot % 60);
    host_.PlayFromBlock(selected, UtcSeconds(start));
  }
  // The view takes the page's current speed.
  if (CWnd* window = host_.SearchWindow()) window->SendMessage(WM_BITMAPSLIDER_MOVED);
}
