/*
 * Runs the playback page's window: set-up, painting, the playback view's life, and the stop and
 * busy states that follow a request. OnInitDialog builds the layout table, fonts, controls,
 * timelines and skin bitmaps, then starts the clock timer; painting draws the skin frame, the
 * search status text, the clock and the date caption over one another. Views come from the factory
 * set with SetViewFactory or from MakePlaybackWndView, and each one is set up from the search's
 * camera, credentials and frame rate before its window is made. A request's end or failure moves
 * the play state from playing to stopped and stops the busy animation. DestroyWindow kills the
 * timers and drops the export hook before the view.
 */
#include "player/playback/playback_dlg.h"

#include <ctime>

#include "platform/ui/gdi/gdi_constants.h"
#include "platform/ui/gdi/window_dc.h"
#include "platform/ui/window/virtual_keys.h"
#include "player/core/player_app_settings.h"
#include "player/core/player_messages.h"
#include "player/playback/parsers/utc_time.h"
#include "player/playback/views/playback_shared.h"
#include "player/playback/views/playback_wnd.h"
#include "player/resources/resource.h"

namespace {

// The clock shows whole seconds, so redrawing every half second keeps the shown second at most
// about half a second behind.
constexpr UINT kClockPeriodMs = 500;
constexpr COLORREF kClockColour = RGB(200, 0, 0);
constexpr COLORREF kDateColour = RGB(200, 200, 200);
// Page coordinates, not shifted by the content origin; each text sits a little right of and below
// its plate, for example the date text 35 right and 2 down.
constexpr int kDatePlateX = 834, kDatePlateY = 445;
constexpr int kDateTextX = 869, kDateTextY = 447;
constexpr int kClockPlateX = 819, kClockPlateY = 65;
constexpr int kClockTextX = 835, kClockTextY = 67;

// Shared by every page in the program; null makes CreateView use MakePlaybackWndView.
PlaybackViewFactory g_viewFactory = nullptr;

}  // namespace

// WM_CTLCOLORSTATIC and WM_NOTIFY go through ON_MESSAGE, so their handlers get the raw WPARAM and
// LPARAM.
BEGIN_MESSAGE_MAP(CPlaybackDlg, CPlayerPage)
ON_WM_PAINT()
ON_WM_QUERYDRAGICON()
ON_WM_CLOSE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDBLCLK()
ON_WM_TIMER()
ON_WM_DESTROY()
ON_MESSAGE(WM_CTLCOLORSTATIC, &CPlaybackDlg::OnCtlColorMessage)
ON_MESSAGE(WM_NOTIFY, &CPlaybackDlg::OnNotifyMessage)
ON_MESSAGE(WM_RECORDS_RESULT, &CPlaybackDlg::OnRecordsResult)
ON_MESSAGE(WM_TEXT_RESULT, &CPlaybackDlg::OnTextResult)
ON_MESSAGE(WM_PLAYBACK_FRAME_SHOWN, &CPlaybackDlg::OnFrameShown)
ON_MESSAGE(WM_PLAYBACK_STOP_REQUEST, &CPlaybackDlg::OnStopRequest)
ON_MESSAGE(WM_TIMELINE_SELECT, &CPlaybackDlg::OnTimelineSelect)
ON_MESSAGE(WM_TIMELINE_RELEASE, &CPlaybackDlg::OnTimelineRelease)
ON_MESSAGE(WM_TIMELINE_DBLCLK, &CPlaybackDlg::OnTimelineDblClk)
ON_MESSAGE(WM_EXPORT_PREPARE, &CPlaybackDlg::OnExportPrepare)
ON_MESSAGE(WM_CAMERA_EVENT, &CPlaybackDlg::OnCameraEvent)
ON_MESSAGE(WM_BITMAPSLIDER_MOVED, &CPlaybackDlg::OnSpeedChanged)
ON_MESSAGE(WM_PLAYBACK_REQUEST_ENDED, &CPlaybackDlg::OnRequestEnded)
END_MESSAGE_MAP()

