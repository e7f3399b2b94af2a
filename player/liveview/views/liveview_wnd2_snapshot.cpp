// Snapshots of an H.264 view: the renderer's current picture, as a JPEG
// file in the snapshot folder or as an in-memory bitmap file.
#include <memory>

#include "platform/base/textconv.h"
#include "player/liveview/views/liveview_wnd2.h"
#include "player/video/bmp_image.h"
#include "player/video/jpeg_file_writer.h"
#include "player/video/snapshot_folder.h"

namespace {

// The renderer's picture size, or false without one.
bool PictureSize(UMC::VideoRender& renderer, int& width, int& height) {
  int bytesPerPixel = 0;
  return renderer.GetSurfaceInfo(&width, &height, &bytesPerPixel) == UMC::kStatusOk && width > 0 && height > 0;
}

}  // namespace

void CLiveviewWnd2::SaveSnapshot() {
  auto renderer = Renderer();
  int width = 0, height = 0;
  if (!renderer || !PictureSize(*renderer, width, height)) return;
  const size_t bytes = static_cast<size_t>(width) * height * 3;
  std::unique_ptr<uint8_t[]> rgb(new (std::nothrow) uint8_t[bytes]);
  if (!rgb || renderer->CopySurface(rgb.get(), UMC::kCopyBgr24, 1, bytes) != UMC::kStatusOk) return;
  SaveSnapshotFile(GetSafeHwnd(), L"jpg", [&](const CString& path) {
    return SaveJpegFile(width, orvo::platform::WideToNarrow(path.GetString()).c_str(), height, rgb.get()) == 1;
  });
}

BOOL CLiveviewWnd2::GetFrameImage(BYTE** data, int* size) {
  auto renderer = Renderer();
  int width = 0, height = 0;
  if (!data || !size || !renderer || !PictureSize(*renderer, width, height)) return FALSE;
  const size_t pixels = static_cast<size_t>(width) * height * 3;
  uint8_t* block = CreateBmpImage(height, width, 3);
  if (!block) return FALSE;
  if (renderer->CopySurface(block + kBmpHeaderBytes, UMC::kCopyBgr24, 0, pixels) != UMC::kStatusOk) {
    delete[] block;
    return FALSE;
  }
  *data = block;
  *size = static_cast<int>(pixels) + kBmpHeaderBytes;
  return TRUE;
}
