// The renderer that drives a video driver: the driver's buffers back the
// queue, and RenderFrame hands the driver the overlay record with each
// picture.
#pragma once

#include <memory>

#include "player/video/base_video_render.h"
#include "player/video/video_driver.h"

namespace UMC {

class UnifiedVideoRender : public BaseVideoRender {
 public:
  explicit UnifiedVideoRender(std::unique_ptr<VideoDriver> driver);
  ~UnifiedVideoRender() override;
  bool IsKindOf(const char* name) const override;

  Status Close() override;
  Status SetDisplayWindow(HWND window, int fixed, const RECT* rect) override;
  Status ApplyDisplayMode() override;
  Status ComputeDisplayRects() override;
  Status CopySurface(uint8_t* buffer, int kind, int colorOrder) override;
  Status CopySurface(uint8_t* buffer, int kind, int colorOrder, size_t capacity) override;
  Status LockSurface(uint8_t** address, int* pitch) override;
  Status UnlockSurface() override;
  HWND GetDriverWindow() override;
  // The driver's drawing kit (VideoDriver::TakeOverFrom), under both
  // renderers' drawing locks.
  void TakeOverFrom(VideoRender& previous) override;

 protected:
  // Driver Init, 4 to 8 buffers, then the queue and the display
  // rectangles; any failure closes the renderer.
  Status InitDriver(const VideoDriverParams& params, const sRECT& firstRect, const sRECT& secondRect);

  void BufferShape(int* width, int* height, ColorFormat* format) override;
  int BufferPlanes(int index, uint8_t* address, uint8_t* planes[3], int pitches[3]) override;
  PlaneAdopter* BufferAdopter(int index) override;
  void ReleaseBufferPicture(int index) override;
  Status DrawBuffer(int index) REQUIRES(drawMutex_) override;

 private:
  std::unique_ptr<VideoDriver> driver_;
  int bufferWidth_ = 0;
  int bufferHeight_ = 0;
  ColorFormat format_ = YV12;
  bool fixed_ = false;
  RECT fixedRect_{};
  sRECT firstRect_, secondRect_;
  RECT displayRect_{};
};

}  // namespace UMC