CPlaybackDlg::CPlaybackDlg(CWnd* owner)
    : CPlayerPage(IDD_PLAYBACK_DIALOG, owner), owner_(owner ? owner->GetSafeHwnd() : nullptr) {}

// Inside this destructor the call resolves to this class's DestroyWindow, so timers, export and
// view are torn down before the base class.
CPlaybackDlg::~CPlaybackDlg() {
  if (m_hWnd) DestroyWindow();
}

// Affects only views made by later CreateView calls, on any page.
void CPlaybackDlg::SetViewFactory(PlaybackViewFactory factory) { g_viewFactory = factory; }

// Order matters: the layout table must exist before the view size and origin are read, and the
// origin must be set before controls, graphs and places are made, since they all add it.
BOOL CPlaybackDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  InitLayoutTable();
  search_.LoadStatusTexts();
  blackBrush_.CreateSolidBrush(RGB(0, 0, 0));
  viewWidth_ = layout_[0].m_width;
  viewHeight_ = layout_[0].m_height;
  if (m_nContentWidth == 0) m_nContentWidth = m_nPageWidth;
  if (m_nContentHeight == 0) m_nContentHeight = m_nPageHeight;
  // Centres the content in the page; a 1280-wide page with 1000-wide content gives originX_ 140,
  // and a content size of 0 gives 0.
  originX_ = (m_nPageWidth - m_nContentWidth) / 2;
  originY_ = (m_nPageHeight - m_nContentHeight) / 2;
  MoveWindow(0, 0, m_nPageWidth, m_nPageHeight, FALSE);
  ShowWindow(SW_SHOW);
  clockFont_.CreateFont(17, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                        CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH, L"Arial");
  const PlayerAppSettings* app = GetPlayerAppSettings();
  // Only the language code "jp" picks Meiryo UI; any other code, or no settings, picks the other
  // face.
  controlFace_ = app && app->m_strLanguageCode == L"jp" ? L"Meiryo UI" : L"\uB9D1\uC740 \uACE0\uB515";
  controlFont_.CreateFont(17, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                          CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH, controlFace_);
  CreateControls();
  SetUpGraphs();
  SetDateFromClock(1);
  LoadSkinBitmaps();
  PlaceControls();
  search_.FillTimelines();
  busy_.Open(IDR_BUSY_ANIMATION);
  // The clock timer starts last, once the clock font and the clock plate have been loaded.
  SetTimer(TIMER_PLAYBACK_CLOCK, kClockPeriodMs);
  return TRUE;
}

// Returning TRUE keeps the dialog's own key handling, which would close the page, from seeing the
// key; with no target window the key is simply dropped.
BOOL CPlaybackDlg::PreTranslateMessage(MSG* msg) {
  // Enter and Esc go straight to their window, so that neither closes the
  // page.
  if (msg->message == WM_KEYDOWN && (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE)) {
    if (msg->hwnd) ::SendMessageW(msg->hwnd, msg->message, msg->wParam, msg->lParam);
    return TRUE;
  }
  return CDialog::PreTranslateMessage(msg);
}

// Record 0 shifted by the origin: {7, 60, 800, 450} at origin (0, 0) gives (7, 60, 807, 510).
CRect CPlaybackDlg::ViewRect() const {
  const CButtonInfo& area = layout_[0];
  return CRect(area.m_x + originX_, area.m_y + originY_, area.m_x + originX_ + area.m_width,
               area.m_y + originY_ + area.m_height);
}

// ---- Painting ----

void CPlaybackDlg::OnPaint() {
  // The paint DC is made before the minimised check so the update region is still validated when
  // nothing is drawn.
  CPaintDC dc(this);
  if (IsIconic()) return;
  DrawBackground(&dc);
  DrawStatusText(&dc);
  DrawClockOn(&dc);
  DrawDateCaption(&dc);
}

