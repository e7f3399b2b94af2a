/*
 * Copies the renderer's current picture into a packed buffer of width x height x 3 bytes and hands
 * it to the shared snapshot saver, which writes it as a JPEG file.
 */
#include "player/video/renderer_snapshot.h"

#include <memory>
#include <new>

#include "platform/base/diagnostics.h"
#include "platform/base/textconv.h"
#include "player/video/jpeg_file_writer.h"
#include "player/video/snapshot_folder.h"

bool RendererPictureSize(UMC::VideoRender& renderer, int& width, int& height) {
  int bytesPerPixel = 0;
  // Fails on a bad status or on a zero or negative size, so the buffer allocated below is never
  // empty.
  return renderer.GetSurfaceInfo(&width, &height, &bytesPerPixel) == UMC::kStatusOk && width > 0 && height > 0;
}

bool SaveRendererSnapshot(HWND owner, UMC::VideoRender& renderer) {
  int width = 0, height = 0;
  if (!RendererPictureSize(renderer, width, height)) {
    orvo::platform::DiagLine(orvo::platform::DiagLevel::kWarning, L"Live view", L"no picture to take a snapshot of");
    return false;
  }
  // The product is formed in size_t, so it cannot overflow int. Example: 1920 x 1080 gives
  // 6,220,800 bytes.
  const size_t bytes = static_cast<size_t>(width) * height * 3;
  std::unique_ptr<uint8_t[]> rgb(new (std::nothrow) uint8_t[bytes]);
  // The copy gives up when the picture stays busy past the renderer's wait.
  if (!rgb || renderer.CopySurface(rgb.get(), UMC::kCopyBgr24, 1, bytes) != UMC::kStatusOk) {
    orvo::platform::DiagLine(orvo::platform::DiagLevel::kWarning, L"Live view",
                             L"the picture could not be copied for a snapshot");
    return false;
  }
  // The lambda runs inside SaveSnapshotFile while rgb is still alive. SaveJpegFile returning 1
  // counts as written. True is returned even when the save is cancelled or fails, because only a
  // missing picture counts as false here.
  SaveSnapshotFile(owner, L"jpg", [&](const CString& path) {
    return SaveJpegFile(width, orvo::platform::WideToNarrow(path.GetString()).c_str(), height, rgb.get()) == 1;
  });
  return true;
}
