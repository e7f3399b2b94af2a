// The playback page: recorded video of the cameras that keep recordings.
#pragma once

#include <vector>

#include "platform/ui/dialog.h"
#include "player/core/camera_record.h"

class CPlaybackDlg : public CDialog {
 public:
  explicit CPlaybackDlg(CWnd* owner);
  ~CPlaybackDlg() override;

  int m_nPageWidth = 0;
  int m_nPageHeight = 0;
  CameraListHead* m_ppCameraList = nullptr;

  // Fills the camera selection with the cameras that support playback.
  void FillCameraList();
  void KillRefreshTimer();
  const std::vector<CString>& CameraNames() const { return cameraNames_; }
  bool IsPlaying() const { return playing_; }

  BOOL PreTranslateMessage(MSG* msg) override;

 protected:
  LRESULT OnPlaybackStopRequest(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  bool playing_ = false;

 private:
  std::vector<CString> cameraNames_;
};
