// Snapshots of an H.264 view: the renderer's current picture, as a JPEG
// file in the snapshot folder or as an in-memory bitmap file.
#include "player/liveview/views/liveview_wnd2.h"
#include "player/video/bmp_image.h"
#include "player/video/renderer_snapshot.h"

void CLiveviewWnd2::SaveSnapshot() {
  if (auto renderer = Renderer()) SaveRendererSnapshot(GetSafeHwnd(), *renderer);
}

BOOL CLiveviewWnd2::GetFrameImage(BYTE** data, int* size) {
  auto renderer = Renderer();
  int width = 0, height = 0;
  if (!data || !size || !renderer || !RendererPictureSize(*renderer, width, height)) return FALSE;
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