// A bitmap that failed to load draws nothing; the old bitmap is put back before the memory DC goes
// away.
void CPlaybackDlg::Blit(CDC* dc, SkinBitmap& skin, int x, int y) {
  if (!skin.bitmap.GetSafeHandle()) return;
  CDC memory;
  memory.CreateCompatibleDC(dc);
  CBitmap* old = memory.SelectObject(&skin.bitmap);
  dc->BitBlt(x, y, skin.info.bmWidth, skin.info.bmHeight, &memory, 0, 0, SRCCOPY);
  memory.SelectObject(old);
}

void CPlaybackDlg::DrawBackground(CDC* dc) {
  const int ox = originX_, oy = originY_;
  Blit(dc, top_, ox, oy);
  // The left edge sits under the top strip, the bottom under the left edge, and the right edge
  // beside the top strip; the logo goes over the top-left corner.
  Blit(dc, left_, ox, oy + top_.info.bmHeight);
  Blit(dc, bottom_, ox, oy + top_.info.bmHeight + left_.info.bmHeight);
  Blit(dc, right_, ox + top_.info.bmWidth, oy);
  Blit(dc, logo_, ox, oy);
  // The idle picture fills the view area's corner beside the left edge; its
  // place does not follow the content origin.
  if (idle_.bitmap.GetSafeHandle()) {
    CDC memory;
    memory.CreateCompatibleDC(dc);
    CBitmap* old = memory.SelectObject(&idle_.bitmap);
    // Source and target sizes are equal, so this copies the idle picture unscaled.
    dc->StretchBlt(left_.info.bmWidth, top_.info.bmHeight, idle_.info.bmWidth, idle_.info.bmHeight, &memory, 0, 0,
                   idle_.info.bmWidth, idle_.info.bmHeight, SRCCOPY);
    memory.SelectObject(old);
  }
}

// Draws the search's status text, if any, right-aligned in a 225-by-21 box 4 pixels in from the
// view area's bottom-right corner; with the view at (7, 60, 807, 510) the box is (578, 485, 803,
// 506).
void CPlaybackDlg::DrawStatusText(CDC* dc) {
  const CString& text = search_.StatusText();
  if (text.IsEmpty()) return;
  const CRect area = ViewRect();
  CFont font;
  font.CreateFont(20, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                  CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH, controlFace_);
  CFont* old = dc->SelectObject(&font);
  dc->SetTextColor(RGB(255, 255, 255));
  dc->SetBkMode(TRANSPARENT);
  CRect box(area.right - 229, area.bottom - 25, area.right - 4, area.bottom - 4);
  dc->DrawText(text, &box, DT_RIGHT | DT_BOTTOM);
  dc->SelectObject(old);
}

// Without a time the hour, minute and second print as -1 and the date as zeros; months are shown
// from 1, so tm_mon 0 shows as 01.
CString CPlaybackDlg::ClockText(const std::tm* t) {
  CString text;
  if (!t) {
    text.Format(L"%04d-%02d-%02d   %02d:%02d:%02d", 0, 0, 0, -1, -1, -1);
    return text;
  }
  text.Format(L"%04d-%02d-%02d   %02d:%02d:%02d", t->tm_year + 1900, t->tm_mon + 1, t->tm_mday, t->tm_hour, t->tm_min,
              t->tm_sec);
  return text;
}

// Draws through a client DC straight away, so the timer updates the clock without invalidating the
// page.
void CPlaybackDlg::DrawClock() {
  CClientDC dc(this);
  DrawClockOn(&dc);
}

