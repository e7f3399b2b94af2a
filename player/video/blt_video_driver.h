// The "BLT(DX driver extension)" video driver: heap buffer surfaces, an
// off-screen picture of the picture's size on which the overlays are
// drawn when they go at the picture's scale, and the final copy into the window's retained surface. Conversion
// from YUV to RGB and all scaling are done by the blits. Used under the
// renderer's drawing lock; the first overlays each decode thread draws
// wait for their turn among the decode threads (they load its fonts), the
// UI thread's never do.
#pragma once

#include <memory>
#include <vector>

#include "platform/media/ddraw/display.h"
#include "player/video/overlay_text_cache.h"
#include "player/video/video_driver.h"

namespace UMC {

class BltVideoDriver : public VideoDriver {
 public:
  static constexpr const char* kName = "BLT(DX driver extension)";

  const char* Name() const override { return kName; }
  // kStatusNotInitialized when the display offers neither overlays nor
  // converting blits; kStatusFailed when the window has no surface.
  Status Init(const VideoDriverParams& params) override;
  void Close() override;
  Status CreateBuffer() override;
  int BufferCount() const override { return static_cast<int>(buffers_.size()); }
  orvo::ddraw::VideoSurface* Buffer(int index) override;
  Status SetWindow(HWND window, bool exclusive) override;
  HWND Window() const override { return window_; }
  Status Render(int index, int width, int height, const RECT& destination, const RenderOverlayState& overlay) override;
  // The blitters and the overlay texts' renderings.
  void TakeOverFrom(VideoDriver& previous) override;
  // For tests: how many drivers made a drawing kit of their own.
  static long DrawingKitsMadeForTesting();

 private:
  orvo::ddraw::OffscreenPicture& Offscreen();
  void BlitToOffscreen(orvo::ddraw::VideoSurface& buffer, const RECT& source, int width, int height);
  Status FinalBlit(orvo::ddraw::VideoSurface& buffer, const RECT& source, int width, int height,
                   const RECT& destination);
  // Texts, analytics, motion map, zoom selection and the selection frame
  // over a picture of w x h at the DC's origin.
  void DrawOverlays(CDC& dc, const RenderOverlayState& overlay, int w, int h, int windowWidth, int windowHeight);

  HWND window_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  ColorFormat format_ = YV12;
  bool exclusive_ = false;
  bool ready_ = false;  // initialised
  std::unique_ptr<orvo::ddraw::OffscreenPicture> offscreen_;
  std::vector<std::unique_ptr<orvo::ddraw::VideoSurface>> buffers_;
  // What drawing builds up and keeps, each part by what it depends on (the
  // blitters' scalers by the sizes, the texts by text, font and area): a
  // driver that replaces this one on the same window takes it over, so a
  // stream's renderer made again at every parameter-set record draws its
  // first picture without laying out its texts again.
  struct DrawingKit {
    orvo::ddraw::Blitter toOffscreen;
    orvo::ddraw::Blitter toWindow;
    orvo::ddraw::Blitter direct;
    OverlayTextCache texts;  // the analytics labels are shared: OverlayLabelCache
  };
  // Made at the first drawing unless taken over.
  DrawingKit& Kit();
  std::unique_ptr<DrawingKit> kit_;
};

}  // namespace UMC
