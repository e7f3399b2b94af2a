/*
 * H.264 view built on CLiveviewWnd, which reaches the camera either over HTTP through a stream
 * thread or over RTSP through the shared RTSP library. The library's callbacks run on its own
 * threads: they queue frames into the shared LiveStreamContext and post notices to this window,
 * where status codes set the connection text and schedule a reconnect, and alive notices rearm a
 * watchdog. The release counter in that context ties each queued status notice to the connection
 * it came from, so a notice from a session already given back is ignored. SyncOptions mirrors the
 * options and selection into the context and renderer that the threads use. A paint shows the
 * renderer's last frame when it can, and otherwise draws the background with the camera name and
 * connection text.
 */
#include "player/liveview/views/liveview_wnd2.h"

#include "common/language_string_ids.h"
#include "platform/base/debug_output.h"
#include "platform/base/textconv.h"
#include "platform/ui/gdi/window_dc.h"
#include "platform/ui/menu.h"
#include "platform/ui/window/timers.h"
#include "player/core/player_app_settings.h"
#include "player/core/player_messages.h"
#include "player/liveview/streams/h264_stream_thread.h"
#include "player/liveview/streams/rtsp_decode_thread.h"
#include "player/liveview/streams/rtsp_url.h"
#include "player/video/view_icons.h"

namespace {

// Resource id of the background bitmap that the constructor loads and DrawBackground stretches
// over the client area.
constexpr UINT IDB_LIVE_BACKGROUND = 143;

// With a "jp" language code the first face is used; with any other code, or with no settings at
// all, the second face is used.
CString PlayerFaceName() {
  const PlayerAppSettings* app = GetPlayerAppSettings();
  return app && app->m_strLanguageCode == L"jp" ? CString(L"Meiryo UI") : CString(L"맑은 고딕");
}

}  // namespace

// Routes the notices posted by the stream threads and RTSP callbacks (stream ended, status, alive,
// frame rendered) and the popup menu commands to their window-thread handlers.
BEGIN_MESSAGE_MAP(CLiveviewWnd2, CLiveviewWnd)
ON_WM_PAINT()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_RBUTTONUP()
ON_WM_MOUSEMOVE()
ON_WM_SIZE()
ON_WM_TIMER()
ON_MESSAGE(WM_CREATE, &CLiveviewWnd2::OnCreateWindow)
ON_MESSAGE(WM_STREAM_ENDED, &CLiveviewWnd2::OnStreamEnded)
ON_MESSAGE(WM_LIVE_RTSP_STATUS, &CLiveviewWnd2::OnRtspStatusMessage)
ON_MESSAGE(WM_LIVE_RTSP_ALIVE, &CLiveviewWnd2::OnRtspAliveMessage)
ON_MESSAGE(WM_FRAME_RENDERED, &CLiveviewWnd2::OnFrameRendered)
ON_MESSAGE(WM_FRAME_RATE_TOGGLE, &CLiveviewWnd2::OnFrameRateToggle)
ON_MESSAGE(WM_ENTER_FULLSCREEN, &CLiveviewWnd2::OnEnterFullscreen)
ON_MESSAGE(WM_VIEW_HALT, &CLiveviewWnd2::OnViewHalt)
ON_MESSAGE(WM_TEXT_RESULT, &CLiveviewWnd2::OnTextResult)
ON_MESSAGE(WM_REQUEST_DEVICE_STATUS, &CLiveviewWnd2::OnRequestDeviceStatus)
ON_COMMAND(ID_DISPLAY_IVA_METADATA, &CLiveviewWnd2::ToggleIvaDisplay)
ON_COMMAND(ID_DISPLAY_FRAME_RATE, &CLiveviewWnd2::OnDisplayFrameRateAll)
ON_COMMAND(ID_HIGH_RESOLUTION, &CLiveviewWnd2::OnHighResolution)
ON_COMMAND(ID_STANDARD_RESOLUTION, &CLiveviewWnd2::OnStandardResolution)
END_MESSAGE_MAP()

