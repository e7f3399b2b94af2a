// The live page: the tile layout of the cameras and the page's controls.
#pragma once

#include <memory>

#include "platform/ui/dialog.h"
#include "player/core/camera_record.h"
#include "player/liveview/layout_dlg.h"

class CLiveviewDlg : public CDialog {
 public:
  explicit CLiveviewDlg(CWnd* owner);
  ~CLiveviewDlg() override;

  // The page size and the camera list, given before the window is created.
  int m_nPageWidth = 0;
  int m_nPageHeight = 0;
  CameraListHead* m_ppCameraList = nullptr;

  // Each camera record of the list goes to one tile, and every tile starts.
  void StartAllCameras();
  CLayoutDlg* GetLayout() const { return m_pLayout.get(); }

  BOOL PreTranslateMessage(MSG* msg) override;

 protected:
  LRESULT OnStopAllTiles(WPARAM wParam, LPARAM lParam);
  void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  std::unique_ptr<CLayoutDlg> m_pLayout;
};
