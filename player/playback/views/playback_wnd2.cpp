/*
 * A playback view that fetches a recorder's video by time or by block number, decodes it on a
 * request thread and adds zoom, statistics and a context menu on top of CPlaybackWnd. Play,
 * PlayFromBlock and the step methods each stop the running request, build a request text (a URL on
 * the recorder, or a JSON body for the relay server), then hand it to StartVideoRequest, which
 * starts VideoPlaybackFetchThread. The view and its threads share state through Shared(): the
 * renderer slot, the step frame list, stepCount, the last block header, and byte and frame counts.
 * A two-second timer turns those counts into the overlay text and then resets them. Mouse handlers
 * keep the zoom rectangle in window coordinates and pass it to the renderer.
 */
#include "player/playback/views/playback_wnd2.h"

#include <json/json.h>

#include <algorithm>
#include <cstdlib>
#include <cwchar>

#include "common/language_string_ids.h"
#include "platform/base/textconv.h"
#include "platform/ui/controls/window_geometry.h"
#include "platform/ui/gdi/dc.h"
#include "platform/ui/gdi/window_dc.h"
#include "platform/ui/menu.h"
#include "platform/ui/window/input.h"
#include "platform/ui/window/messages.h"
#include "platform/ui/window/virtual_keys.h"
#include "player/core/player_app_settings.h"
#include "player/core/player_messages.h"
#include "player/playback/parsers/utc_time.h"
#include "player/playback/views/playback_view_host.h"
#include "player/resources/resource.h"
#include "player/video/renderer_snapshot.h"
#include "player/video/statistics_text.h"

namespace {

// Timer id for the statistics refresh; Play starts it, Stop and the destructor path through Stop
// kill it.
constexpr UINT_PTR TIMER_PLAYBACK_STATISTICS = 100;
// The counts are reset on every tick, so each refresh covers two seconds of traffic, which
// FormatPlaybackStatistics divides by 2.
constexpr UINT kStatisticsPeriodMs = 2000;
// Index of the submenu inside IDR_POPUP_MENUS used as this view's right-button menu.
constexpr int POPUP_PLAYBACK_VIEW = 7;
constexpr UINT ID_POPUP_COMMAND_2 = 32772;
constexpr UINT ID_POPUP_COMMAND_4 = 32774;

// Chooses the overlay font face from the language code. Without app settings, it falls back to the
// non-"jp" face.
CString PlayerFaceName() {
  const PlayerAppSettings* app = GetPlayerAppSettings();
  return app && app->m_strLanguageCode == L"jp" ? CString(L"Meiryo UI") : CString(L"맑은 고딕");
}

}  // namespace

BEGIN_MESSAGE_MAP(CPlaybackWnd2, CPlaybackWnd)
ON_WM_PAINT()
ON_WM_SIZE()
ON_WM_LBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
ON_WM_RBUTTONDOWN()
ON_WM_TIMER()
ON_MESSAGE(WM_LEAVE_FULLSCREEN, &CPlaybackWnd2::OnLeaveFullScreen)
ON_COMMAND(ID_DISPLAY_FRAME_RATE, &CPlaybackWnd2::OnToggleFrameRate)
END_MESSAGE_MAP()

CString FormatPlaybackStatistics(long long bytes, int frames) {
  // Turns two seconds of counts into per-second rates: bits are bytes*8/2, frames are rounded up
  // by adding 1 before halving. For example, 500000 bytes and 49 frames give 2000000 and 25.
  return FormatStatisticsText(bytes * 8 / 2, (frames + 1) / 2);
}

// The idle bitmap is loaded once here and freed in the destructor. OnPaint draws it whenever no
// renderer exists.
CPlaybackWnd2::CPlaybackWnd2(CWnd* parent) : CPlaybackWnd(parent) {
  m_idle = LoadViewIcon(IDB_IDLE_PICTURE);
  LanguageModuleScope language;
  // Holds the localized caption that OnRButtonDown writes into the frame-rate menu item.
  m_frameRateText.LoadString(IDS_LANG_SHOW_FRAME_RATE);
}