CLiveviewWnd2::CLiveviewWnd2() : m_workBuffer(new BYTE[RTSP_WORK_BUFFER_SIZE]()) {
  // The texts are loaded first, so that m_connectionText can take m_textConnecting further down.
  LoadTexts();
  m_background = LoadViewIcon(IDB_LIVE_BACKGROUND);
  SetFullView(0);
  SetTileMode(1);
  // The view begins stopped, so the first Play passes its playing check and goes on to Resume and
  // Connect.
  SetViewState(VIEW_STOPPED);
  UpdateStatusText();
  // The destructor frees this instance only when one was obtained here.
  m_rtsp = CHaldrunRtsp::GetInstance();
  SetNameMenu(1);
  m_connectionText = m_textConnecting;
  // The stream threads reach the base's counters and icons through the context.
  m_context->counters = Counters();
  m_context->motionIcon = MotionIcon();
  m_context->batteryIcon = BatteryIcon();
  m_context->chargeIcon = ChargeIcon();
  m_temperatureIcons[0] = LoadViewIcon(IDB_TEMPERATURE);
  m_temperatureIcons[1] = LoadViewIcon(IDB_TEMPERATURE_ALARM);
  // There are six battery levels, whose resource ids run on from IDB_BATTERY_0.
  for (int level = 0; level < 6; ++level) m_batteryIcons[level] = LoadViewIcon(IDB_BATTERY_0 + level);
  SyncOptions();
}

CLiveviewWnd2::~CLiveviewWnd2() {
  // The session is given back first, so that no library callback queues into m_context while the
  // threads stop and the frames are flushed.
  DisconnectRtsp();
  Threads().StopAll();
  // The analytics event thread of every slot is stopped as well.
  for (int slot = 0; slot < ThreadSlotTable::kSlotCount; ++slot) StopIvaEventThread(slot);
  if (m_rtsp) CHaldrunRtsp::FreeInstance();
  m_context->FlushFrames();
  m_context->renderer.Clear();  // no renderer draws, or is later given, the icons freed below
  FreeViewIcon(m_background);
  for (ViewIcon& icon : m_temperatureIcons) FreeViewIcon(icon);
  for (ViewIcon& icon : m_batteryIcons) FreeViewIcon(icon);
}

void CLiveviewWnd2::LoadTexts() {
  LanguageModuleScope language;
  // Each text member is paired with its string id, and all of them load while the language scope
  // is held.
  const std::pair<CString*, UINT> texts[] = {
      {&m_textFailed, IDS_LANG_CONNECT_FAILED},
      {&m_textConnecting, IDS_LANG_CONNECTING},
      {&m_textLoginFailed, IDS_LANG_AUTH_FAILED},
      {&m_textNotFound, IDS_LANG_CONNECT_FAILED_2},
      {&m_textConnected, IDS_LANG_CONNECTED},
      {&m_textHighResolution, IDS_LANG_HIGH_QUALITY},
      {&m_textStandardResolution, IDS_LANG_STANDARD_QUALITY},
      {&m_textFrameRate, IDS_LANG_SHOW_FRAME_RATE},
  };
  for (const auto& [text, id] : texts) text->LoadString(id);
}

void CLiveviewWnd2::SyncOptions() {
  // The stream threads read the options and selection from the context, not from the window.
  m_context->options = Options();
  m_context->selected = IsSelected();
  // Through the slot, so that a renderer the decode thread is making now
  // gets them too, not only the one being replaced.
  for (int n = OPTION_CAMERA_NAME; n <= OPTION_CENTRED_TEXT; ++n)
    m_context->renderer.SetOverlayFlag(n, m_context->Option(n) ? 1 : 0);
  m_context->renderer.SetSelected(IsSelected());
}

// --- Connection -------------------------------------------------------------

