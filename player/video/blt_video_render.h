// The renderer the player creates: a UnifiedVideoRender with the
// "BLT(DX driver extension)" driver.
#pragma once

#include "player/video/unified_video_render.h"

namespace UMC {

class BLTVideoRender : public UnifiedVideoRender {
 public:
  BLTVideoRender();
  bool IsClass(const char* name) const override;
  bool IsKindOf(const char* name) const override;
  // A DXVideoRenderParams (else kStatusNullPointer) whose colour format has
  // a buffer format: 0 YV12, 1 NV12, 2 YUY2, 3 UYVY, 13 16-bit RGB (else
  // kStatusUnsupportedFormat). An initialised renderer is closed first.
  Status Init(MediaReceiverParams* params) override;
};

}  // namespace UMC
