/*
 * Runs one Motion-JPEG live view. The setters store the connection, credentials and profile, and
 * Start starts a reader thread on channel 1; each successful reader start also starts the decode
 * thread in m_mjpeg. Decoded pictures arrive as WM_MJPEG_PICTURE, whose notes update the time,
 * temperature and event bits before a repaint, and reader failures arrive as
 * WM_MJPEG_READER_FAILED. Timers drive the statistics text, restart a dead reader while playing,
 * and clear event bits. Play and RequestStop move m_viewState between VIEW_PLAYING and
 * VIEW_STOPPED, but only in VIEW_MODE_LIVE.
 */
#include "player/liveview/views/liveview_wnd.h"

#include <cstring>
#include <cwchar>

#include "platform/base/debug_output.h"
#include "platform/ui/message_box.h"
#include "platform/ui/window/timers.h"
#include "player/controls/dib.h"
#include "player/core/player_messages.h"
#include "player/liveview/streams/mjpeg_stream.h"
#include "player/liveview/views/full_dlg.h"
#include "player/resources/resource.h"
#include "player/video/statistics_text.h"
#include "player/video/view_icons.h"

namespace {

// Middle-button messages (the layer does not name them yet).
constexpr UINT kMButtonDown = 0x0207;
constexpr UINT kMButtonUp = 0x0208;
constexpr UINT kMButtonDblClk = 0x0209;

// The timer of an event bit: 300 plus the bit's value.
constexpr UINT_PTR EventTimer(int bit) { return TIMER_EVENT_BASE + bit; }

}  // namespace

BEGIN_MESSAGE_MAP(CLiveviewWnd, CWnd)
ON_WM_PAINT()
ON_WM_TIMER()
ON_WM_DESTROY()
ON_WM_LBUTTONDOWN()
ON_WM_RBUTTONDOWN()
ORVO_ON_MOUSE(kMButtonDown, OnMButtonDown)
ON_WM_LBUTTONDBLCLK()
ORVO_ON_MOUSE(WM_RBUTTONDBLCLK, OnRButtonDblClk)
ORVO_ON_MOUSE(kMButtonDblClk, OnMButtonDblClk)
ON_WM_LBUTTONUP()
ON_WM_RBUTTONUP()
ORVO_ON_MOUSE(kMButtonUp, OnMButtonUp)
ON_WM_MOUSEMOVE()
ON_COMMAND(ID_DISPLAY_FRAME_RATE, &CLiveviewWnd::OnDisplayFrameRate)
ON_MESSAGE(WM_MJPEG_PICTURE, &CLiveviewWnd::OnPictureDecoded)
ON_MESSAGE(WM_MJPEG_READER_FAILED, &CLiveviewWnd::OnReaderFailed)
END_MESSAGE_MAP()

CLiveviewWnd::CLiveviewWnd() {
  m_font.CreateFont(14, 0, 0, 0, 500, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0, L"Arial");
  m_redBrush.CreateSolidBrush(RGB(255, 0, 0));
  m_redPen.CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
  m_temperatureIcon = LoadViewIcon(IDB_TEMPERATURE);
  m_inputIcon = LoadViewIcon(IDB_INPUT);
  m_motionIcon = LoadViewIcon(IDB_MOTION);
  m_batteryIcon = LoadViewIcon(IDB_BATTERY_0 + 1);
  m_chargeIcon = LoadViewIcon(IDB_CHARGE);
}

CLiveviewWnd::~CLiveviewWnd() {
  // The window goes while this object is whole, so its WM_DESTROY reaches
  // this class.
  if (GetSafeHwnd()) DestroyWindow();
  // Reader threads are stopped before the decode thread, and the icons are freed only after both.
  m_threads.StopAll();
  StopDecodeThread();
  for (ViewIcon* icon : {&m_temperatureIcon, &m_inputIcon, &m_motionIcon, &m_batteryIcon, &m_chargeIcon})
    FreeViewIcon(*icon);
}