bool CLiveviewWnd2::CheckConnectionFields() const {
  // A relay camera needs only its streaming server address and MAC address; its host and ports are
  // not checked, and no diagnostic is written when this check fails.
  if (UsesRelay(Camera())) return !Camera().StreamingServerIP.IsEmpty() && !Camera().MacAddress.IsEmpty();
  if (Host().IsEmpty() || Port().IsEmpty() || RtspPort().IsEmpty()) {
    Diagnostic(orvo::platform::DiagLevel::kWarning, L"H.264 view: the camera's address, port or RTSP port is empty; nothing is requested");
    return false;
  }
  if (!IsUrlHost(Host()) || !IsUrlPort(Port()) || !IsUrlPort(RtspPort())) {
    Diagnostic(orvo::platform::DiagLevel::kWarning, L"H.264 view: the camera's address or port is not usable");
    return false;
  }
  return true;
}

bool CLiveviewWnd2::EarlierThreadEnded() {
  // A null thread, or one that ends within kStopWaitMs, counts as ended. If it is still running,
  // Connect starts nothing and a later Connect can try again.
  if (!m_streamThread || WaitForThread(m_streamThread, ThreadSlotTable::kStopWaitMs) == WAIT_OBJECT_0) {
    m_streamThread.reset();
    return true;
  }
  Diagnostic(orvo::platform::DiagLevel::kWarning, L"H.264 view: the previous stream thread has not ended; no new one starts");
  return false;
}

// Returns 1 when a thread started, or when the scheme starts nothing; returns 0 when a check, the
// slot or the thread start fails.
int CLiveviewWnd2::Connect() {
  if (!CheckConnectionFields() || !EarlierThreadEnded()) return 0;
  const int slot = RegisterThread();
  // A negative slot means the table had no free slot.
  if (slot < 0) return 0;
  // The current slot is the one that RequestStop and a failed status later stop.
  Threads().SetCurrent(slot);
  // The stream thread and the RTSP session take the view's subject.
  const orvo::platform::DiagnosticTagScope subject(DiagnosticTag().GetString());
  Counters()->decodedFrames = 0;
  // The callbacks and threads post their notices to this window.
  m_context->window = GetSafeHwnd();
  SyncOptions();

  auto start = std::make_unique<LiveThreadStart>();
  start->context = m_context;
  start->lease = Threads().Lease(slot);
  start->cameraName = CameraName();
  start->faceName = PlayerFaceName();
  const CString profile = CheckedProfile(Profile());
  AFX_THREADPROC proc = nullptr;
  if (Scheme() == L"http") {
    start->hostPort.Format(L"%s:%s", Host().GetString(), Port().GetString());
    // Without a checked profile, the stream query keeps whatever it held before.
    if (!profile.IsEmpty()) SetStreamQuery(L"&profile=" + profile);
    start->streamQuery = StreamQuery();
    start->userId = UserId();
    start->password = Password();
    start->macAddress = Camera().MacAddress;
    start->profile = profile;
    start->relayMode = UsesRelay(Camera());
    start->relayMessages = Camera().RelayEnabled == L"true";
    start->relayAddress = RelayAddress();
    start->relayPort = RelayPort();
    // Every 15 seconds this timer reconnects when no thread of the view is alive.
    SetTimer(TIMER_RESTART_READERS, kRestartReadersPeriodMs);
    proc = &H264StreamThread;
    // The analytics configuration is requested only for a camera reached directly.
    if (!start->relayMode) RequestIvaConfig();
  } else if (Scheme() == L"rtsp") {
    // An empty URL, or no library instance, leaves proc null, so nothing is started.
    const std::string url = BuildRtspUrl(UserId(), Password(), Host(), RtspPort(), profile);
    if (m_rtsp && !url.empty()) {
      m_context->FlushFrames();
      DisconnectRtsp();  // never two connections
      const std::string user = orvo::platform::WideToNarrow(UserId().GetString());
      const std::string password = orvo::platform::WideToNarrow(Password().GetString());
      // The tile index goes into both integer arguments; the library passes the context pointer
      // back to each static callback.
      m_rtspHandle = m_rtsp->Connect(url.c_str(), user.c_str(), password.c_str(), TileIndex(), TileIndex(),
                                     &CLiveviewWnd2::OnRtspFrame, &CLiveviewWnd2::OnRtspStatus,
                                     &CLiveviewWnd2::OnRtspAlive, m_workBuffer.get(), m_context.get());
      proc = &RtspDecodeThread;
    }
  }
  // An unknown scheme, or an RTSP view with no URL, releases its slot and still returns 1.
  if (!proc) {
    start->lease.Release();
    return 1;
  }
  // The start record belongs to the thread once it runs; if no thread starts, it is taken back
  // here and deleted.
  LiveThreadStart* handed = start.release();
  CWinThreadPtr thread = AfxBeginThread(proc, handed);
  if (!thread) {
    handed->lease.Release();
    delete handed;
    DisconnectRtsp();  // nothing would read the session's units
    Diagnostic(orvo::platform::DiagLevel::kWarning, L"H.264 view: no stream thread could be started");
    return 0;
  }
  // Attaching the thread lets Stop and WaitForStopped reach it, and m_streamThread lets the next
  // Connect wait for it.
  Threads().Attach(slot, thread);
  m_streamThread = thread;
  return 1;
}

