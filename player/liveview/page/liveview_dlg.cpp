/*
 * The live page. OnInitDialog creates brushes and a font, loads the frame bitmaps, picks a layout
 * mode from the camera count and creates the CLayoutDlg over the first button area.
 * StartAllCameras then gives cell i the i-th camera record and plays every cell. Button clicks
 * choose the layout mode, act on the selected cell, or become messages to the parent or owner
 * window. Selection notices from the layout enable the camera-control buttons that the selected
 * record supports. A timer redraws the clock, and DestroyWindow stops the timer and the tiles
 * before the layout goes.
 */
#include "player/liveview/page/liveview_dlg.h"

#include <cwchar>

#include "platform/base/resources.h"
#include "platform/ui/gdi/gdi_constants.h"
#include "platform/ui/gdi/monitors.h"
#include "platform/ui/gdi/window_dc.h"
#include "platform/ui/icon.h"
#include "platform/ui/window/virtual_keys.h"
#include "player/core/monitors.h"
#include "player/core/player_app_settings.h"
#include "player/core/player_messages.h"
#include "player/liveview/page/pc_rec.h"
#include "player/liveview/views/liveview_wnd.h"
#include "player/resources/resource.h"

namespace {

// The number of cells the layout creates, and the number StartAllCameras walks.
constexpr int kMaxCells = 16;
constexpr COLORREF kClockColour = RGB(200, 0, 0);

// Buttons that the selected camera's abilities enable.
constexpr UINT kPanTiltButtons[] = {IDC_TILT_UP, IDC_TILT_DOWN, IDC_PAN_LEFT, IDC_PAN_RIGHT};
constexpr UINT kZoomButtons[] = {IDC_ZOOM_IN, IDC_ZOOM_OUT};
constexpr UINT kFocusButtons[] = {IDC_FOCUS_NEAR, IDC_FOCUS_FAR};
constexpr UINT kAuxButtons[] = {IDC_AUX_OUTPUT};
constexpr UINT kPresetButtons[] = {IDC_PRESET_SET, IDC_PRESET_GO};

// Maps a layout button to modes 1..7 in table order, so IDC_LAYOUT_9 gives 4. Any other id gives
// 0, and OnCommand goes on to its other commands.
int ModeOfLayoutButton(UINT id) {
  static constexpr UINT kIds[] = {IDC_LAYOUT_1, IDC_LAYOUT_4,  IDC_LAYOUT_6, IDC_LAYOUT_9,
                                  IDC_LAYOUT_10, IDC_LAYOUT_13, IDC_LAYOUT_16};
  for (int i = 0; i < 7; ++i)
    if (kIds[i] == id) return i + 1;
  return 0;
}

}  // namespace

BEGIN_MESSAGE_MAP(CLiveviewDlg, CPlayerPage)
ON_WM_PAINT()
ON_WM_TIMER()
ON_WM_LBUTTONDOWN()
ON_WM_CLOSE()
ON_WM_QUERYDRAGICON()
ON_MESSAGE(WM_TILE_SELECTED, &CLiveviewDlg::OnTileSelected)
ON_MESSAGE(WM_CAMERA_LIST_CHANGED, &CLiveviewDlg::OnCameraListChanged)
ON_MESSAGE(WM_STOP_ALL_TILES, &CLiveviewDlg::OnStopAllTiles)
ON_MESSAGE(WM_TEXT_RESULT, &CLiveviewDlg::OnAuxNames)
END_MESSAGE_MAP()

CLiveviewDlg::CLiveviewDlg(CWnd* owner)
    : CPlayerPage(IDD_LIVEVIEW_DIALOG, owner), m_hOwner(owner ? owner->GetSafeHwnd() : nullptr) {}

CLiveviewDlg::~CLiveviewDlg() {
  if (m_hWnd) DestroyWindow();
}

