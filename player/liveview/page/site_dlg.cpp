/*
 * Implements the camera cell dialog. OnInitDialog clears the record and selection and creates the
 * font and two hidden statics. CreateView then builds a view for m_pRecord over the whole client
 * area: CLiveviewWnd2 for "MPEG-4" or "H264", CLiveviewWnd for any other format. Until a view
 * exists, OnPaint stretches the idle picture over the cell and draws the red frame when the cell
 * is selected. Clicks on the cell, and clicks the view passes on, are checked against the client
 * area and posted to the parent with the cell's window handle. Camera events go up with the cell
 * index and may play the alarm sound; a frame-rate toggle for all cells goes up to the layout, and
 * one for this cell goes down to the view.
 */
#include "player/liveview/page/site_dlg.h"

#include <cwchar>

#include "platform/base/diagnostics.h"
#include "platform/sys/sound.h"
#include "platform/ui/gdi/gdi_constants.h"
#include "platform/ui/gdi/window_dc.h"
#include "platform/ui/window/input.h"
#include "platform/ui/window/virtual_keys.h"
#include "platform/ui/window/window_registry.h"
#include "player/core/player_messages.h"
#include "player/liveview/views/liveview_wnd.h"
#include "player/liveview/views/liveview_wnd2.h"
#include "player/resources/resource.h"

namespace {
// OptionWord ORs the other two flags into this base: with both display settings on, 0x0D | 0x10 |
// 0x02 gives 0x1F.
constexpr UINT kOptionsBase = 0x0D;  // camera name, temperature, state text
constexpr UINT kOptionEventIcons = 0x10;
constexpr UINT kOptionFrameRate = 0x02;
}  // namespace

BEGIN_MESSAGE_MAP(CSiteDlg, CDialog)
ON_WM_PAINT()
ON_WM_SIZE()
ON_WM_TIMER()
ON_WM_DESTROY()
ON_WM_LBUTTONDOWN()
ON_WM_RBUTTONDOWN()
ON_WM_LBUTTONDBLCLK()
ON_MESSAGE(WM_VIEW_LBUTTONDOWN, &CSiteDlg::OnViewButtonDown)
ON_MESSAGE(WM_VIEW_LBUTTONDBLCLK, &CSiteDlg::OnViewDoubleClick)
ON_MESSAGE(WM_VIEW_VIDEO_ARRIVED, &CSiteDlg::OnVideoArrived)
ON_MESSAGE(WM_CAMERA_EVENT, &CSiteDlg::OnCameraEvent)
ON_MESSAGE(WM_FRAME_RATE_TOGGLE_ALL, &CSiteDlg::OnFrameRateToggleAll)
ON_MESSAGE(WM_FRAME_RATE_TOGGLE, &CSiteDlg::OnFrameRateToggle)
END_MESSAGE_MAP()

CSiteDlg::CSiteDlg() : CDialog(IDD_SITE_DIALOG) { SetBackgroundColor(RGB(0, 0, 0)); }

// Destroying the window runs OnDestroy, which removes the view and kills the timers before the
// members themselves are released.
CSiteDlg::~CSiteDlg() {
  if (m_hWnd) DestroyWindow();
}

// Any nonzero setting counts as on, so (1, 0) gives 0x1D.
UINT CSiteDlg::OptionWord(int eventDisplay, int frameRateDisplay) {
  UINT options = kOptionsBase;
  if (eventDisplay) options |= kOptionEventIcons;
  if (frameRateDisplay) options |= kOptionFrameRate;
  return options;
}

// Only these two texts pick the H.264 view; any other format, an empty one included, gets the
// Motion-JPEG view.
bool CSiteDlg::IsH264Format(const CString& videoFormat) {
  return videoFormat == L"MPEG-4" || videoFormat == L"H264";
}

// Clears the record and the selection, so a record assigned before the window is created does not
// survive; assign m_pRecord after this has run.
BOOL CSiteDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_pRecord = nullptr;
  m_nSelected = 0;
  m_Font.CreateFont(10, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_SWISS, L"MS Sans Serif");
  // The template's two hidden statics: a state indicator and the caption.
  m_Indicator.Create(L"", WS_CHILD, RECT{0, 0, 0, 0}, this, IDC_SITE_INDICATOR);
  m_Caption.Create(L"", WS_CHILD, RECT{0, 0, 0, 0}, this, IDC_SITE_CAPTION);
  return TRUE;
}

