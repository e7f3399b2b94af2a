// The playback page's timelines, date and mouse: the selected bar sets the
// selected time, the shown picture moves the cursors, a picked date asks
// for its month.
#include "platform/ui/controls/date_time_picker.h"
#include "platform/ui/controls/month_calendar.h"
#include "platform/ui/window/messages.h"
#include "player/core/player_messages.h"
#include "player/playback/parsers/utc_time.h"
#include "player/playback/playback_dlg.h"

namespace {
constexpr int kDayGraphRecord = 11;
constexpr int kHourGraphRecord = 12;
// The timelines take presses a little below where they are drawn.
constexpr int kGraphHitOffset = 10;

// The selection takes a picture's or a clock's date and time to the second;
// its weekday and milliseconds stay as they were.
void TakeDateAndTime(SYSTEMTIME& selected, const SYSTEMTIME& t) {
  selected.wYear = t.wYear;
  selected.wMonth = t.wMonth;
  selected.wDay = t.wDay;
  selected.wHour = t.wHour;
  selected.wMinute = t.wMinute;
  selected.wSecond = t.wSecond;
}

}  // namespace

int CPlaybackDlg::ExportStartSlot(const DayIndex& table, int hour, int slot) {
  if (hour < 0 || hour >= DAY_HOURS || slot < 0 || slot >= SLOTS_PER_HOUR) return -1;
  const DayIndexHour& h = table.hours[hour];
  for (int s = slot; s < SLOTS_PER_HOUR; ++s)
    if (h.position[s] != 0) return s;
  for (int s = slot; s >= 0; --s)
    if (h.position[s] != 0) return s;
  return -1;
}

bool CPlaybackDlg::ExportStart(SYSTEMTIME& start) const {
  start = selected_;
  const int wanted = (selected_.wMinute * 60 + selected_.wSecond) / SLOT_SECONDS;
  const int found = ExportStartSlot(Table(), selected_.wHour, wanted);
  if (found < 0) return false;
  if (found != wanted) {
    start.wMinute = static_cast<WORD>(SLOT_SECONDS * found / 60);
    start.wSecond = static_cast<WORD>(SLOT_SECONDS * found % 60);
  }
  return true;
}

void CPlaybackDlg::SelectTimelineBar(int bar, bool dayGraph) {
  if (dayGraph) {
    selected_.wHour = static_cast<WORD>(bar * 24 / DAY_HOURS);  // the day graph has one bar an hour
    search_.FillHourTimeline();
  } else {
    const int s = bar * 3600 / SLOTS_PER_HOUR;
    selected_.wMinute = static_cast<WORD>(s / 60);
    selected_.wSecond = static_cast<WORD>(s % 60);
  }
  if (!export_ || !export_->IsIdle()) return;
  SYSTEMTIME start;
  if (ExportStart(start)) export_->SetStartTime(start);
}

LRESULT CPlaybackDlg::OnTimelineSelect(WPARAM wParam, LPARAM lParam) {
  SelectTimelineBar(static_cast<int>(lParam), wParam != 0);
  return 0;
}

LRESULT CPlaybackDlg::OnTimelineRelease(WPARAM, LPARAM) {
  PlayFromTime(selected_);
  return 0;
}

LRESULT CPlaybackDlg::OnTimelineDblClk(WPARAM, LPARAM) {
  PlayOnDoubleClick();
  return 0;
}

LRESULT CPlaybackDlg::OnFrameShown(WPARAM, LPARAM) {
  if (!view_) return 0;
  const int32_t frameTime = view_->GetCurrentFrameTime();
  // A picture of the day before a date was picked may still come after the
  // stop; it must not take the picked date back.
  if (search_.IsOtherDay(frameTime)) return 0;
  const SYSTEMTIME t = UtcSystemTime(frameTime);
  const bool hourChanged = t.wHour != selected_.wHour;
  TakeDateAndTime(selected_, t);
  if (hourChanged) search_.FillHourTimeline();
  UpdateTimelineCursors();
  frameShown_ = true;
  return 0;
}

void CPlaybackDlg::UpdateTimelineCursors() {
  dayGraph_.SetCursorX(selected_.wHour * layout_[kDayGraphRecord].m_width / DAY_HOURS);
  hourGraph_.SetCursorX((selected_.wMinute * 60 + selected_.wSecond) * layout_[kHourGraphRecord].m_width / 3600);
  for (C2DPushGraph* graph : {&dayGraph_, &hourGraph_}) {
    if (!graph->GetSafeHwnd()) continue;
    graph->Invalidate(TRUE);
    graph->UpdateWindow();
  }
}