BOOL CLiveviewDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // The page is a child window; it carries the program's icon.
  m_hIcon = LoadIconW(AfxGetInstanceHandle(), IDR_MAINFRAME);
  SetIcon(m_hIcon, TRUE);
  SetIcon(m_hIcon, FALSE);
  InitButtonInfo();
  m_BackgroundBrush.CreateSolidBrush(RGB(0, 0, 0));
  m_StaticBrush.CreateSolidBrush(RGB(63, 92, 86));
  m_Font.CreateFont(17, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH, L"Arial");
  // Centres the design-sized content in the page: a page 1280 wide with a design 1024 wide gives
  // an offset of 128. Every frame bitmap and the layout area is shifted by these offsets.
  m_nOffsetX = (m_nPageWidth - m_nDesignWidth) / 2;
  m_nOffsetY = (m_nPageHeight - m_nDesignHeight) / 2;
  MoveWindow(0, 0, m_nPageWidth, m_nPageHeight, FALSE);
  ShowWindow(SW_SHOW);
  // The mode has to be known before CreateLayout, which passes it to InitLayout.
  ChooseLayoutMode();
  m_nCellCount = kMaxCells;
  LoadBitmaps();
  ArrangeControls();
  // Without a layout the page asks its parent to close the player and returns before the clock
  // timer is set.
  if (!CreateLayout()) {
    m_Font.DeleteObject();
    if (CWnd* parent = GetParent()) parent->PostMessage(WM_CLOSE_PLAYER, 0, 0);
    return TRUE;
  }
  SetTimer(TIMER_CLOCK, kClockPeriodMs);
  return TRUE;
}

int CLiveviewDlg::CameraCount() const {
  int n = 0;
  // A null head pointer or an empty list counts as 0.
  for (CameraRecord* r = m_ppCameraList ? *m_ppCameraList : nullptr; r; r = r->Next) ++n;
  return n;
}

void CLiveviewDlg::ChooseLayoutMode() { m_nLayoutMode = LayoutModeForCameraCount(CameraCount()); }

bool CLiveviewDlg::CreateLayout() {
  m_pLayout = std::make_unique<CLayoutDlg>(this);
  // A failed Create drops the object, leaving m_pLayout null, which every user of it tests.
  if (!m_pLayout->Create(IDD_LAYOUT_DIALOG, this)) {
    m_pLayout.reset();
    return false;
  }
  const CButtonInfo& area = m_ButtonInfo[0];
  // Area 0 plus the offsets places the layout. InitLayout gets the same area and offsets, which
  // OnLeaveFullScreen uses to return to this spot.
  m_pLayout->MoveWindow(area.m_x + m_nOffsetX, area.m_y + m_nOffsetY, area.m_width, area.m_height, TRUE);
  m_pLayout->InitLayout(m_nCellCount, m_nEventDisplay, m_nUnread, m_nAlarmSound, m_nAlarmBeepSeconds,
                        m_nFrameRateDisplay, m_strAlarmSoundFile, m_nLayoutMode, m_nOffsetX, m_nOffsetY, area);
  m_pLayout->ShowWindow(SW_SHOW);
  return true;
}

void CLiveviewDlg::StartAllCameras() {
  if (!m_pLayout) return;
  CameraRecord* record = m_ppCameraList ? *m_ppCameraList : nullptr;
  // All 16 cells are visited. The record advances even past a cell without a window, so cell i
  // always pairs with the i-th record, and cells beyond the list's end get a null record.
  for (int i = 0; i < kMaxCells; ++i) {
    CSiteDlg* cell = m_pLayout->Cell(i);
    if (cell && cell->GetSafeHwnd()) {
      cell->m_pRecord = record;
      cell->CreateView();
    }
    if (record) record = record->Next;
  }
  m_pLayout->PlayAllTiles();
  // Posting the selection of cell 0 has the layout mark it and relay it back here, which sets the
  // control buttons for the first camera.
  if (CSiteDlg* first = m_pLayout->Cell(0))
    m_pLayout->PostMessage(WM_TILE_SELECTED, reinterpret_cast<WPARAM>(first->GetSafeHwnd()), 0);
}

void CLiveviewDlg::SetLayoutMode(int mode) {
  if (!m_pLayout) return;
  m_nLayoutMode = mode;
  m_pLayout->SetMode(mode);
}

BOOL CLiveviewDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  // Only button clicks are handled here; every other notification goes to the base page.
  if (HIWORD(wParam) != BN_CLICKED) return CPlayerPage::OnCommand(wParam, lParam);
  if (const int mode = ModeOfLayoutButton(id)) {
    SetLayoutMode(mode);
    return TRUE;
  }
  if (OnCameraControl(id)) return TRUE;
  switch (id) {
    case IDC_FULL_SCREEN: OnFullScreen(); return TRUE;
    // Action codes passed to SelectedTileAction: 0 plays, 1 stops, 2 saves a snapshot of the
    // selected cell's view.
    case IDC_PLAY_TILE: SelectedTileAction(0); return TRUE;
    case IDC_STOP_TILE: SelectedTileAction(1); return TRUE;
    case IDC_SNAPSHOT: SelectedTileAction(2); return TRUE;
    case IDC_CLOSE_PLAYER:
      m_Font.DeleteObject();
      if (CWnd* parent = GetParent()) parent->PostMessage(WM_CLOSE_PLAYER, 0, 0);
      return TRUE;
    case IDC_MINIMIZE:
      if (CWnd* parent = GetParent()) parent->PostMessage(WM_MINIMIZE_PLAYER, 0, 0);
      return TRUE;
    case IDC_SHOW_PLAYBACK:
      if (m_hOwner) ::PostMessageW(m_hOwner, WM_SHOW_PLAYBACK, 0, 0);
      return TRUE;
    case IDC_PC_REC: OnPcRec(); return TRUE;
    default:
      return CPlayerPage::OnCommand(wParam, lParam);
  }
}