void CLiveviewWnd2::DisconnectRtsp() {
  if (m_rtsp && m_rtspHandle) m_rtsp->Disconnect(m_rtspHandle);
  // The count goes up even when there was no handle, so any notices still waiting are treated as
  // stale.
  m_rtspHandle = 0;
  // The library calls nothing of a connection once it is given back, so
  // notices of this one are all in the queue, under the old count.
  ++m_context->rtspReleases;
}

// --- The RTSP library's callbacks (its threads) -----------------------------

void CLiveviewWnd2::OnRtspFrame(const BYTE* data, int size, int, int, int, void* context) {
  auto* shared = static_cast<LiveStreamContext*>(context);
  // Each queued frame also counts as a sign that the session is alive.
  if (!shared || !IsWindow(shared->window) || !shared->playing) return;  // a stopped view drops them
  shared->QueueFrame(data, size);
  OnRtspAlive(context);
}

void CLiveviewWnd2::OnRtspStatus(int, void* context) {
  auto* shared = static_cast<LiveStreamContext*>(context);
  // The notice carries the release count as it was when posted, for OnRtspStatusMessage to
  // compare.
  if (shared) PostMessageW(shared->window, WM_LIVE_RTSP_STATUS, 0, shared->rtspReleases.load());
}

void CLiveviewWnd2::OnRtspAlive(void* context) {
  auto* shared = static_cast<LiveStreamContext*>(context);
  // The exchange lets only one alive notice wait at a time, so a burst of frames posts a single
  // message.
  if (!shared || !shared->playing || shared->aliveNoticePending.exchange(true)) return;
  // A notice that could not be posted (the queue full) must not leave the
  // flag set: no later notice would go out and the watchdog would stop.
  if (!PostMessageW(shared->window, WM_LIVE_RTSP_ALIVE, 0, 0)) shared->aliveNoticePending = false;
}

// --- Messages ---------------------------------------------------------------

LRESULT CLiveviewWnd2::OnRtspAliveMessage(WPARAM, LPARAM) {
  // Clearing the flag first lets the next frame post again. Each notice re-sets the watchdog, so
  // it fires only kRtspWatchdogMs after the last notice.
  m_context->aliveNoticePending = false;
  if (ViewState() == VIEW_PLAYING && m_rtspHandle) SetTimer(TIMER_RTSP_WATCHDOG, kRtspWatchdogMs);
  return 0;
}

