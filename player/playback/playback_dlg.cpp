#include "player/playback/playback_dlg.h"

#include "player/core/kpx_cctv_app.h"
#include "player/core/player_messages.h"
#include "player/resources/resource.h"

namespace {
constexpr UINT IDC_LIVE_VIEW = 109;
constexpr UINT IDS_LANG_VIEW_LIVE = 10025;
}  // namespace

BEGIN_MESSAGE_MAP(CPlaybackDlg, CPlayerPage)
  ON_MESSAGE(WM_PLAYBACK_STOP_REQUEST, &CPlaybackDlg::OnPlaybackStopRequest)
  ON_BN_CLICKED(IDC_LIVE_VIEW, &CPlaybackDlg::OnLiveviewButton)
END_MESSAGE_MAP()

CPlaybackDlg::CPlaybackDlg(CWnd* owner) : CPlayerPage(IDD_PLAYBACK_DIALOG, owner) {}

CPlaybackDlg::~CPlaybackDlg() = default;

BOOL CPlaybackDlg::OnInitDialog() {
  CPlayerPage::OnInitDialog();
  // The page's way back to live view; the rest of the page comes with the
  // playback work.
  liveButton_.Create(L"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, RECT{394, 6, 600, 50}, this, IDC_LIVE_VIEW);
  liveButton_.LoadStateBitmap(IDB_LIVE_VIEW);
  liveButton_.MoveWindow(394, 6, 206, 44);
  CString tip;
  {
    LanguageModuleScope language;
    if (language.module()) tip.LoadString(IDS_LANG_VIEW_LIVE);
  }
  liveButton_.SetToolTipText(tip);
  return TRUE;
}

void CPlaybackDlg::OnLiveviewButton() {
  if (m_pParentWnd) m_pParentWnd->PostMessage(WM_SHOW_LIVE, 0, 0);
}

void CPlaybackDlg::FillCameraList() {
  cameraNames_.clear();
  for (int i = 0; CameraRecord* r = GetPlaybackCameraAt(m_ppCameraList, i); ++i) cameraNames_.push_back(r->Name);
}

void CPlaybackDlg::KillRefreshTimer() { KillTimer(TIMER_PLAYBACK_REFRESH); }

LRESULT CPlaybackDlg::OnPlaybackStopRequest(WPARAM, LPARAM) {
  playing_ = false;
  return 0;
}