void CLiveviewDlg::SelectedTileAction(int action) {
  if (!m_pLayout) return;
  CSiteDlg* cell = m_pLayout->SelectedCell();
  CLiveviewWnd* view = cell ? cell->View() : nullptr;
  if (!view) return;
  if (action == 0) view->Play();
  if (action == 1) view->Stop();
  if (action == 2) view->SaveSnapshot();
}

void CLiveviewDlg::OnFullScreen() {
  if (!m_pLayout) return;
  // With one monitor the target is the primary screen; with two or more it is the monitor nearest
  // this page. The layout is moved first, so EnterFullScreen reads the enlarged client size, and
  // only then does it become a parentless topmost popup.
  RECT target{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  if (GetSystemMetrics(SM_CMONITORS) >= 2) CMonitors::NearestToWindow(this).GetScreenRect(&target);
  m_pLayout->MoveWindow(&target, TRUE);
  m_pLayout->EnterFullScreen();
  m_pLayout->ModifyStyle(WS_CHILD, WS_POPUP | WS_CLIPSIBLINGS);
  m_pLayout->SetTopMost(TRUE);
  m_pLayout->SetParent(nullptr);
  m_pLayout->SetFocus();
}

void CLiveviewDlg::OnPcRec() {
  const PlayerAppSettings* app = GetPlayerAppSettings();
  if (app) OpenPcRecAddress(PcRecSettingsPath(app->m_strSettingsPath));
}

LRESULT CLiveviewDlg::OnTileSelected(WPARAM, LPARAM lParam) {
  // lParam is the record pointer that the layout posts, and a null record disables every group.
  // Abilities enable their buttons only for the exact text "true". PresetNo is read as a decimal
  // number, so "3" enables the preset buttons while empty or non-numeric text gives 0 and disables
  // them.
  const auto* record = reinterpret_cast<const CameraRecord*>(lParam);
  const auto enable = [this](const auto& ids, bool on) {
    for (UINT id : ids)
      if (CHoverButton* button = Button(id)) button->EnableWindow(on);
  };
  enable(kPanTiltButtons, record && record->PanTiltSupport == L"true");
  enable(kZoomButtons, record && record->ZoomSupport == L"true");
  enable(kFocusButtons, record && record->FocusSupport == L"true");
  enable(kAuxButtons, record && record->AuxSupport == L"true");
  enable(kPresetButtons, record && std::wcstol(record->PresetNo.GetString(), nullptr, 10) >= 1);
  return 0;
}

LRESULT CLiveviewDlg::OnCameraListChanged(WPARAM wParam, LPARAM lParam) {
  if (!m_pLayout) return 0;
  // A nonzero wParam names a changed record by its index in the list, lParam; a negative or
  // past-the-end index finds none. Cells already holding that record get it again through
  // SetTileRecord, which plays the view, and all captions are refreshed in either case.
  if (wParam) {
    CameraRecord* record = nullptr;
    if (lParam >= 0) {
      record = m_ppCameraList ? *m_ppCameraList : nullptr;
      for (LPARAM i = 0; record && i < lParam; ++i) record = record->Next;
    }
    for (int i = 0; record && i < kMaxCells; ++i)
      if (CSiteDlg* cell = m_pLayout->Cell(i); cell && cell->m_pRecord == record) m_pLayout->SetTileRecord(i, record);
  }
  m_pLayout->RefreshTileNames();
  return 0;
}

LRESULT CLiveviewDlg::OnStopAllTiles(WPARAM, LPARAM) {
  if (m_pLayout) m_pLayout->StopAllTiles();
  return 0;
}

void CLiveviewDlg::OnLButtonDown(UINT, CPoint) {
  // A press on the page's own background drags the player's window.
  if (CWnd* parent = GetParent()) parent->PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, 0);
}