CPlaybackWnd2::~CPlaybackWnd2() {
  // Request threads are stopped before the icon is freed, so none is still running when the
  // window's members go away.
  Threads().StopAll();
  FreeViewIcon(m_idle);
}

bool CPlaybackWnd2::IsRelayCamera() const {
  return Camera().UseStreamingServer == L"true" || Camera().UseStreamingServer == L"yes";
}

void CPlaybackWnd2::SetOverlayOption(int n, int on) {
  CPlaybackWnd::SetOverlayOption(n, on);
  // Through the slot: a renderer the decode thread is making now gets it too.
  Shared()->renderer.SetOverlayFlag(n, on);
}

// `extra` is appended right after the time parameter. For example, PlayFromBlock passes
// "&datasize=0" to ask for a single image.
CString CPlaybackWnd2::TimeUrl(int32_t seconds, const wchar_t* extra) const {
  CString url;
  url.Format(L"http://%s/user/nph-2dbcmd.cgi?cmd=get_images&time=%d%s&type=1", Address().GetString(), seconds, extra);
  return url;
}

CString CPlaybackWnd2::RelayRequestText(int32_t seconds) const {
  Json::Value body;
  body["CAMID"] = orvo::platform::WideToNarrow(Camera().MacAddress.GetString());
  body["ID"] = orvo::platform::WideToNarrow(Camera().UserId.GetString());
  body["PW"] = orvo::platform::WideToNarrow(Camera().Password.GetString());
  body["DATETIME"] = seconds;
  body["APP"] = "orvocms";
  // The body is pretty-printed by StyledWriter and widened into a CString. The relay path of the
  // request thread receives this text in place of a URL.
  return CString(orvo::platform::NarrowToWide(Json::StyledWriter().write(body)).c_str());
}

// `time` is a non-const reference because it goes to FindSlot with it. A negative slot means the
// hour has nothing recorded, and the empty result makes Play return 0 without starting a thread.
CString CPlaybackWnd2::BuildPlayRequest(SYSTEMTIME& time) const {
  const int slot = FindSlot(time, UseKind() != 0);
  if (slot < 0) return {};
  if (UseKind()) {
    const int32_t seconds = UtcSeconds(time);
    // In time mode, the relay body is used only when the camera passes IsRelayCamera and
    // RelayEnabled is "true". Every other camera gets the direct URL.
    return IsRelayCamera() && Camera().RelayEnabled == L"true" ? RelayRequestText(seconds) : TimeUrl(seconds);
  }
  CString url;
  // In block mode, the block number comes from the host's day table: the entry for this hour at
  // the slot FindSlot chose.
  url.Format(L"http://%s/user/nph-2dbcmd.cgi?cmd=get_images&blocknum=%d&type=1", Address().GetString(),
             Host()->DayTable().hours[time.wHour].position[slot]);
  return url;
}

std::unique_ptr<PlaybackRequest> CPlaybackWnd2::NewVideoRequest(int mode, const SYSTEMTIME& time,
                                                                const CString& text) const {
  auto request = NewRequest(mode, time);
  request->url = text;
  request->faceName = PlayerFaceName();
  request->relay = IsRelayCamera();
  request->relayMessages = Camera().RelayEnabled == L"true";
  request->relayAddress = Camera().StreamingServerIP;
  // wcstol in base 10 reads digits up to the first non-digit. An empty or non-numeric port setting
  // gives 0.
  request->relayPort = static_cast<int>(std::wcstol(Camera().StreamingServerPort.GetString(), nullptr, 10));
  return request;
}