LRESULT CLiveviewWnd2::OnStreamEnded(WPARAM wParam, LPARAM lParam) {
  // Not found moves the view to RTSP, where the camera can be reached that
  // way; a camera reached only through the relay server has no RTSP
  // address, and a view moved there would start nothing and never retry:
  // its refusal is shown and retried like any other.
  const bool rtspReachable =
      !BuildRtspUrl(UserId(), Password(), Host(), RtspPort(), CheckedProfile(Profile())).empty();
  // Example: an HTTP stream answered with status 404 while an RTSP URL can be built switches the
  // view to RTSP, and the HTTP restart timer is killed.
  if (wParam == 2 && lParam == 404 && rtspReachable) {
    KillTimer(TIMER_RESTART_READERS);
    SetScheme(L"rtsp");
    // A view stopped while the answer was on its way stays stopped; its
    // next Play connects over RTSP.
    if (ViewState() != VIEW_STOPPED) Connect();
  } else if (wParam == 2) {
    CString line;
    // A zero status means no answer came from the camera.
    if (lParam == 0)
      line = L"H.264 view: the camera is not reached";
    else
      line.Format(L"H.264 view: the camera refused the stream (status %d)", static_cast<int>(lParam));
    Diagnostic(orvo::platform::DiagLevel::kWarning, line);
    // The failure goes through the status path with the current count, so it sets the text and
    // schedules the reconnect; 401, for example, shows the login-failed text.
    PostMessageW(GetSafeHwnd(), WM_LIVE_RTSP_STATUS, static_cast<WPARAM>(lParam), m_context->rtspReleases.load());
  }
  // The parent is told of every end, whichever branch was taken.
  if (CWnd* parent = GetParent()) PostMessageW(parent->GetSafeHwnd(), WM_STREAM_ENDED, wParam, lParam);
  return 0;
}

LRESULT CLiveviewWnd2::OnRtspStatusMessage(WPARAM code, LPARAM releases) {
  // The failure of a connection given back since (a Stop and a Play while
  // the notice waited) must not end the new one.
  if (static_cast<unsigned>(releases) != m_context->rtspReleases.load()) return 0;
  switch (code) {
    case 200:
      m_connectionText = m_textConnected;
      break;
    case 401:
      m_connectionText = m_textLoginFailed;
      break;
    case 404:
      m_connectionText = m_textNotFound;
      break;
    default:
      m_connectionText = m_textFailed;
  }
  Invalidate();
  // A stopped view only shows the text; a view still playing stops its thread and session, and
  // retries after kReconnectMs.
  if (ViewState() != VIEW_STOPPED) {
    StopThread(Threads().current());
    DisconnectRtsp();  // the lost connection's handle is given back before the next
    MarkStopped();
    SetTimer(TIMER_RECONNECT, kReconnectMs);
  }
  return 0;
}

LRESULT CLiveviewWnd2::OnFrameRateToggle(WPARAM, LPARAM) {
  // The frame-rate option is flipped, and the statistics line is refreshed at once instead of at
  // the next two-second tick.
  SetOption(OPTION_FRAME_RATE, !IsOption(OPTION_FRAME_RATE));
  UpdateStatistics();
  return 0;
}

LRESULT CLiveviewWnd2::OnEnterFullscreen(WPARAM window, LPARAM rect) {
  if (auto renderer = Renderer()) {
    // The renderer now presents into the full-screen window over the rectangle it was given.
    m_context->renderer.SetDisplayWindow(reinterpret_cast<HWND>(window), 1, reinterpret_cast<const RECT*>(rect));
    renderer->ShowLastFrame();  // the full view shows the picture before the next one arrives
  }
  return 0;
}

LRESULT CLiveviewWnd2::OnViewHalt(WPARAM, LPARAM) {
  KillTimer(TIMER_STATISTICS);
  SetViewState(VIEW_STOPPED);
  m_context->playing = 0;
  UpdateStatusText();
  Invalidate();
  return 0;
}

