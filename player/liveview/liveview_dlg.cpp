/*
 * The live page makes its tile layout on the first start, fills it from the camera list and plays
 * every tile. Both the stop-all message and the page's destruction stop the tiles.
 */
#include "player/liveview/liveview_dlg.h"

#include "player/core/player_messages.h"
#include "player/resources/resource.h"

BEGIN_MESSAGE_MAP(CLiveviewDlg, CPlayerPage)
  ON_MESSAGE(WM_STOP_ALL_TILES, &CLiveviewDlg::OnStopAllTiles)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CLiveviewDlg::CLiveviewDlg(CWnd* owner) : CPlayerPage(IDD_LIVEVIEW_DIALOG, owner) {}

CLiveviewDlg::~CLiveviewDlg() = default;

void CLiveviewDlg::StartAllCameras() {
  // The layout is created once and kept, so a later start reassigns the same layout's tiles.
  if (!m_pLayout) m_pLayout = std::make_unique<CLayoutDlg>();
  m_pLayout->AssignCameras(m_ppCameraList);
  m_pLayout->PlayAllTiles();
}

LRESULT CLiveviewDlg::OnStopAllTiles(WPARAM, LPARAM) {
  if (m_pLayout) m_pLayout->StopAllTiles();
  return 0;
}

void CLiveviewDlg::OnDestroy() {
  // Closing the page stops every tile.
  OnStopAllTiles(0, 0);
}