bool CPlaybackWnd2::StartVideoRequest(int mode, const SYSTEMTIME& time, const CString& text, bool busy) {
  if (busy) StartBusyAnimation();
  // A new request clears the zoom flag, so the next left click starts a fresh drag instead of
  // clearing an old zoom.
  m_zoom = 0;
  return StartRequest(&VideoPlaybackFetchThread, NewVideoRequest(mode, time, text));
}

int CPlaybackWnd2::Play(const SYSTEMTIME& requested, int mode, int) {
  StopRequest();
  // The request is built on a copy, so the caller's time stays untouched. The copy, possibly
  // changed by BuildPlayRequest, is the time the request carries.
  SYSTEMTIME time = requested;
  const CString text = BuildPlayRequest(time);
  if (text.IsEmpty()) return 0;
  // Only continuous play counts traffic. Both counts start from zero so the first tick after two
  // seconds shows this stream alone.
  if (mode == PLAYBACK_MODE_PLAY) {
    Shared()->bytes = 0;
    Shared()->frames = 0;
    if (GetSafeHwnd()) SetTimer(TIMER_PLAYBACK_STATISTICS, kStatisticsPeriodMs);
  }
  return StartVideoRequest(mode, time, text, true) ? 1 : 0;
}

int CPlaybackWnd2::PlayFromBlock(const SYSTEMTIME& time, int value) {
  StopRequest();
  CString text;
  // `value` is a block number when UseKind() is 0, and seconds since 1970 otherwise. Either way a
  // single frame is fetched, with no busy animation.
  if (!UseKind())
    text.Format(L"http://%s/user/nph-2dbcmd.cgi?cmd=get_a_image&blocknum=%d&datasize=0&type=1",
                Address().GetString(), value);
  else if (IsRelayCamera() && Camera().RelayEnabled == L"true")
    text = RelayRequestText(value);
  else
    text = TimeUrl(value, L"&datasize=0");
  return StartVideoRequest(PLAYBACK_MODE_ONE_FRAME, time, text, false) ? 1 : 0;
}

int CPlaybackWnd2::StepBackward(const SYSTEMTIME& time) {
  StopRequest();
  CString text;
  if (UseKind()) {
    // One second back in time mode: 12:00:00 asks for 11:59:59.
    text = TimeUrl(UtcSeconds(time) - 1);
  } else {
    // In block mode, the block before the shown one comes from the last header the request thread
    // stored.
    text.Format(L"http://%s/user/nph-2dbcmd.cgi?cmd=get_a_image&blocknum=%u&datasize=%d&type=1",
                Address().GetString(), LastHeader().previousBlock, 0);
  }
  return StartVideoRequest(PLAYBACK_MODE_STEP_BACKWARD, time, text, true) ? 1 : 0;
}

int CPlaybackWnd2::StepBackwardByBlock() {
  StopRequest();
  const BlockHeader last = LastHeader();
  CString text;
  text.Format(L"http://%s/admin/nph-2dbcmd.cgi?cmd=get_a_image&blocknum=%u&datasize=%d&type=1", Address().GetString(),
              last.previousBlock, 0);
  // The request's time is taken from the stored header rather than from the caller, since this
  // method has no time argument.
  return StartVideoRequest(PLAYBACK_MODE_STEP_BACKWARD, UtcSystemTime(last.time), text, false) ? 1 : 0;
}

int CPlaybackWnd2::StepThroughQueuedFrames(const SYSTEMTIME& time, std::size_t& queued) {
  bool queuedStep = false;
  {
    orvo::platform::MutexLock lock(Shared()->mutex);
    queued = Shared()->frameList.size();
    // A step decodes the queued list only when it holds more than one frame and more than
    // stepCount, with a negative count clamped to 0. For example, 3 queued and stepCount 1
    // qualifies; stepCount then becomes 2, and DecodeQueuedFramesThread decodes the first two
    // frames and shows the second.
    queuedStep = queued > 1 && queued > static_cast<std::size_t>(std::max(Shared()->stepCount.load(), 0));
    // The list is cleared under the same lock that measured it, so `queued` reports its size from
    // just before the clear.
    if (!queuedStep) Shared()->frameList.clear();
  }
  if (!queuedStep) return -1;
  StartBusyAnimation();
  ++Shared()->stepCount;
  if (StartRequest(&DecodeQueuedFramesThread, NewVideoRequest(PLAYBACK_MODE_STEP_FORWARD, time, {}))) return 1;
  // If the thread did not start, the increment is undone so the next step compares against the
  // same count.
  --Shared()->stepCount;
  return 0;
}