void CLiveviewWnd2::OnDisplayFrameRateAll() {
  // The parent toggles the frame rate for all of its views.
  if (CWnd* parent = GetParent()) PostMessageW(parent->GetSafeHwnd(), WM_FRAME_RATE_TOGGLE_ALL, 0, 0);
}

void CLiveviewWnd2::SwitchProfile(const wchar_t* profile) {
  // The view stops, waits one second and plays again, so it reconnects asking for the new profile.
  Stop();
  Sleep(1000);
  SetProfile(profile);
  Play();
}

void CLiveviewWnd2::OnHighResolution() {
  CString lower = Profile();
  lower.MakeLower();
  // The check compares in lower case, so "Secondary" matches too; without a renderer nothing
  // changes.
  if (Renderer() && lower == L"secondary") SwitchProfile(L"primary");
}

void CLiveviewWnd2::OnStandardResolution() {
  CString lower = Profile();
  lower.MakeLower();
  if (Renderer() && lower != L"secondary") SwitchProfile(L"secondary");
}

void CLiveviewWnd2::ShowContextMenu(CPoint point) {
  // Mouse modes 8 and 9 and privacy-mask editing show no menu.
  if (MouseMode() == 8 || MouseMode() == 9 || IsEditingPrivacyMask()) return;
  CMenu menu;
  if (!menu.LoadMenu(IDR_POPUP_MENUS)) return;
  CMenu* popup = menu.GetSubMenu(POPUP_RESOLUTION);
  if (!popup) return;
  popup->ModifyMenu(ID_HIGH_RESOLUTION, MF_BYCOMMAND | MF_STRING, ID_HIGH_RESOLUTION, m_textHighResolution);
  popup->ModifyMenu(ID_STANDARD_RESOLUTION, MF_BYCOMMAND | MF_STRING, ID_STANDARD_RESOLUTION, m_textStandardResolution);
  popup->ModifyMenu(ID_DISPLAY_FRAME_RATE, MF_BYCOMMAND | MF_STRING, ID_DISPLAY_FRAME_RATE, m_textFrameRate);
  // The comparison ignores case: a secondary profile checks the standard item, and any other
  // profile checks the high one.
  const bool secondary = Profile().CompareNoCase(L"secondary") == 0;
  popup->CheckMenuItem(ID_HIGH_RESOLUTION, MF_BYCOMMAND | (secondary ? MF_UNCHECKED : MF_CHECKED));
  popup->CheckMenuItem(ID_STANDARD_RESOLUTION, MF_BYCOMMAND | (secondary ? MF_CHECKED : MF_UNCHECKED));
  if (NameMenu()) {
    popup->CheckMenuItem(ID_DISPLAY_FRAME_RATE,
                         MF_BYCOMMAND | (IsOption(OPTION_FRAME_RATE) ? MF_CHECKED : MF_UNCHECKED));
  } else {
    // Without the name menu, the separator and the frame-rate item are both removed.
    popup->DeleteMenu(2, MF_BYPOSITION);  // the separator
    popup->DeleteMenu(ID_DISPLAY_FRAME_RATE, MF_BYCOMMAND);
  }
  TrackViewMenu(*popup, point);
}

void CLiveviewWnd2::UpdateStatistics() {
  if (Renderer() && IsOption(OPTION_FRAME_RATE)) {
    // The counts are reset after each period even when no text is shown, so each text covers only
    // the last two seconds.
    SetStatisticsText(FormatStatistics(Counters()->bytes, Counters()->frames));
    m_context->renderer.SetTextLine(2, StatisticsText().GetString());
  }
  ResetCounts();
}