void CLiveviewWnd::SetConnection(const CString& host, const CString& port, const CString& rtspPort, int nameDisplay,
                                 UINT options, const CameraRecord& camera, const CString& scheme,
                                 const CString& relayAddress, int relayPort, const CString& value1,
                                 const CString& value2, int value3, const CString& value4) {
  m_host = host;
  m_port = port;
  m_rtspPort = rtspPort;
  m_nameDisplay = nameDisplay;
  m_options = options;
  m_camera = camera;
  // The copy's Next link is cleared, so the view's record is not joined to the caller's list.
  m_camera.Next = nullptr;
  m_scheme = scheme;
  m_relayAddress = relayAddress;
  m_relayPort = relayPort;
  m_unread1 = value1;
  m_unread2 = value2;
  m_unread3 = value3;
  m_unread4 = value4;
}

void CLiveviewWnd::SetCredentials(const CString& userId, const CString& password) {
  m_userId = userId;
  m_password = password;
}

void CLiveviewWnd::SetProfile(const CString& profile) {
  CString lower = profile;
  lower.MakeLower();
  // The test ignores case: "Primary" is stored as "primary". Any other value leaves m_profile
  // unchanged.
  if (lower == L"primary" || lower == L"secondary") m_profile = lower;
}

void CLiveviewWnd::SetProfileFromResolution(const CString& resolution) {
  // Any value is accepted, and the stream query is cleared, so the next reader start asks without
  // the motion parameters.
  m_profile = resolution;
  m_profile.MakeLower();
  m_streamQuery.Empty();
}

const CString& CLiveviewWnd::HeaderTimeText() const { return m_mjpeg.HeaderTime(); }

// --- The view interface ---------------------------------------------------

void CLiveviewWnd::SetMotionMode(int flag) {
  // Header mode asks for the motion map in the header, and flag 0 also adds onlymotionimage;
  // otherwise the fixed videocount/nbrofframes query is used.
  if (m_headerMotion)
    m_streamQuery = flag == 0 ? L"&jheadermotionmap=1&onlymotionimage=1" : L"&jheadermotionmap=1";
  else
    m_streamQuery = L"&videocount=1&nbrofframes=1";
  // The new query only reaches a reader started after it, so the running reader is replaced.
  RestartReader();
}

void CLiveviewWnd::ShowFullView(int left, int top, int right, int bottom) {
  RunFullView(left, top, right, bottom, nullptr);
}

bool CLiveviewWnd::RunFullView(int left, int top, int right, int bottom, HWND target) {
  // m_fullView being set stops DrawPicture from taking snapshots while the dialog runs.
  m_fullView = 1;
  Sleep(500);
  CFullDlg dialog(left, top, right, bottom);
  dialog.m_hTargetWnd = target;
  // The fit flag and paint host are saved, and the dialog becomes the host, so OnPaint draws into
  // it until DoModal returns.
  const int fit = m_fit;
  CWnd* const host = m_fullScreenHost;
  m_fit = 1;
  m_fullScreenHost = &dialog;
  // The handle is kept because `this` may already be freed when the modal loop returns; the view's
  // members are touched only after IsWindow confirms the view still exists.
  const HWND self = m_hWnd;
  dialog.DoModal();
  // A message served inside the dialog's loop may have destroyed the view.
  if (!::IsWindow(self)) return false;
  m_fit = fit;
  m_fullScreenHost = host;
  m_fullView = 0;
  Invalidate();
  return true;
}

void CLiveviewWnd::SetSelected(int) {}

void CLiveviewWnd::Start() {
  // Each Start sets tile mode and restarts the statistics timer, but BeginStreaming acts only
  // once.
  FitPicture();
  m_tileMode = 1;
  ResetCounts();
  SetTimer(TIMER_STATISTICS, kStatisticsPeriodMs);
  BeginStreaming();
}

void CLiveviewWnd::BeginStreaming() {
  // Later calls do nothing, so the channel and picture are reset only at the first start.
  if (m_started) return;
  m_started = 1;
  SetTimer(TIMER_RESTART_READERS, kRestartReadersPeriodMs);
  m_channel = 1;
  m_mjpeg.SetChannel(1);
  ResetPicture();
  m_deviceStatus = 0;
  Invalidate();
  StartReader(m_channel);
}

