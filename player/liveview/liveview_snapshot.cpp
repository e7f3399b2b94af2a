// Snapshots of a Motion-JPEG view: the next paint grabs the picture with
// its overlays; it is saved as a BMP file or handed out as one.
#include <chrono>
#include <cstring>
#include <ctime>

#include "platform/base/debug_output.h"
#include "platform/ui/gdi/window_dc.h"
#include "player/liveview/liveview_wnd.h"
#include "player/liveview/snapshot_file.h"

namespace {

// Local time is formatted as year-month-day hour-minute-second, zero-padded, so names sort by
// time. Two snapshots taken within the same second get the same name.
CString SnapshotName() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm t{};
  localtime_r(&now, &t);
  CString name;
  name.Format(L"%04d-%02d-%02d %02d-%02d-%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min,
              t.tm_sec);
  return name;
}

}  // namespace

void CLiveviewWnd::SaveSnapshot() {
  // The flag asks the next paint to grab the picture. Drawing at once into a client DC performs
  // that paint now; without a window no paint runs, and m_snapshot holds only what an earlier grab
  // left.
  m_snapshotRequest = 1;
  if (GetSafeHwnd()) {
    CClientDC dc(this);
    CRect rect;
    GetClientRect(&rect);
    DrawPicture(&dc, rect);
  }
  // Nothing is written when no picture was grabbed or when no snapshot folder is set.
  if (!m_snapshot) return;
  const CString folder = LiveSnapshotFolder();
  if (folder.IsEmpty()) return;
  CString path;
  path.Format(L"%s/%s.bmp", folder.GetString(), SnapshotName().GetString());
  // The folder is shown only when the file was written; a failure leaves just a debug message.
  if (WriteBmpSnapshotFile(path, m_snapshot->width, m_snapshot->height, m_snapshot->stride, m_snapshot->rows.get()))
    ShowSnapshotFolder(folder);
  else
    OutputDebugStringW(L"Live view: the snapshot file cannot be written\n");
}

BOOL CLiveviewWnd::GetFrameImage(BYTE** data, int* size) {
  m_snapshotRequest = 1;
  if (GetSafeHwnd()) {
    CClientDC dc(this);
    CRect rect;
    GetClientRect(&rect);
    DrawPicture(&dc, rect);
  }
  if (!m_snapshot || !data || !size) return FALSE;
  // A BMP file header is followed by stride x height bytes of rows. For stride 1920 and height 480
  // that is 921600 pixel bytes, plus kBmpFileHeaderBytes.
  const int pixels = m_snapshot->stride * m_snapshot->height;
  // The block comes from new[], and the caller owns it through *data, so it is released with
  // delete[].
  auto* block = new BYTE[kBmpFileHeaderBytes + pixels];
  FillBmpFileHeader(block, m_snapshot->width, m_snapshot->height, m_snapshot->stride);
  std::memcpy(block + kBmpFileHeaderBytes, m_snapshot->rows.get(), pixels);
  *data = block;
  *size = kBmpFileHeaderBytes + pixels;
  return TRUE;
}