void CPlaybackDlg::DrawClockOn(CDC* dc) {
  // The clock's places are fixed: the content origin does not move them.
  Blit(dc, clockPlate_, kClockPlateX, kClockPlateY);
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // A failed local-time conversion makes the clock show its placeholder text.
  const bool known = localtime_r(&now, &local) != nullptr;
  // The clock font is selected only when it exists; otherwise nothing needs restoring.
  CFont* oldFont = clockFont_.GetSafeHandle() ? dc->SelectObject(&clockFont_) : nullptr;
  dc->SetTextColor(kClockColour);
  dc->SetBkMode(TRANSPARENT);
  dc->TextOut(kClockTextX, kClockTextY, ClockText(known ? &local : nullptr));
  if (oldFont) dc->SelectObject(oldFont);
}

void CPlaybackDlg::DrawDateCaption(CDC* dc) {
  // An empty caption draws neither the plate nor the text.
  if (dateCaption_.IsEmpty()) return;
  Blit(dc, datePlate_, kDatePlateX, kDatePlateY);
  CFont* oldFont = controlFont_.GetSafeHandle() ? dc->SelectObject(&controlFont_) : nullptr;
  dc->SetTextColor(kDateColour);
  dc->SetBkMode(TRANSPARENT);
  dc->TextOut(kDateTextX, kDateTextY, dateCaption_);
  if (oldFont) dc->SelectObject(oldFont);
}

// Draws the caption at once, then invalidates without erasing so a full paint follows; before the
// window exists it does nothing.
void CPlaybackDlg::RepaintDateCaption() {
  if (!m_hWnd) return;
  CClientDC dc(this);
  DrawDateCaption(&dc);
  Invalidate(FALSE);
}

void CPlaybackDlg::RepaintViewArea() {
  if (m_hWnd) Invalidate(FALSE);
}

// Other timer ids are ignored.
void CPlaybackDlg::OnTimer(UINT_PTR id) {
  if (id == TIMER_PLAYBACK_REFRESH) search_.OnRefreshTimer();
  if (id == TIMER_PLAYBACK_CLOCK) DrawClock();
}

// Every static control gets the black brush, whichever one asks.
LRESULT CPlaybackDlg::OnCtlColorMessage(WPARAM, LPARAM) {
  return reinterpret_cast<LRESULT>(blackBrush_.GetSafeHandle());
}

// ---- Views ----

void CPlaybackDlg::CreateView(int32_t recorderKind) {
  // InstallView drops any current view first, even when the factory returns null.
  InstallView(g_viewFactory ? g_viewFactory(recorderKind) : MakePlaybackWndView(recorderKind, this));
}

// The old view is always destroyed, so a null view leaves the page without one; the new view is
// configured before its window is created.
void CPlaybackDlg::InstallView(std::unique_ptr<PlaybackView> view) {
  DestroyView();
  if (!view) return;
  view_ = std::move(view);
  // The new view has shown no picture yet.
  frameShown_ = false;
  view_->SetCamera(search_.HostText(), search_.CgiName(), 1, 0x15, search_.Camera(), useKind_);
  // Recorders that ask for a password play back too.
  view_->SetCredentials(search_.User(), search_.Password());
  view_->SetFrameRate(search_.FrameRate());
  // The slider's speed from the start: no newest slot may be played to
  // pass it on (a day without recordings, a picked date).
  view_->SetPlaybackSpeed(SpeedOfSliderPosition(speedSlider_.GetPos()));
  view_->SetCaption(search_.Camera().Name);
  const CRect area = ViewRect();
  view_->SetViewRect(area);
  view_->SetOwnerDialog(this);
  view_->CreateViewWindow(this, area, PLAYBACK_VIEW_ID);
}

// The view is stopped before its window is destroyed; after the reset the animation check finds no
// view and stops the busy animation.
void CPlaybackDlg::DestroyView() {
  if (!view_) return;
  view_->Stop();
  // The window may be missing or already gone.
  if (CWnd* window = view_->Window(); window && window->GetSafeHwnd()) window->DestroyWindow();
  view_.reset();
  StopBusyAnimationIfIdle();
}

void CPlaybackDlg::GiveFrameRate(int frameRate) {
  if (view_) view_->SetFrameRate(frameRate);
}

