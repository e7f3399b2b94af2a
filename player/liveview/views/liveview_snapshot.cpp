// Snapshots of a Motion-JPEG view: the next paint grabs the picture with
// its overlays as a 24-bit DIB; it is saved as a BMP file in the snapshot
// folder or handed out as a bitmap file in memory.
#include "platform/ui/gdi/window_dc.h"
#include "player/controls/dib.h"
#include "player/liveview/views/liveview_wnd.h"
#include "player/video/snapshot_folder.h"

void CLiveviewWnd::GrabSnapshot() {
  m_snapshotRequest = 1;
  if (GetSafeHwnd()) {
    CClientDC dc(this);
    CRect rect;
    GetClientRect(&rect);
    DrawPicture(&dc, rect);
  }
}

void CLiveviewWnd::SaveSnapshot() {
  GrabSnapshot();
  if (!m_snapshot) return;
  SaveSnapshotFile(GetSafeHwnd(), L"bmp",
                   [this](const CString& path) { return m_snapshot->SaveBmpFile(path) == kDibSuccess; });
}

BOOL CLiveviewWnd::GetFrameImage(BYTE** data, int* size) {
  GrabSnapshot();
  if (!m_snapshot || !data || !size) return FALSE;
  const DWORD bytes = m_snapshot->BmpImageSize();
  if (bytes == 0) return FALSE;
  auto* block = new BYTE[bytes];
  if (m_snapshot->WriteBmpImage(block, bytes) != kDibSuccess) {
    delete[] block;
    return FALSE;
  }
  *data = block;
  *size = static_cast<int>(bytes);
  return TRUE;
}