int CPlaybackWnd2::StepForward(const SYSTEMTIME& requested) {
  StopRequest();
  std::size_t queued = 0;
  const int queuedStep = StepThroughQueuedFrames(requested, queued);
  if (queuedStep >= 0) return queuedStep;
  // Once a step has shown a picture, the next one is a second later: as
  // seconds since 1970, so 12:00:59 steps to 12:01:00.
  const int32_t seconds = UtcSeconds(requested) + (queued != 0 ? 1 : 0);
  const SYSTEMTIME time = UtcSystemTime(seconds);
  CString text;
  if (UseKind()) {
    text = TimeUrl(seconds);
  } else {
    const BlockHeader last = LastHeader();
    text.Format(L"http://%s/user/nph-2dbcmd.cgi?cmd=get_a_image&blocknum=%u&datasize=%u&type=1",
                Address().GetString(), last.blockNumber, last.length);
  }
  return StartVideoRequest(PLAYBACK_MODE_STEP_FORWARD, time, text, true) ? 1 : 0;
}

int CPlaybackWnd2::ShowNextQueuedFrame(const SYSTEMTIME& time) {
  StopRequest();
  std::size_t queued = 0;
  const int queuedStep = StepThroughQueuedFrames(time, queued);
  if (queuedStep >= 0) return queuedStep;
  // A non-empty list with nothing left to decode falls through to StepForward. That call finds the
  // list already emptied, so `queued` is 0 and it fetches `time` itself without adding a second.
  if (queued != 0) return StepForward(time);
  const BlockHeader last = LastHeader();
  CString text;
  // With an empty list, the block after the shown one is fetched using the block number and length
  // from the last stored header.
  text.Format(L"http://%s/admin/nph-2dbcmd.cgi?cmd=get_a_image&blocknum=%u&datasize=%u&type=1", Address().GetString(),
              last.blockNumber, last.length);
  return StartVideoRequest(PLAYBACK_MODE_STEP_FORWARD, time, text, true) ? 1 : 0;
}

void CPlaybackWnd2::Stop() {
  // KillTimer needs a window handle, so the check keeps Stop callable before the window exists or
  // after it is gone.
  if (GetSafeHwnd()) KillTimer(TIMER_PLAYBACK_STATISTICS);
  CPlaybackWnd::Stop();
}

BOOL CPlaybackWnd2::PreTranslateMessage(MSG* msg) {
  // Returning TRUE keeps Enter and Escape from going on to normal translation and dispatch. Escape
  // is also turned into a synchronous WM_LEAVE_FULLSCREEN.
  if (msg->message == WM_KEYDOWN && (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE)) {
    if (msg->wParam == VK_ESCAPE) SendMessage(WM_LEAVE_FULLSCREEN, 0, 0);
    return TRUE;
  }
  return CPlaybackWnd::PreTranslateMessage(msg);
}

LRESULT CPlaybackWnd2::OnLeaveFullScreen(WPARAM, LPARAM) {
  const RECT& normal = NormalRect();
  // The window is put back at its saved normal rectangle before the style and parent change.
  // Repainting is left to the ShowWindow that follows.
  MoveWindow(normal.left, normal.top, normal.right - normal.left, normal.bottom - normal.top, FALSE);
  // The window switches from popup to child style before SetParent, so it sits as a child of
  // ParentWindow() again.
  ModifyStyle(WS_POPUP, WS_CHILD);
  SetParent(ParentWindow());
  ShowWindow(SW_SHOW);
  return 0;
}