// The old bitmap is released and the size zeroed first, so after a failed load the cell paints no
// picture, only its black background; m_nIdleKind becomes 2 only when loading succeeds.
void CSiteDlg::SetIdlePicture(UINT bitmapId) {
  m_IdlePicture.DeleteObject();
  m_IdleInfo = BITMAP{};
  if (!m_IdlePicture.LoadBitmap(bitmapId)) {
    orvo::platform::DiagLine(orvo::platform::DiagLevel::kWarning, L"Camera cell", L"the idle picture is missing");
    return;
  }
  m_IdlePicture.GetBitmap(&m_IdleInfo);
  m_nIdleKind = 2;
}

void CSiteDlg::UpdateCaption() {
  // Names come from the account service: they are only ever shown as text.
  if (m_Caption.GetSafeHwnd()) m_Caption.SetWindowText(m_strCaption);
}

// The cell's size is read before any old view is removed. The streaming port text goes through
// wcstol, so "8080x" gives 8080 and text without digits gives 0. Connection and name are set
// before Create, and credentials, profile and tile index after it.
int CSiteDlg::CreateView() {
  if (!m_pRecord) return 0;
  const CameraRecord& record = *m_pRecord;
  CRect cell;
  GetClientRect(cell);
  DestroyView();
  if (IsH264Format(record.VideoFormat))
    m_pView = std::make_unique<CLiveviewWnd2>();
  else
    m_pView = std::make_unique<CLiveviewWnd>();
  // The last four values are kept by the view and never read.
  m_pView->SetConnection(record.Url, record.Port, record.RtspPort, 1, OptionWord(m_nEventDisplay, m_nFrameRateDisplay),
                         record, L"http", record.StreamingServerIP, static_cast<int>(std::wcstol(record.StreamingServerPort.GetString(), nullptr, 10)), L"ztbkjshua",
                         L"ztbkjshua", 100, L"");
  m_pView->SetCameraName(record.Name);
  m_pView->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, RECT{0, 0, cell.Width(), cell.Height()}, this,
                  IDC_SITE_VIEW);
  m_pView->SetCredentials(record.UserId, record.Password);
  m_pView->SetProfileFromResolution(record.DefaultResolution);
  m_pView->SetTileIndex(m_nIndex);
  return 1;
}

// Does nothing without a view; otherwise the window is destroyed first and the object released
// after it.
void CSiteDlg::DestroyView() {
  if (!m_pView) return;
  m_pView->DestroyWindow();
  m_pView.reset();
}

// Both mouse buttons select. Points the view passes on land here unchanged, which works because
// the view sits at the cell's origin and covers it. Points outside the client area are ignored.
void CSiteDlg::SelectionHitTest(CPoint point) {
  CRect client;
  GetClientRect(client);
  if (client.PtInRect(point)) ::PostMessageW(::GetParent(GetSafeHwnd()), WM_TILE_SELECTED,
                                              reinterpret_cast<WPARAM>(GetSafeHwnd()), 0);
}

// The parent gets the flags in wParam and the cell's handle in lParam, not the point pointer that
// the cell itself receives under this message id.
void CSiteDlg::DoubleClickHitTest(UINT flags, CPoint point) {
  CRect client;
  GetClientRect(client);
  if (client.PtInRect(point))
    ::PostMessageW(::GetParent(GetSafeHwnd()), WM_VIEW_LBUTTONDBLCLK, flags, reinterpret_cast<LPARAM>(GetSafeHwnd()));
}

void CSiteDlg::OnLButtonDown(UINT, CPoint point) { SelectionHitTest(point); }
void CSiteDlg::OnRButtonDown(UINT, CPoint point) { SelectionHitTest(point); }
void CSiteDlg::OnLButtonDblClk(UINT flags, CPoint point) { DoubleClickHitTest(flags, point); }

// The view passes its mouse flags in wParam and a pointer to the point in lParam, which is read
// only during this call; a null pointer, or neither button flag, does nothing.
LRESULT CSiteDlg::OnViewButtonDown(WPARAM wParam, LPARAM lParam) {
  const auto* point = reinterpret_cast<const CPoint*>(lParam);
  if ((wParam & (MK_LBUTTON | MK_RBUTTON)) && point) SelectionHitTest(*point);
  return 0;
}

LRESULT CSiteDlg::OnViewDoubleClick(WPARAM wParam, LPARAM lParam) {
  const auto* point = reinterpret_cast<const CPoint*>(lParam);
  if ((wParam & MK_LBUTTON) && point) DoubleClickHitTest(static_cast<UINT>(wParam), *point);
  return 0;
}