void CLiveviewWnd::Play() {
  if (!m_started) {
    Start();
    return;
  }
  // Play on a view that is already playing, or not in live mode, does nothing.
  if (m_mode != VIEW_MODE_LIVE || m_viewState != VIEW_STOPPED) return;
  ResetCounts();
  SetTimer(TIMER_STATISTICS, kStatisticsPeriodMs);
  m_viewState = VIEW_PLAYING;
  UpdateStatusText();
  StartReader(m_channel);
}

void CLiveviewWnd::Stop() {
  RequestStop();
  WaitForStoppedThreads();
}

void CLiveviewWnd::RequestStop() {
  // Only a playing live view stops, and this call does not wait; Stop waits afterwards.
  if (m_mode != VIEW_MODE_LIVE || m_viewState != VIEW_PLAYING) return;
  KillTimer(TIMER_STATISTICS);
  m_viewState = VIEW_STOPPED;
  UpdateStatusText();
  UnregisterThread();
  m_mjpeg.AskDecodeThreadToStop();
  Invalidate();
}

// The reader ends on its own once unregistered (the table waits for it when
// the view goes); the decode thread is waited for here.
void CLiveviewWnd::WaitForStoppedThreads() { m_mjpeg.WaitForStoppedDecodeThread(); }

bool CLiveviewWnd::ThreadsRunning() const { return m_threads.AnyRunning() || m_mjpeg.DecodeThreadRunning(); }

void CLiveviewWnd::SetOption(int n, BOOL on) {
  // n outside 1..32 is ignored; n = 2 sets or clears bit 0x2.
  if (n < 1 || n > 32) return;
  const UINT bit = 1u << (n - 1);
  m_options = on ? (m_options | bit) : (m_options & ~bit);
  // This runs whenever event icons are off after the change, whatever n was: event bits are
  // cleared and the normal temperature icon returns.
  if (!IsOption(OPTION_EVENT_ICONS)) {
    m_eventWord &= ~EVENT_ALL;
    ReloadTemperatureIcon(IDB_TEMPERATURE);
  }
}

CString CLiveviewWnd::GetPrivacyMaskText() { return {}; }
// Only the pointer is kept; ChangeMotionCell later writes into the caller's buffer through it.
void CLiveviewWnd::SetMotionAreas(BYTE* mask) { m_motionAreas = mask; }
void CLiveviewWnd::SetCrossingLine(int, int, int, int) {}
void CLiveviewWnd::GetCrossingLine(POINT*, POINT*) {}
void CLiveviewWnd::ShowCrossingLine(int, int, int, int) {}
void CLiveviewWnd::SetAllMotionCells() {}
void CLiveviewWnd::ClearMotionCells() {}

// --- Threads ----------------------------------------------------------------

CString CLiveviewWnd::DiagnosticTag() const {
  CString tag;
  // The tile index is shown counting from 1.
  tag.Format(L"%s tile %d", CameraName().GetString(), TileIndex() + 1);
  return tag;
}

void CLiveviewWnd::Diagnostic(orvo::platform::DiagLevel level, const wchar_t* text) const {
  orvo::platform::DiagLine(level, DiagnosticTag().GetString(), text);
}

