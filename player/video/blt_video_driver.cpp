#include "player/video/blt_video_driver.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <utility>

#include "platform/base/mutex.h"
#include "platform/base/thread.h"
#include "platform/ui/gdi/window_dc.h"
#include "platform/ui/window/messages.h"
#include "platform/ui/window/surface.h"
#include "player/video/base_video_render.h"
#include "player/video/overlay_drawing.h"
#include "player/video/overlay_label_cache.h"

namespace UMC {
namespace {

// A thread's first overlays load the fonts it draws with (Qt keeps them per
// thread) under Qt's one process-wide font lock, a few milliseconds each.
// Sixteen decode threads starting together queue on that lock, and every
// text the UI thread draws meanwhile waits behind the queue (the way back
// to the live page held the UI thread 50 to 150 ms). The decode threads
// take turns here instead, so at most one of them is in Qt's font lock when
// the UI thread asks for it. A turn waits for the other threads' first
// overlays only: a few milliseconds each.
orvo::platform::Mutex g_firstOverlaysTurn;
thread_local bool t_overlaysDrawn = false;

}  // namespace

using orvo::ddraw::BlitResult;

Status BltVideoDriver::Init(const VideoDriverParams& params) {
  Close();
  const orvo::ddraw::DisplayCapabilities caps = orvo::ddraw::QueryDisplayCapabilities();
  if (!caps.overlay && !caps.fourccBlit) return kStatusNotInitialized;
  // The window's retained surface is this driver's primary surface.
  if (!orvo::ui::SurfaceOf(params.window) || params.width < 1 || params.height < 1) return kStatusFailed;
  window_ = params.window;
  width_ = params.width;
  height_ = params.height;
  format_ = params.format;
  exclusive_ = false;
  ready_ = true;
  return kStatusOk;
}

void BltVideoDriver::Close() {
  while (!buffers_.empty()) buffers_.pop_back();
  offscreen_.reset();
  ready_ = false;
  window_ = nullptr;
}

orvo::ddraw::OffscreenPicture& BltVideoDriver::Offscreen() {
  // Only the overlays at the picture's scale need it (a motion mask, a
  // picture enlarged to its window): most views never make it.
  if (!offscreen_) offscreen_ = std::make_unique<orvo::ddraw::OffscreenPicture>(width_, height_);
  return *offscreen_;
}

Status BltVideoDriver::CreateBuffer() {
  if (!ready_ || buffers_.size() >= static_cast<size_t>(kMaxRenderBuffers)) return kStatusFailed;
  auto surface = orvo::ddraw::VideoSurface::Create(width_, height_, format_);
  if (!surface) return kStatusFailed;
  buffers_.push_back(std::move(surface));
  return kStatusOk;
}

orvo::ddraw::VideoSurface* BltVideoDriver::Buffer(int index) {
  return index >= 0 && index < BufferCount() ? buffers_[static_cast<size_t>(index)].get() : nullptr;
}

Status BltVideoDriver::SetWindow(HWND window, bool exclusive) {
  if (!ready_) return kStatusFailed;
  window_ = window;
  exclusive_ = exclusive;
  return kStatusOk;
}

namespace {
std::atomic<long> g_kitsMade{0};
}  // namespace

long BltVideoDriver::DrawingKitsMadeForTesting() { return g_kitsMade.load(); }

BltVideoDriver::DrawingKit& BltVideoDriver::Kit() {
  if (!kit_) {
    kit_ = std::make_unique<DrawingKit>();
    ++g_kitsMade;
  }
  return *kit_;
}

void BltVideoDriver::TakeOverFrom(VideoDriver& previous) {
  if (auto* blt = dynamic_cast<BltVideoDriver*>(&previous); blt && blt != this) std::swap(kit_, blt->kit_);
}

void BltVideoDriver::BlitToOffscreen(orvo::ddraw::VideoSurface& buffer, const RECT& source, int width, int height) {
  // A failed blit is not reported: the overlays then go over the previous
  // picture.
  const auto deadline = std::chrono::steady_clock::now() + kRenderWait;
  while (Kit().toOffscreen.Blit(buffer, source, Offscreen().image(), RECT{0, 0, width, height}) == BlitResult::Busy &&
         orvo::platform::ThreadAlive() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::yield();
}

Status BltVideoDriver::FinalBlit(orvo::ddraw::VideoSurface& buffer, const RECT& source, int width, int height,
                                 const RECT& destination) {
  BlitResult result = orvo::ddraw::PresentToWindow(window_, Offscreen().image(), RECT{0, 0, width, height}, destination,
                                                   Kit().toWindow);
  if (result == BlitResult::InvalidRect)
    result = orvo::ddraw::PresentToWindow(window_, buffer, source, destination, Kit().direct);
  return result == BlitResult::Ok ? kStatusOk : kStatusFailed;
}

Status BltVideoDriver::Render(int index, int width, int height, const RECT& destination,
                              const RenderOverlayState& overlay) {
  orvo::ddraw::VideoSurface* buffer = Buffer(index);
  if (!ready_ || !buffer) return kStatusNullPointer;
  const RECT source{0, 0, std::min(width, buffer->width()), std::min(height, buffer->height())};
  const int windowWidth = destination.right - destination.left;
  const int windowHeight = destination.bottom - destination.top;
  const int w = std::min<int>(source.right, windowWidth);
  const int h = std::min<int>(source.bottom, windowHeight);

  if (overlay.motionAreaMask) {
    BlitToOffscreen(*buffer, source, w, h);
    auto dc = Offscreen().GetDC();
    DrawMotionAreas(overlay.motionAreaMask, *dc, RECT{0, 0, w, h});
    dc.reset();
    return FinalBlit(*buffer, source, w, h, destination);
  }
  if (overlay.zoom && windowWidth > 0 && windowHeight > 0) {
    const int* z = overlay.zoomRect;
    const RECT part{z[0] * source.right / windowWidth, z[1] * source.bottom / windowHeight,
                    z[2] * source.right / windowWidth, z[3] * source.bottom / windowHeight};
    BlitResult result = orvo::ddraw::PresentToWindow(window_, *buffer, part, destination, Kit().direct);
    if (result == BlitResult::InvalidRect)
      result = orvo::ddraw::PresentToWindow(window_, *buffer, source, destination, Kit().direct);
    return result == BlitResult::Ok ? kStatusOk : kStatusFailed;
  }

  // A picture enlarged to the window gets its overlays at the picture's
  // scale: they are drawn over it off screen, then stretched along.
  if (windowWidth > source.right && windowHeight > source.bottom) {
    BlitToOffscreen(*buffer, source, w, h);
    {
      auto dc = Offscreen().GetDC();
      DrawOverlays(*dc, overlay, w, h, windowWidth, windowHeight);
    }
    return FinalBlit(*buffer, source, w, h, destination);
  }
  // Otherwise the picture is scaled and converted once, straight into the
  // window's surface, and the overlays drawn over it there. The window's
  // DC holds the surface's lock throughout, so the window never presents a
  // picture without its overlays.
  CClientDC dc(window_);
  if (orvo::ddraw::PresentToWindow(window_, *buffer, source, destination, Kit().direct) != BlitResult::Ok)
    return kStatusFailed;
  DrawOverlays(dc, overlay, windowWidth, windowHeight, windowWidth, windowHeight);
  return kStatusOk;
}

void BltVideoDriver::DrawOverlays(CDC& dc, const RenderOverlayState& overlay, int w, int h, int windowWidth,
                                  int windowHeight) {
  if (!t_overlaysDrawn && !orvo::ui::IsUiThread()) {
    t_overlaysDrawn = true;
    orvo::platform::MutexLock turn(g_firstOverlaysTurn);
    DrawOverlays(dc, overlay, w, h, windowWidth, windowHeight);
    return;
  }
  const RECT area{0, 0, w, h};
  DrawingKit& kit = Kit();
  kit.texts.Draw(dc, overlay, area);
  if (overlay.analyticsStore) {
    DrawAnalyticsBoxes(dc, overlay.analyticsStore, area, &OverlayLabelCache::Shared());
    DrawCountingLine(overlay.analyticsStore, &overlay.countingLine[0], &overlay.countingLine[2], dc, area,
                     &OverlayLabelCache::Shared());
  }
  if (overlay.motionMap) DrawMotionMap(dc, overlay.motionMap, area);
  DrawZoomSelection(overlay.zoomRect, dc, w, h, windowWidth, windowHeight);
  if (overlay.selected) DrawSelectionFrame(dc, w, h);
}

}  // namespace UMC