void CPlaybackWnd2::OnPaint() {
  // The renderer draws without the paint DC: the DC holds the window's
  // surface, which a request thread drawing a picture under the renderer's
  // drawing lock waits for, while ShowLastFrame waits for that lock.
  if (auto renderer = Renderer()) {
    renderer->ShowLastFrame();
    return;
  }
  CPaintDC dc(this);
  // With no idle bitmap loaded, the window is simply left as the paint DC finds it.
  if (!m_idle.bitmap) return;
  CRect rect;
  GetClientRect(&rect);
  CDC source;
  source.CreateCompatibleDC(&dc);
  HBITMAP old = source.SelectObject(m_idle.bitmap);
  // COLORONCOLOR drops the pixels lost in shrinking instead of blending them, because the bitmap
  // is stretched to the whole client area.
  dc.SetStretchBltMode(COLORONCOLOR);
  dc.StretchBlt(0, 0, rect.Width(), rect.Height(), &source, 0, 0, m_idle.width, m_idle.height, SRCCOPY);
  // The old bitmap is selected back so the idle bitmap is not left in the memory DC when that DC
  // is destroyed.
  source.SelectObject(old);
}

void CPlaybackWnd2::OnLButtonDown(UINT, CPoint point) {
  m_zoomStart = point;
  m_zoomCurrent = point;
  // Capture is taken on every press, so OnLButtonUp, which releases it, always arrives even when
  // the button is let go outside the window.
  SetCapture();
  auto renderer = Renderer();
  // A click while zoomed clears the zoom: the -1 rectangle and EnableZoom(0) return the renderer
  // to the full picture.
  if (m_zoom) {
    m_zoom = 0;
    if (renderer) {
      renderer->SetZoomRect(-1, -1, -1, -1);
      renderer->EnableZoom(0);
    }
    Invalidate(FALSE);
    return;
  }
  CRect rect;
  GetWindowRect(&rect);
  // The window size at the start of the drag is kept so OnSize can scale the rectangle if the
  // window is resized while zoomed.
  m_zoomWidth = rect.Width();
  m_zoomHeight = rect.Height();
  m_zoom = 1;
}

void CPlaybackWnd2::OnMouseMove(UINT flags, CPoint point) {
  if (!(flags & MK_LBUTTON) || !m_zoom) return;
  m_zoomCurrent = point;
  // min and max order the corners, so a drag in any direction gives a proper rectangle. For
  // example, starting at (100,80) and moving to (40,120) gives (40,80,100,120).
  if (auto renderer = Renderer())
    renderer->SetZoomRect(std::min(m_zoomStart.x, point.x), std::min(m_zoomStart.y, point.y),
                          std::max(m_zoomStart.x, point.x), std::max(m_zoomStart.y, point.y));
  Invalidate(FALSE);
}

void CPlaybackWnd2::OnLButtonUp(UINT, CPoint point) {
  ReleaseCapture();
  if (!m_zoom) return;
  m_zoomCurrent = point;
  auto renderer = Renderer();
  // The drag must move more than 2 pixels on both axes to count. A smaller one is treated as a
  // click and clears the pending zoom. After a real zoom, m_zoom stays 1, so the next press clears
  // it.
  if (std::abs(point.x - m_zoomStart.x) > 2 && std::abs(point.y - m_zoomStart.y) > 2) {
    if (renderer) renderer->EnableZoom(1);
    Invalidate(FALSE);
    return;
  }
  m_zoom = 0;
  if (renderer) renderer->SetZoomRect(-1, -1, -1, -1);
}