int CLiveviewWnd::StartReader(int channel) {
  // Without a host or a port no reader starts and 0 is returned.
  if (m_host.IsEmpty() || m_port.IsEmpty()) return 0;
  const orvo::platform::DiagnosticTagScope subject(DiagnosticTag().GetString());
  const int slot = m_threads.Register();
  m_threads.SetCurrent(slot);
  // A negative slot means nothing is started.
  if (slot < 0) return 0;
  auto* start = new MjpegReaderStart;
  CString url;
  url.Format(L"%s:%s", m_host.GetString(), m_port.GetString());
  wcsncpy(start->block.Url, url.GetString(), START_BLOCK_TEXT_LENGTH - 1);
  wcsncpy(start->block.Credentials, m_relayAddress.GetString(), START_BLOCK_TEXT_LENGTH - 1);
  start->block.Owner = this;
  start->block.Flag = channel;
  start->block.Slot = slot;
  start->block.Extra = m_relayPort;
  start->state = m_mjpeg.State();
  start->lease = m_threads.Lease(slot);
  start->view = GetSafeHwnd();
  start->userId = m_userId;
  start->password = m_password;
  start->streamQuery = m_streamQuery;
  start->motionSetup = m_motionSetup;
  m_mjpeg.PrepareReader();
  m_startTick = GetTickCount();
  CWinThreadPtr thread = AfxBeginThread(MjpegReaderThread, start);
  // If the thread was not created, the block is freed here and the lease released so the slot is
  // free again; on success the thread keeps the block.
  if (!thread) {
    delete start;
    m_threads.Lease(slot).Release();
    return 0;
  }
  m_threads.Attach(slot, thread);
  // The decode thread is started after every successful reader start.
  StartDecodeThread();
  return 1;
}

void CLiveviewWnd::StartDecodeThread() {
  // The decode thread takes the view's subject.
  const orvo::platform::DiagnosticTagScope subject(DiagnosticTag().GetString());
  m_mjpeg.StartDecodeThread(GetSafeHwnd());
}

void CLiveviewWnd::StopDecodeThread() { m_mjpeg.StopDecodeThread(); }

void CLiveviewWnd::RestartReader() {
  // The old reader is unregistered and the UI thread waits one second before a reader starts with
  // the current query and channel.
  UnregisterThread();
  Sleep(1000);
  StartReader(m_channel);
  Invalidate();
}

void CLiveviewWnd::SetChannel(int channel) {
  // Switching to channel 0 first records the channel being left.
  if (channel == 0) m_previousChannel = m_channel;
  UnregisterThread();
  m_channel = channel;
  m_mjpeg.SetChannel(channel);
  StartReader(channel);
  Invalidate();
}

void CLiveviewWnd::ResetPicture() {
  // Resetting the picture also returns the view to channel 1.
  m_channel = 1;
  m_mjpeg.ResetPicture();
}

void CLiveviewWnd::ResetCounts() { m_counters->Reset(); }

void CLiveviewWnd::FitPicture() {
  m_fit = 1;
  // A name display of 0 clears bit 0 (camera name) and keeps every other option.
  if (m_nameDisplay == 0) m_options &= ~(1u << (OPTION_CAMERA_NAME - 1));
}

void CLiveviewWnd::UpdateStatusText() {
  // Outside live mode, and in states other than playing and stopped, the text stays as it was.
  if (m_mode != VIEW_MODE_LIVE) return;
  if (m_viewState == VIEW_PLAYING)
    m_stateText = L"LIVE";
  else if (m_viewState == VIEW_STOPPED)
    m_stateText = L"STOP";
}

// --- Messages ---------------------------------------------------------------

LRESULT CLiveviewWnd::OnPictureDecoded(WPARAM, LPARAM) {
  // All queued notes are taken at once, so pictures decoded between messages are handled in one
  // pass with one repaint.
  const std::deque<DecodedNote> notes = m_mjpeg.TakeNotes();
  for (const DecodedNote& note : notes) {
    if (m_tileMode) {
      const SYSTEMTIME& t = note.time;
      // Milliseconds become hundredths: 456 ms shows as 45.
      m_decodeTimeText.Format(L"%04d-%02d-%02d %02d:%02d:%02d.%02d", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute,
                              t.wSecond, t.wMilliseconds / 10);
      // One message is posted per note, so in tile mode the parent hears of every decoded picture.
      if (CWnd* parent = GetParent())
        ::PostMessageW(parent->GetSafeHwnd(), WM_VIEW_VIDEO_ARRIVED, reinterpret_cast<WPARAM>(GetSafeHwnd()), 0);
    }
    // When several notes arrive, the last note's temperature wins.
    m_temperatureText = note.keys.temperature;
    HandleEventMask(note.keys.mask);
  }
  Invalidate();
  return 0;
}

