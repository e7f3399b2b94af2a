/*
 * The main dialog owns the camera list head, which both pages share by pointer, and the two pages.
 * Command-line parsing appends cameras before the window exists; OnInitDialog then publishes the
 * window, sizes it, creates the pages and enters live mode. m_nMode (1 live, 2 playback) decides
 * whether a show message does anything, and a switch stops the page being left before it hides.
 * Closing frees the pages before the list they point at.
 */
#include "player/app/kpx_cctv_dlg.h"

#include <memory>

#include "platform/base/resources.h"
#include "platform/ui/gdi/monitors.h"
#include "platform/ui/gdi/window_dc.h"
#include "platform/ui/icon.h"
#include "platform/ui/published_window.h"
#include "player/core/player_messages.h"
#include "player/core/player_page.h"
#include "player/liveview/page/liveview_dlg.h"
#include "player/playback/make_avi_export.h"
#include "player/playback/playback_dlg.h"
#include "player/resources/resource.h"

namespace {
constexpr int kMainWidth = 1000;
constexpr int kMainHeight = 600;
}  // namespace

BEGIN_MESSAGE_MAP(CKPX_CCTVDlg, CDialog)
ON_WM_PAINT()
ON_WM_QUERYDRAGICON()
ON_MESSAGE(WM_SHOW_LIVE, &CKPX_CCTVDlg::OnShowLive)
ON_MESSAGE(WM_SHOW_PLAYBACK, &CKPX_CCTVDlg::OnShowPlayback)
ON_MESSAGE(WM_CLOSE_PLAYER, &CKPX_CCTVDlg::OnClosePlayer)
ON_MESSAGE(WM_MINIMIZE_PLAYER, &CKPX_CCTVDlg::OnMinimizePlayer)
END_MESSAGE_MAP()

CKPX_CCTVDlg::CKPX_CCTVDlg()
    : CDialog(IDD_KPX_CCTV_DIALOG, nullptr),
      m_hIcon(LoadIconW(AfxGetInstanceHandle(), IDR_MAINFRAME)),
      m_ppCameraList(new CameraListHead(nullptr)) {}

// After OnClosePlayer, the pages and the list pointer are already null, so this frees nothing
// twice; otherwise the records go through FreeCameraList before the head itself is deleted.
CKPX_CCTVDlg::~CKPX_CCTVDlg() {
  // A system close ends the dialog without the close handler; the pages and
  // the list still go with the dialog object.
  if (m_hWnd) DestroyWindow();
  FreePages();
  if (m_ppCameraList) {
    FreeCameraList(m_ppCameraList);
    delete m_ppCameraList;
  }
}

// Does nothing once the list is freed. The link that AppendCameraAtTail returns becomes the
// starting point of the next append.
void CKPX_CCTVDlg::AppendCamera(const CString (&fields)[kCameraFieldCount], const CString& relayEnabled) {
  if (!m_ppCameraList) return;
  // The end is kept between appends: walking the whole list for each camera
  // of a large set froze the start-up for minutes. Walking on from the kept
  // end passes any record linked there since.
  m_ppCameraTail = AppendCameraAtTail(CameraListTail(m_ppCameraTail ? m_ppCameraTail : m_ppCameraList),
                                      NewCameraRecord(fields, relayEnabled));
}

BOOL CKPX_CCTVDlg::PreTranslateMessage(MSG* msg) {
  // A key that IsDialogCloseKey accepts is reported as handled, so CDialog never turns it into a
  // close; every other message takes the dialog's usual path.
  return IsDialogCloseKey(*msg) || CDialog::PreTranslateMessage(msg);
}

BOOL CKPX_CCTVDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetIcon(m_hIcon, TRUE);
  SetIcon(m_hIcon, FALSE);
  CString title;
  title.LoadString(IDS_PRODUCT_NAME);
  SetWindowText(title);
  // The device manager finds and closes players through the window registry.
  orvo::ipc::PublishWindow(GetSafeHwnd(), L"KPX_CCTV", title.GetString());
  // The size is set before the pages are made, because CreateViews gives each page this window's
  // outer rectangle.
  MoveWindow(0, 0, kMainWidth, kMainHeight, TRUE);
  CreateViews();
  RestartViews();
  return TRUE;
}

void CKPX_CCTVDlg::RestartViews() {
  // Mode 1 is live, so a later WM_SHOW_LIVE does nothing while WM_SHOW_PLAYBACK still switches.
  m_nMode = 1;
  if (m_pLiveviewDlg) m_pLiveviewDlg->StartAllCameras();
  if (m_pPlaybackDlg) m_pPlaybackDlg->FillCameraList();
}