void CPlaybackWnd2::OnSize(UINT type, int cx, int cy) {
  CPlaybackWnd::OnSize(type, cx, cy);
  if (!m_zoom || m_zoomWidth <= 0 || m_zoomHeight <= 0 || (cx == m_zoomWidth && cy == m_zoomHeight)) return;
  // Points are scaled by the new size over the old in integer arithmetic. For example, widening
  // from 400 to 800 moves x from 100 to 200.
  m_zoomStart = POINT{m_zoomStart.x * cx / m_zoomWidth, m_zoomStart.y * cy / m_zoomHeight};
  m_zoomCurrent = POINT{m_zoomCurrent.x * cx / m_zoomWidth, m_zoomCurrent.y * cy / m_zoomHeight};
  if (auto renderer = Renderer()) renderer->SetZoomRect(m_zoomStart.x, m_zoomStart.y, m_zoomCurrent.x, m_zoomCurrent.y);
  m_zoomWidth = cx;
  m_zoomHeight = cy;
}

void CPlaybackWnd2::OnRButtonDown(UINT, CPoint point) {
  CMenu menu;
  if (!menu.LoadMenu(IDR_POPUP_MENUS)) return;
  CMenu* popup = menu.GetSubMenu(POPUP_PLAYBACK_VIEW);
  if (!popup) return;
  // Items are removed both by position and by command, so the order matters: each position-based
  // delete acts on the menu as the earlier deletes left it.
  popup->DeleteMenu(2, MF_BYPOSITION);
  popup->DeleteMenu(ID_POPUP_COMMAND_2, MF_BYCOMMAND);
  popup->DeleteMenu(ID_POPUP_COMMAND_4, MF_BYCOMMAND);
  // The frame-rate item's caption is replaced with the localized text loaded in the constructor.
  popup->ModifyMenu(ID_DISPLAY_FRAME_RATE, MF_BYCOMMAND | MF_STRING, ID_DISPLAY_FRAME_RATE, m_frameRateText);
  if (!m_frameRateMenu) {
    popup->DeleteMenu(2, MF_BYPOSITION);
    popup->DeleteMenu(ID_DISPLAY_FRAME_RATE, MF_BYCOMMAND);
  } else {
    // The check mark mirrors the current overlay option each time the menu opens.
    popup->CheckMenuItem(ID_DISPLAY_FRAME_RATE,
                         MF_BYCOMMAND | (IsOption(PLAYBACK_OPTION_FRAME_RATE) ? MF_CHECKED : MF_UNCHECKED));
  }
  const CPoint screen = orvo::ui::ClientToScreenPoint(this, point);
  // The choice arrives later as WM_COMMAND.
  popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, this);
}

void CPlaybackWnd2::OnToggleFrameRate() {
  // After flipping the option, the statistics line is refreshed at once instead of waiting up to
  // two seconds for the timer.
  SetOverlayOption(PLAYBACK_OPTION_FRAME_RATE, IsOption(PLAYBACK_OPTION_FRAME_RATE) ? 0 : 1);
  UpdateStatistics();
}

void CPlaybackWnd2::UpdateStatistics() {
  auto renderer = Renderer();
  // Nothing is formatted while the frame-rate option is off or no renderer exists. The counts
  // still reset on each tick.
  if (!renderer || !IsOption(PLAYBACK_OPTION_FRAME_RATE)) return;
  m_statisticsText = FormatPlaybackStatistics(Shared()->bytes, Shared()->frames);
  renderer->SetTextLine(2, L"");
  renderer->SetTextLine(2, m_statisticsText.GetString());
}

void CPlaybackWnd2::OnTimer(UINT_PTR id) {
  if (id != TIMER_PLAYBACK_STATISTICS) return;
  UpdateStatistics();
  // The counts are cleared after being shown, so each refresh reports only the last period.
  Shared()->bytes = 0;
  Shared()->frames = 0;
}

int CPlaybackWnd2::SaveSnapshot() {
  // The result is 0 whether or not a renderer existed to save from.
  if (auto renderer = Renderer()) SaveRendererSnapshot(GetSafeHwnd(), *renderer);
  return 0;
}
