// The playback page: recorded video of the cameras that keep recordings.
#pragma once

#include <vector>

#include "common/hover_button.h"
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
  BOOL OnInitDialog() override;
  // The live-view button: back to the live page.
  void OnLiveviewButton();
  LRESULT OnPlaybackStopRequest(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  bool playing_ = false;

 private:
  std::vector<CString> cameraNames_;
  CHoverButton liveButton_;
};