void CLiveviewDlg::OnPaint() {
  CPaintDC dc(this);
  // When minimized only the icon is drawn, centred. A 32-pixel client with a 32-pixel icon gives x
  // = (32 - 32 + 1) / 2 = 0.
  if (IsIconic()) {
    CRect client;
    GetClientRect(client);
    dc.DrawIcon((client.Width() - GetSystemMetrics(SM_CXICON) + 1) / 2,
                (client.Height() - GetSystemMetrics(SM_CYICON) + 1) / 2, m_hIcon);
    return;
  }
  DrawBackground(&dc);
}

void CLiveviewDlg::DrawBackground(CDC* dc) {
  CDC memory;
  memory.CreateCompatibleDC(dc);
  const auto blit = [&](FrameBitmap& frame, int x, int y) {
    if (!frame.bitmap.GetSafeHandle()) return;
    CBitmap* old = memory.SelectObject(&frame.bitmap);
    dc->BitBlt(x, y, frame.info.bmWidth, frame.info.bmHeight, &memory, 0, 0, SRCCOPY);
    memory.SelectObject(old);
  };
  const int ox = m_nOffsetX, oy = m_nOffsetY;
  // Top sits at the content origin and left below top, bottom below left, right beside top. Each
  // position comes from its neighbours' bitmap sizes, and the logo is drawn last over the top-left
  // corner.
  blit(m_Top, ox, oy);
  blit(m_Left, ox, oy + m_Top.info.bmHeight);
  blit(m_Bottom, ox, oy + m_Top.info.bmHeight + m_Left.info.bmHeight);
  blit(m_Right, ox + m_Top.info.bmWidth, oy);
  blit(m_Logo, ox, oy);
  // The clock is drawn after the frames, so it sits on top of them.
  DrawClockOn(dc);
}

CString CLiveviewDlg::ClockText(const std::tm& t) {
  CString text;
  // Zero-padded date, three spaces, then the 24-hour time taken from the local-time fields.
  text.Format(L"%04d-%02d-%02d   %02d:%02d:%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min,
              t.tm_sec);
  return text;
}

// The timer path draws onto a client DC directly, without invalidating the page.
void CLiveviewDlg::DrawClock() {
  CClientDC dc(this);
  DrawClockOn(&dc);
}

void CLiveviewDlg::DrawClockOn(CDC* dc) {
  // The clock's places are fixed: the content offset does not move them.
  if (m_ClockPlate.bitmap.GetSafeHandle()) {
    CDC memory;
    memory.CreateCompatibleDC(dc);
    CBitmap* old = memory.SelectObject(&m_ClockPlate.bitmap);
    dc->BitBlt(819, 65, m_ClockPlate.info.bmWidth, m_ClockPlate.info.bmHeight, &memory, 0, 0, SRCCOPY);
    memory.SelectObject(old);
  }
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // The font is selected only if it exists, and the previous font is restored after the text is
  // drawn.
  CFont* oldFont = m_Font.GetSafeHandle() ? dc->SelectObject(&m_Font) : nullptr;
  dc->SetTextColor(kClockColour);
  dc->SetBkMode(TRANSPARENT);
  dc->TextOut(835, 67, ClockText(local));
  if (oldFont) dc->SelectObject(oldFont);
}

void CLiveviewDlg::OnTimer(UINT_PTR id) {
  if (id == TIMER_CLOCK) DrawClock();
}

BOOL CLiveviewDlg::PreTranslateMessage(MSG* msg) {
  // Enter is swallowed so the dialog's default handling never sees it.
  if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN) return TRUE;
  if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) {
    // Sent rather than posted, so the layout has left full screen before this returns; the layout
    // ignores it when not in full screen.
    if (m_pLayout && m_pLayout->GetSafeHwnd()) m_pLayout->SendMessage(WM_LEAVE_FULLSCREEN, 0, 0);
    return TRUE;
  }
  return CPlayerPage::PreTranslateMessage(msg);
}

BOOL CLiveviewDlg::DestroyWindow() {
  // The timer is killed first so no clock draw runs during teardown. Then the tiles are asked to
  // stop, and the layout window is destroyed and freed before the brushes and the base window.
  KillTimer(TIMER_CLOCK);
  if (m_pLayout) {
    m_pLayout->StopAllTiles();
    m_pLayout->DestroyWindow();
    m_pLayout.reset();
  }
  m_StaticBrush.DeleteObject();
  m_BackgroundBrush.DeleteObject();
  return CPlayerPage::DestroyWindow();
}