void CLiveviewWnd::HandleEventMask(int mask) {
  // A zero mask adds no bits, but it still goes to NewEventBits and becomes m_previousEvents.
  if (mask != 0) {
    m_eventWord |= mask;
    if (IsOption(OPTION_EVENT_ICONS))
      for (int bit = 1; bit <= EVENT_TEMPERATURE; bit <<= 1)
        if (mask & bit) SetTimer(EventTimer(bit), kEventTimerPeriodMs);
    if (mask & EVENT_TEMPERATURE) ReloadTemperatureIcon(IDB_TEMPERATURE_ALARM);
  }
  const int newBits = NewEventBits(mask);
  CWnd* parent = GetParent();
  if (newBits != 0 && GetSafeHwnd() && parent) ::PostMessageW(parent->GetSafeHwnd(), WM_CAMERA_EVENT, newBits, 0);
  // The mask is stored after the comparison, so the next call compares against this one.
  m_previousEvents = mask;
}

LRESULT CLiveviewWnd::OnReaderFailed(WPARAM credentialsSent, LPARAM) {
  if (m_tileMode) {
    // In a tile the text is drawn by DrawPicture while there is no picture; a nonzero wParam means
    // credentials were sent.
    m_statusText = credentialsSent ? L"LOGIN FAILED" : L"CONNECT FAILED";
    Invalidate();
    return 0;
  }
  CString title;
  title.LoadString(IDS_PRODUCT_NAME);
  MessageBoxW(GetSafeHwnd(), L"Cannot connect to the camera.", title.GetString(), MB_OK | MB_ICONWARNING);
  return 0;
}

CString CLiveviewWnd::FormatStatistics(long long bytes, int frames) {
  // Both counts are halved with integer division: 1000 bytes and 25 frames become 8000/2 = 4000
  // and 12.
  return FormatStatisticsText(bytes * 8 / 2, frames / 2);
}

void CLiveviewWnd::OnTimer(UINT_PTR id) {
  switch (id) {
    case TIMER_STATISTICS:
      // The text is recomputed only with the option on, but the counts reset on every tick, so
      // each text covers exactly one period.
      if (IsOption(OPTION_FRAME_RATE)) m_statisticsText = FormatStatistics(m_counters->bytes, m_counters->frames);
      ResetCounts();
      return;
    case TIMER_RESTART_READERS:
      // A reader restarts only when none is alive and the view is playing live, so a stopped view
      // stays stopped.
      if (!m_threads.AnyAlive() && m_mode == VIEW_MODE_LIVE && m_viewState == VIEW_PLAYING) {
        ResetCounts();
        SetTimer(TIMER_STATISTICS, kStatisticsPeriodMs);
        StartReader(m_channel);
      }
      return;
    case EventTimer(EVENT_TEMPERATURE):
      ReloadTemperatureIcon(IDB_TEMPERATURE);
      m_eventWord &= ~EVENT_TEMPERATURE;
      return;
    default:
      // For the other event timers, id minus base is the bit, and only a single-bit value clears
      // anything: base+4 clears bit 4, while base+3 is ignored.
      if (id > TIMER_EVENT_BASE && id < EventTimer(EVENT_TEMPERATURE)) {
        const int bit = static_cast<int>(id - TIMER_EVENT_BASE);
        if ((bit & (bit - 1)) == 0) m_eventWord &= ~bit;
      }
  }
}

void CLiveviewWnd::OnDestroy() {
  CWnd::OnDestroy();
  // The decode thread is stopped while the window still exists; the destructor calls
  // StopDecodeThread again.
  StopDecodeThread();
}

void CLiveviewWnd::OnDisplayFrameRate() { SetOption(OPTION_FRAME_RATE, !IsOption(OPTION_FRAME_RATE)); }

void CLiveviewWnd::ReloadTemperatureIcon(UINT id) {
  // The old icon is freed before the new one is loaded, so the view holds only one temperature
  // icon.
  FreeViewIcon(m_temperatureIcon);
  m_temperatureIcon = LoadViewIcon(id);
}