void CKPX_CCTVDlg::CreateViews() {
  CRect outer;
  GetWindowRect(outer);
  const int width = outer.Width();
  const int height = outer.Height();
  // Both pages take the whole window at the origin; the live page is shown and the playback page
  // starts hidden, which matches mode 1.
  if (!m_pLiveviewDlg) {
    m_pLiveviewDlg = new CLiveviewDlg(this);
    m_pLiveviewDlg->m_nPageWidth = width;
    m_pLiveviewDlg->m_nPageHeight = height;
    m_pLiveviewDlg->m_nDesignWidth = width;
    m_pLiveviewDlg->m_nDesignHeight = height;
    m_pLiveviewDlg->m_ppCameraList = m_ppCameraList;
    m_pLiveviewDlg->Create(IDD_LIVEVIEW_DIALOG, this);
    m_pLiveviewDlg->MoveWindow(0, 0, width, height);
    m_pLiveviewDlg->ShowWindow(SW_SHOW);
  }
  if (!m_pPlaybackDlg) {
    m_pPlaybackDlg = new CPlaybackDlg(this);
    m_pPlaybackDlg->m_nPageWidth = width;
    m_pPlaybackDlg->m_nPageHeight = height;
    m_pPlaybackDlg->m_ppCameraList = m_ppCameraList;
    // The export is handed over before the page's window is created.
    m_pPlaybackDlg->SetExport(std::make_unique<MakeAviExport>());
    m_pPlaybackDlg->Create(IDD_PLAYBACK_DIALOG, this);
    m_pPlaybackDlg->MoveWindow(0, 0, width, height);
    m_pPlaybackDlg->ShowWindow(SW_HIDE);
  }
}

LRESULT CKPX_CCTVDlg::OnShowLive(WPARAM, LPARAM) {
  if (m_nMode == 1) return 0;
  m_nMode = 1;
  if (m_pPlaybackDlg) {
    // The stop request is sent, not posted, so playback has handled it before the refresh timer
    // stops and the page hides.
    m_pPlaybackDlg->SendMessage(WM_PLAYBACK_STOP_REQUEST, 0, 0);
    m_pPlaybackDlg->KillRefreshTimer();
    m_pPlaybackDlg->ShowWindow(SW_HIDE);
  }
  if (m_pLiveviewDlg) {
    m_pLiveviewDlg->ShowWindow(SW_SHOW);
    if (CLayoutDlg* layout = m_pLiveviewDlg->GetLayout()) layout->PlayAllTiles();
  }
  return 0;
}

LRESULT CKPX_CCTVDlg::OnShowPlayback(WPARAM, LPARAM) {
  if (m_nMode == 2) return 0;
  m_nMode = 2;
  // Sent, so the live tiles have stopped before the pages swap.
  if (m_pLiveviewDlg) m_pLiveviewDlg->SendMessage(WM_STOP_ALL_TILES, 0, 0);
  if (m_pPlaybackDlg) m_pPlaybackDlg->ShowWindow(SW_SHOW);
  if (m_pLiveviewDlg) m_pLiveviewDlg->ShowWindow(SW_HIDE);
  return 0;
}

// Each page's window is destroyed before its object is deleted, and the pointer is nulled so that
// a second call, from the destructor, does nothing.
void CKPX_CCTVDlg::FreePages() {
  if (m_pLiveviewDlg) {
    m_pLiveviewDlg->DestroyWindow();
    delete m_pLiveviewDlg;
    m_pLiveviewDlg = nullptr;
  }
  if (m_pPlaybackDlg) {
    m_pPlaybackDlg->DestroyWindow();
    delete m_pPlaybackDlg;
    m_pPlaybackDlg = nullptr;
  }
}

LRESULT CKPX_CCTVDlg::OnClosePlayer(WPARAM, LPARAM) {
  // Pages go before the list they point at; the tail is nulled with the head so a later
  // AppendCamera stops at its null check instead of walking freed records.
  FreePages();
  if (m_ppCameraList) {
    FreeCameraList(m_ppCameraList);
    delete m_ppCameraList;
    m_ppCameraList = nullptr;
    m_ppCameraTail = nullptr;
  }
  EndDialog(IDOK);
  return 0;
}

LRESULT CKPX_CCTVDlg::OnMinimizePlayer(WPARAM, LPARAM) {
  ShowWindow(SW_MINIMIZE);
  return 0;
}

void CKPX_CCTVDlg::OnPaint() {
  if (!IsIconic()) {
    CDialog::OnPaint();
    return;
  }
  // Minimised: the icon, centred in the client area.
  CPaintDC dc(this);
  SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
  CRect client;
  GetClientRect(client);
  // The +1 rounds a half pixel up: a 37-wide client and a 32-wide icon give x = (37 - 32 + 1) / 2
  // = 3.
  const int x = (client.Width() - GetSystemMetrics(SM_CXICON) + 1) / 2;
  const int y = (client.Height() - GetSystemMetrics(SM_CYICON) + 1) / 2;
  dc.DrawIcon(x, y, m_hIcon);
}

HICON CKPX_CCTVDlg::OnQueryDragIcon() { return m_hIcon; }
