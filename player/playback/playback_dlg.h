// The playback page: recorded video of the cameras that keep recordings.
#pragma once

#include <vector>

#include "player/core/player_page.h"

class CPlaybackDlg : public CPlayerPage {
 public:
  explicit CPlaybackDlg(CWnd* owner);
  ~CPlaybackDlg() override;

  // Fills the camera selection with the cameras that support playback.
  void FillCameraList();
  void KillRefreshTimer();
  const std::vector<CString>& CameraNames() const { return cameraNames_; }
  bool IsPlaying() const { return playing_; }

 protected:
  LRESULT OnPlaybackStopRequest(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  bool playing_ = false;

 private:
  std::vector<CString> cameraNames_;
};
