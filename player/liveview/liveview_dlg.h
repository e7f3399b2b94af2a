// The live page: the tile layout of the cameras and the page's controls.
#pragma once

#include <memory>

#include "player/core/player_page.h"
#include "player/liveview/layout_dlg.h"

class CLiveviewDlg : public CPlayerPage {
 public:
  explicit CLiveviewDlg(CWnd* owner);
  ~CLiveviewDlg() override;

  // Each camera record of the list goes to one tile, and every tile starts.
  void StartAllCameras();
  CLayoutDlg* GetLayout() const { return m_pLayout.get(); }

 protected:
  LRESULT OnStopAllTiles(WPARAM wParam, LPARAM lParam);
  void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  std::unique_ptr<CLayoutDlg> m_pLayout;
};
