/*
 * Makes a UnifiedVideoRender backed by a BltVideoDriver. Init turns the player's DX render
 * parameters into driver parameters.
 */
#include "player/video/blt_video_render.h"

#include <string_view>

#include "player/video/blt_video_driver.h"

namespace UMC {

BLTVideoRender::BLTVideoRender() : UnifiedVideoRender(std::make_unique<BltVideoDriver>()) {}

bool BLTVideoRender::IsClass(const char* name) const { return name && std::string_view(name) == "BLTVideoRender"; }

bool BLTVideoRender::IsKindOf(const char* name) const { return IsClass(name) || UnifiedVideoRender::IsKindOf(name); }

Status BLTVideoRender::Init(MediaReceiverParams* params) {
  auto* p = dynamic_cast<DXVideoRenderParams*>(params);
  if (!p) return kStatusNullPointer;
  const ColorFormat format = p->info.GetColorFormat();
  // Only these formats have a buffer format; any other one is rejected before the driver is
  // touched.
  switch (format) {
    case YV12:
    case NV12:
    case YUY2:
    case UYVY:
    case RGB565: break;
    default: return kStatusUnsupportedFormat;
  }
  VideoDriverParams driver;
  driver.window = p->window;
  driver.width = p->info.GetWidth();
  driver.height = p->info.GetHeight();
  driver.format = format;
  // The driver's first rect carries the width and height in its right and bottom. For example,
  // left 10 and right 650 become 10 and 640.
  driver.firstRect = RECT{p->firstRect.left, p->firstRect.top, p->firstRect.right - p->firstRect.left,
                          p->firstRect.bottom - p->firstRect.top};
  driver.colorKey = p->colorKey;
  return InitDriver(driver, p->firstRect, p->secondRect);
}

}  // namespace UMC
