// The video driver a UnifiedVideoRender drives: it creates the picture
// buffers and puts a buffer on the screen.
#pragma once

#include "platform/media/ddraw/video_surface.h"
#include "platform/media/umc/umc_status.h"
#include "player/video/render_overlay_state.h"

namespace UMC {

struct VideoDriverParams {
  HWND window = nullptr;
  int width = 0;
  int height = 0;
  ColorFormat format = YV12;
  RECT firstRect{};  // x, y, width, height of the first rectangle
  uint32_t colorKey = 0;
};

class VideoDriver {
 public:
  virtual ~VideoDriver() = default;
  virtual const char* Name() const = 0;
  virtual Status Init(const VideoDriverParams& params) = 0;
  // Releases the buffers one by one, then everything else.
  virtual void Close() = 0;
  // Adds one buffer of the picture size in the buffer format.
  virtual Status CreateBuffer() = 0;
  virtual int BufferCount() const = 0;
  virtual orvo::ddraw::VideoSurface* Buffer(int index) = 0;
  // Presents into `window`; exclusive for full screen.
  virtual Status SetWindow(HWND window, bool exclusive) = 0;
  virtual HWND Window() const = 0;
  // Puts `width` x `height` of buffer `index` into `destination` (client
  // coordinates of the driver's window) with the overlays of `overlay`.
  virtual Status Render(int index, int width, int height, const RECT& destination,
                        const RenderOverlayState& overlay) = 0;
  // Takes over what `previous` (a driver being replaced) built while it
  // drew and this one would build again to draw the same (scaler set-ups,
  // text renderings, fonts); `previous` gets this one's in exchange. Only
  // what is kept by what it depends on, so the pictures stay the same.
  virtual void TakeOverFrom(VideoDriver& previous) {}
};

}  // namespace UMC