void CLiveviewWnd2::OnTimer(UINT_PTR id) {
  switch (id) {
    case TIMER_STATISTICS:
      UpdateStatistics();
      return;
    case TIMER_RESTART_READERS:
      // While the privacy mask is being edited, the view does not reconnect.
      if (IsEditingPrivacyMask()) return;
      if (!Threads().AnyAlive() && ViewState() == VIEW_PLAYING) {
        ResetCounts();
        SetTimer(TIMER_STATISTICS, kStatisticsPeriodMs);
        Connect();
      } else if (m_ivaDisplay == 1 && ViewState() == VIEW_PLAYING && IvaEventThreadEnded()) {
        StartIvaEventThread();
      }
      return;
    case TIMER_RTSP_WATCHDOG:
      // No alive notice came within the period, so the view stops and retries after kReconnectMs.
      KillTimer(TIMER_RTSP_WATCHDOG);
      Stop();
      SetTimer(TIMER_RECONNECT, kReconnectMs);
      return;
    case TIMER_RECONNECT:
      // The reconnect timer fires only once.
      KillTimer(TIMER_RECONNECT);
      ResetCounts();
      SetTimer(TIMER_STATISTICS, kStatisticsPeriodMs);
      Play();
      return;
    default:
      // Any other id is an event timer.
      OnEventTimer(id);
  }
}

// --- Play and stop ------------------------------------------------------------

void CLiveviewWnd2::Start() {
  FitPicture();
  SyncOptions();
  ResetCounts();
  SetTimer(TIMER_STATISTICS, kStatisticsPeriodMs);
  ResetPicture();
  SetDeviceStatus(0);
  Invalidate();
  if (IsEditingPrivacyMask()) RequestPrivacyMasks();
  Connect();
}

void CLiveviewWnd2::Play() {
  // A view already playing does not make a second connection.
  if (ViewState() == VIEW_PLAYING) return;
  // The threads of an earlier RequestStop must end before a new connection begins.
  WaitForStoppedThreads();
  Resume();
  Connect();
}

void CLiveviewWnd2::Resume() {
  SetViewState(VIEW_PLAYING);
  // The callbacks drop frames while playing is clear, so it is set before Connect.
  m_context->playing = 1;
  FitPicture();
  SyncOptions();
  ResetCounts();
  SetTimer(TIMER_STATISTICS, kStatisticsPeriodMs);
  ResetPicture();
  SetDeviceStatus(0);
  m_connectionText = m_textConnecting;
  UpdateStatusText();
  Invalidate();
  if (IsEditingPrivacyMask()) RequestPrivacyMasks();
}

void CLiveviewWnd2::RequestStop() {
  // A stopped view never restarts by itself: a reconnect or watchdog timer
  // left from a failure goes too.
  KillTimer(TIMER_RTSP_WATCHDOG);
  KillTimer(TIMER_RECONNECT);
  if (ViewState() == VIEW_STOPPED) return;
  m_context->playing = 0;
  // The stream or decode thread and the analytics thread end with the slot.
  UnregisterThread(Threads().current());
  if (Scheme() == L"http") SetDeviceStatus(0);
  DisconnectRtsp();
  MarkStopped();
}

void CLiveviewWnd2::WaitForStoppedThreads() { Threads().WaitForStopped(); }

void CLiveviewWnd2::MarkStopped() {
  // A second call does nothing.
  if (ViewState() == VIEW_STOPPED) return;
  SetViewState(VIEW_STOPPED);
  m_context->playing = 0;
  KillTimer(TIMER_STATISTICS);
  UpdateStatusText();
  KillTimer(TIMER_RTSP_WATCHDOG);
  KillTimer(TIMER_RECONNECT);
  // Frames still queued from the old session are dropped.
  m_context->FlushFrames();
  Invalidate();
}

BOOL CLiveviewWnd2::DestroyWindow() {
  Stop();
  DisconnectRtsp();
  // The renderer is dropped before the threads stop, and the work buffer, which Connect handed to
  // the library, is freed only after the session has been given back.
  m_context->renderer.Replace(nullptr);
  Threads().StopAll();
  m_context->FlushFrames();
  m_workBuffer.reset();
  return CLiveviewWnd::DestroyWindow();
}