void CPlaybackDlg::SetDateFromClock(int source) {
  SYSTEMTIME t{};
  if (source == 2) {
    t = UtcSystemTime(search_.RecorderTime());
  } else {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    t.wYear = static_cast<WORD>(local.tm_year + 1900);
    t.wMonth = static_cast<WORD>(local.tm_mon + 1);
    t.wDay = static_cast<WORD>(local.tm_mday);
    t.wDayOfWeek = static_cast<WORD>(local.tm_wday);
    t.wHour = static_cast<WORD>(local.tm_hour);
    t.wMinute = static_cast<WORD>(local.tm_min);
    t.wSecond = static_cast<WORD>(local.tm_sec);
  }
  TakeDateAndTime(selected_, t);
  if (datePicker_.GetSafeHwnd())
    datePicker_.SendMessage(DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&selected_));
  FormatDateCaption();
  RepaintDateCaption();
  UpdateTimelineCursors();
}

void CPlaybackDlg::FormatDateCaption() {
  dateCaption_.Format(L"%04d-%02d-%02d", selected_.wYear, selected_.wMonth, selected_.wDay);
}

void CPlaybackDlg::OnDateChange() {
  // Only a pick in the open calendar counts; typing into the field does not.
  const HWND calendar = reinterpret_cast<HWND>(datePicker_.SendMessage(DTM_GETMONTHCAL));
  if (!calendar) return;
  SYSTEMTIME picked{};
  ::SendMessageW(calendar, MCM_GETCURSEL, 0, reinterpret_cast<LPARAM>(&picked));
  if (picked.wYear == selected_.wYear && picked.wMonth == selected_.wMonth && picked.wDay == selected_.wDay) return;
  search_.SetTimeSelectionPending(true);
  // The running request plays the day it began with: it ends here, and the
  // picked day's answer shows that day.
  OnStop();
  selected_.wYear = picked.wYear;
  selected_.wMonth = picked.wMonth;
  selected_.wDay = picked.wDay;
  search_.RequestMonth();
  FormatDateCaption();
  RepaintDateCaption();
  // An idle export window takes the picked date too: Start reads the
  // picked day's index, and must not pair it with the day shown before.
  if (export_ && export_->IsIdle()) {
    SYSTEMTIME start;
    ExportStart(start);  // the new day's index is not there yet: the selected time
    export_->SetStartTime(start);
  }
}

void CPlaybackDlg::OnDateDropDown() { search_.MarkRecordedDays(); }

LRESULT CPlaybackDlg::OnNotifyMessage(WPARAM, LPARAM lParam) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (!header) return 0;
  if (header->idFrom == IDC_PLAYBACK_DATE && header->code == DTN_DROPDOWN) OnDateDropDown();
  if (header->idFrom == IDC_PLAYBACK_DATE && header->code == DTN_DATETIMECHANGE) OnDateChange();
  if (header->idFrom == IDC_PLAYBACK_CAMERAS && header->code == LVN_ITEMCHANGED)
    OnCameraListItemChanged(reinterpret_cast<const NMLISTVIEW*>(lParam));
  return 0;
}

bool CPlaybackDlg::ForwardToGraph(UINT message, UINT flags, CPoint point) {
  const int x = point.x - originX_;
  const int y = point.y - originY_;
  for (int record : {kDayGraphRecord, kHourGraphRecord}) {
    if (message == WM_LBUTTONDBLCLK && record == kDayGraphRecord) continue;
    const CButtonInfo& r = layout_[record];
    const int top = r.m_y + kGraphHitOffset;
    if (x < r.m_x || x >= r.m_x + r.m_width || y < top || y >= top + r.m_height) continue;
    C2DPushGraph& graph = record == kDayGraphRecord ? dayGraph_ : hourGraph_;
    graph.SendMessage(message, flags, MAKELPARAM(x - r.m_x, y - top));
    return true;
  }
  return false;
}

void CPlaybackDlg::OnLButtonDown(UINT flags, CPoint point) {
  ForwardToGraph(WM_LBUTTONDOWN, flags, point);
  // A press on the page drags the player's window.
  if (CWnd* parent = GetParent()) parent->PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, 0);
}

void CPlaybackDlg::OnLButtonUp(UINT flags, CPoint point) { ForwardToGraph(WM_LBUTTONUP, flags, point); }

void CPlaybackDlg::OnLButtonDblClk(UINT flags, CPoint point) { ForwardToGraph(WM_LBUTTONDBLCLK, flags, point); }
