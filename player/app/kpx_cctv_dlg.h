// The player's main window: a borderless 1000 x 600 window at the screen's
// top-left corner that owns the camera list and switches between the live
// page and the playback page on their messages.
#pragma once

#include "platform/ui/dialog.h"
#include "player/core/camera_command_line.h"
#include "player/core/camera_record.h"

class CLiveviewDlg;
class CPlaybackDlg;

class CKPX_CCTVDlg : public CDialog, public CameraListBuilder {
 public:
  CKPX_CCTVDlg();
  ~CKPX_CCTVDlg() override;

  void AppendCamera(const CString (&fields)[kCameraFieldCount], const CString& relayEnabled) override;
  void CreateViews();
  // Live mode: every camera of the live page starts and the playback page's
  // camera choice is filled again (the end of the dialog's start).
  void RestartViews();

  CLiveviewDlg* LivePage() const { return m_pLiveviewDlg; }
  CPlaybackDlg* PlaybackPage() const { return m_pPlaybackDlg; }
  CameraListHead* CameraList() const { return m_ppCameraList; }
  int Mode() const { return m_nMode; }

 protected:
  BOOL OnInitDialog() override;
  // Enter and Esc reach the main dialog itself when no page holds the
  // focus (no click gives a tile the focus): consumed there too, so that
  // no stray key ends the player and every camera with it. A close asked
  // of the window (the device manager, the title bar) still ends it.
  BOOL PreTranslateMessage(MSG* msg) override;
  void OnPaint();
  HICON OnQueryDragIcon();
  LRESULT OnShowLive(WPARAM wParam, LPARAM lParam);
  LRESULT OnShowPlayback(WPARAM wParam, LPARAM lParam);
  LRESULT OnClosePlayer(WPARAM wParam, LPARAM lParam);
  LRESULT OnMinimizePlayer(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  // The pages, owned; CreateViews makes only those not made yet.
  CLiveviewDlg* m_pLiveviewDlg = nullptr;
  CPlaybackDlg* m_pPlaybackDlg = nullptr;

 private:
  void FreePages();

  HICON m_hIcon;
  CameraListHead* m_ppCameraList;
  // The list's end as the last AppendCamera left it (null before the first).
  // Nothing takes records out of the list while the dialog lives, so the
  // link stays on it.
  CameraRecord** m_ppCameraTail = nullptr;
  int m_nMode = 0;
};