// --- Options and selection --------------------------------------------------

void CLiveviewWnd2::SetOption(int n, BOOL on) {
  CLiveviewWnd::SetOption(n, on);
  SyncOptions();
  // Turning the event icons off also clears any event already on the renderer.
  if (!IsOption(OPTION_EVENT_ICONS)) ClearRendererEvents();
}

void CLiveviewWnd2::SetSelected(int flag) {
  StoreSelected(flag);
  SyncOptions();
  Invalidate();
}

// --- Painting -----------------------------------------------------------------

void CLiveviewWnd2::OnPaint() {
  // The privacy zones are drawn over the picture: that paint waits for it.
  auto show = [this](UMC::VideoRender& renderer) {
    // While editing, the last frame is always shown, because the zones are drawn over it.
    return IsEditingPrivacyMask() ? renderer.ShowLastFrame() : renderer.ShowLastFrameUnlessDrawing();
  };
  // When the renderer shows a frame, no paint DC is made, and the zones are drawn through a client
  // DC.
  if (auto renderer = Renderer(); renderer && show(*renderer) == UMC::kStatusOk) {
    if (IsEditingPrivacyMask()) {
      CClientDC dc(this);
      DrawPrivacyZones(dc);
    }
    return;
  }
  CPaintDC dc(this);
  CRect rect;
  GetClientRect(&rect);
  DrawBackground(dc, rect);
  if (IsEditingPrivacyMask()) DrawPrivacyZones(dc);
}

void CLiveviewWnd2::DrawBackground(CDC& dc, const RECT& rect) {
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  // Without a bitmap, the client area is filled black.
  if (m_background.bitmap) {
    CDC memory;
    memory.CreateCompatibleDC(&dc);
    HBITMAP previous = memory.SelectObject(m_background.bitmap);
    dc.SetStretchBltMode(COLORONCOLOR);
    dc.StretchBlt(rect.left, rect.top, width, height, &memory, 0, 0, m_background.width, m_background.height, SRCCOPY);
    memory.SelectObject(previous);
  } else {
    dc.FillSolidRect(&rect, RGB(0, 0, 0));
  }
  CFont font;
  font.CreateFont(20, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0,
                  PlayerFaceName().GetString());
  CFont* oldFont = dc.SelectObject(&font);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(RGB(255, 255, 255));
  dc.TextOut(rect.left + 3, rect.top + 3, CameraName());
  // The connection text goes in a 225 x 21 box set 4 pixels in from the bottom-right corner.
  CRect status(rect.right - 229, rect.bottom - 25, rect.right - 4, rect.bottom - 4);
  dc.DrawText(m_connectionText, &status, DT_RIGHT | DT_BOTTOM | DT_SINGLELINE);
  dc.SelectObject(oldFont);
  // A selected view gets a 2-pixel red frame, drawn with a hollow brush so the background shows
  // through.
  if (IsSelected()) {
    CPen pen;
    pen.CreatePen(PS_SOLID, 2, RGB(255, 0, 0));
    CPen* oldPen = dc.SelectObject(&pen);
    CGdiObject* oldBrush = dc.SelectStockObject(NULL_BRUSH);
    dc.Rectangle(rect.left + 1, rect.top + 1, rect.right, rect.bottom);
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
  }
}

// --- Full view and pictures -----------------------------------------------------

void CLiveviewWnd2::ShowFullView(int left, int top, int right, int bottom) {
  // False means the window was destroyed while the dialog ran. Otherwise, display returns to this
  // window with flag 0 and an empty rectangle.
  if (!RunFullView(left, top, right, bottom, m_hWnd)) return;
  if (Renderer()) {
    const RECT none{};
    m_context->renderer.SetDisplayWindow(m_hWnd, 0, &none);
  }
}
