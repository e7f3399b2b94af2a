#include "player/playback/playback_dlg.h"

#include "player/core/player_messages.h"
#include "player/resources/resource.h"

BEGIN_MESSAGE_MAP(CPlaybackDlg, CPlayerPage)
  ON_MESSAGE(WM_PLAYBACK_STOP_REQUEST, &CPlaybackDlg::OnPlaybackStopRequest)
END_MESSAGE_MAP()

CPlaybackDlg::CPlaybackDlg(CWnd* owner) : CPlayerPage(IDD_PLAYBACK_DIALOG, owner) {}

CPlaybackDlg::~CPlaybackDlg() = default;

void CPlaybackDlg::FillCameraList() {
  cameraNames_.clear();
  for (int i = 0; CameraRecord* r = GetPlaybackCameraAt(m_ppCameraList, i); ++i) cameraNames_.push_back(r->Name);
}

void CPlaybackDlg::KillRefreshTimer() { KillTimer(TIMER_PLAYBACK_REFRESH); }

LRESULT CPlaybackDlg::OnPlaybackStopRequest(WPARAM, LPARAM) {
  playing_ = false;
  return 0;
}