// A latch: it is set on the first video and never cleared in this file.
LRESULT CSiteDlg::OnVideoArrived(WPARAM, LPARAM) {
  m_nVideoArrived = 1;
  return 0;
}

// wParam is an event mask. Zero means no event, so nothing goes up and no sound plays. The parent
// gets the cell index and the mask. SND_ASYNC returns at once, and SND_NOSTOP leaves a sound that
// is already playing alone.
LRESULT CSiteDlg::OnCameraEvent(WPARAM wParam, LPARAM) {
  const int mask = static_cast<int>(wParam);
  if (!mask) return 0;
  const HWND parent = ::GetParent(GetSafeHwnd());
  if (::IsWindow(GetSafeHwnd()) && parent && ::IsWindow(parent))
    ::PostMessageW(parent, WM_CAMERA_EVENT, static_cast<WPARAM>(m_nIndex), mask);
  if (m_nAlarmSound && !m_strAlarmSoundFile.IsEmpty())
    sndPlaySoundW(m_strAlarmSoundFile.GetString(), SND_ASYNC | SND_NOSTOP);
  return 0;
}

// Toggling every cell is the layout's job; this cell only passes the request up.
LRESULT CSiteDlg::OnFrameRateToggleAll(WPARAM, LPARAM) {
  ::PostMessageW(::GetParent(GetSafeHwnd()), WM_FRAME_RATE_TOGGLE_ALL, 0, 0);
  return 0;
}

// The toggle for this cell goes down to the view, and only if the view's window exists.
LRESULT CSiteDlg::OnFrameRateToggle(WPARAM, LPARAM) {
  if (m_pView && m_pView->GetSafeHwnd()) m_pView->PostMessage(WM_FRAME_RATE_TOGGLE, 0, 0);
  return 0;
}

// The paint DC is made even when the method returns early, which validates the update region.
// COLORONCOLOR drops pixels rather than blending them when the picture is shrunk.
void CSiteDlg::OnPaint() {
  CPaintDC dc(this);
  if (m_pView) return;  // the view draws itself and its selection frame
  CRect client;
  GetClientRect(client);
  dc.SetStretchBltMode(COLORONCOLOR);
  if (m_IdlePicture.GetSafeHandle()) {
    CDC picture;
    picture.CreateCompatibleDC(&dc);
    CBitmap* old = picture.SelectObject(&m_IdlePicture);
    dc.StretchBlt(0, 0, client.Width(), client.Height(), &picture, 0, 0, m_IdleInfo.bmWidth, m_IdleInfo.bmHeight,
                  SRCCOPY);
    picture.SelectObject(old);
  }
  // A two-pixel red pen with the hollow stock brush outlines the cell without filling it.
  if (m_nSelected) {
    CPen red(PS_SOLID, 2, RGB(255, 0, 0));
    CPen* oldPen = dc.SelectObject(&red);
    CGdiObject* oldBrush = dc.SelectStockObject(NULL_BRUSH);
    dc.Rectangle(client.left + 1, client.top + 1, client.right, client.bottom);
    dc.SelectObject(oldBrush);
    dc.SelectObject(oldPen);
  }
}

// Ignores cx and cy and reads the client area instead. Before CreateView there is nothing to move,
// and CreateView sizes the view itself.
void CSiteDlg::OnSize(UINT, int, int) {
  if (!m_hWnd || !m_pView || !m_pView->GetSafeHwnd()) return;
  CRect client;
  GetClientRect(client);
  m_pView->MoveWindow(0, 0, client.Width(), client.Height(), TRUE);
}

// Only timer 3 is handled here, and it is killed on its first tick, so it fires once.
void CSiteDlg::OnTimer(UINT_PTR id) {
  if (id == 3) KillTimer(3);
}

// Kills timers 1 to 3; for an id that was never set, KillTimer just returns FALSE.
void CSiteDlg::OnDestroy() {
  DestroyView();
  KillTimer(1);
  KillTimer(2);
  KillTimer(3);
  m_IdlePicture.DeleteObject();
  m_Font.DeleteObject();
}

// Enter is swallowed, and Escape becomes WM_LEAVE_FULLSCREEN sent synchronously to the parent.
// Neither key reaches CDialog's default handling, which would end the dialog as OK or Cancel.
BOOL CSiteDlg::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN) return TRUE;
  if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) {
    ::SendMessageW(::GetParent(GetSafeHwnd()), WM_LEAVE_FULLSCREEN, 0, 0);
    return TRUE;
  }
  return CDialog::PreTranslateMessage(msg);
}