void CPlaybackDlg::GiveCredentials(const CString& user, const CString& password) {
  if (view_) view_->SetCredentials(user, password);
}

void CPlaybackDlg::SetViewCaption(const CString& name) {
  if (view_) view_->SetCaption(name);
}

void CPlaybackDlg::PlayFromTime(const SYSTEMTIME& time) {
  if (!view_) return;
  ShowViewWindow(true);
  view_->PlayFromTime(time);
}

void CPlaybackDlg::PlayFromBlock(const SYSTEMTIME& time, int32_t value) {
  if (!view_) return;
  ShowViewWindow(true);
  view_->PlayFromBlock(time, value);
}

// Plays from frame 0 to the last frame and repeats until stopped, but only while the view has a
// live window.
void CPlaybackDlg::StartBusyAnimation() {
  if (!busy_.GetSafeHwnd()) return;
  if (view_ && view_->Window() && view_->Window()->GetSafeHwnd()) busy_.Play(0, static_cast<UINT>(-1), static_cast<UINT>(-1));
}

void CPlaybackDlg::StopBusyAnimationIfIdle() {
  // Play(0, 0, 0) shows frame 0 once, which halts the animation.
  if (!busy_.GetSafeHwnd()) return;
  // Without a view nothing else can end the animation.
  if (!view_ || view_->ThreadsIdle()) busy_.Play(0, 0, 0);
}

void CPlaybackDlg::SearchFailed() {
  // A request that fails leaves the page stopped, not busy.
  if (busy_.GetSafeHwnd()) busy_.Play(0, 0, 0);
  // An idle or stopped page keeps its state; only a playing one stops and shows its view again.
  if (playbackState_ == PLAYBACK_PLAYING) {
    SetStopped();
    ShowViewWindow(true);
    if (view_) view_->Stop();
  }
}

// A normal end gives status 0: the page stops but keeps the view visible.
LRESULT CPlaybackDlg::OnRequestEnded(WPARAM, LPARAM lParam) {
  // The views report only their current request's end; a refusal, a lost
  // connection or a failed read shows why.
  EndCurrentStream(static_cast<int>(lParam) == PLAYBACK_END_NORMAL ? 0 : IDS_PLAYBACK_CONNECTION_FAILED);
  return 0;
}

// An idle page stays idle, so idle never turns into stopped.
void CPlaybackDlg::SetStopped() {
  if (playbackState_ == PLAYBACK_PLAYING) playbackState_ = PLAYBACK_STOPPED;
}

// The state and the animation are settled first; only a nonzero status hides the view and shows
// the text.
void CPlaybackDlg::EndCurrentStream(UINT statusId) {
  SetStopped();
  if (busy_.GetSafeHwnd()) busy_.Play(0, 0, 0);
  if (!statusId) return;
  // The status text is drawn on the page under the view window: the view
  // steps aside until the next request, so the operator sees why.
  ShowViewWindow(false);
  search_.ShowStatus(statusId);
}

// A view window without WS_CHILD is left as it is.
void CPlaybackDlg::ShowViewWindow(bool show) {
  CWnd* window = view_ ? view_->Window() : nullptr;
  if (!window || !window->GetSafeHwnd() || !(window->GetStyle() & WS_CHILD)) return;
  window->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

// ---- Destruction ----

void CPlaybackDlg::OnDestroy() {
  // The clock must not draw with a freed font.
  KillTimer(TIMER_PLAYBACK_CLOCK);
  controlFont_.DeleteObject();
}

// The timers are killed only while the window exists; the export hook is released before the view
// is destroyed.
BOOL CPlaybackDlg::DestroyWindow() {
  if (m_hWnd) {
    search_.KillRefreshTimer();
    KillTimer(TIMER_PLAYBACK_CLOCK);
  }
  export_.reset();
  DestroyView();
  blackBrush_.DeleteObject();
  return CPlayerPage::DestroyWindow();
}
