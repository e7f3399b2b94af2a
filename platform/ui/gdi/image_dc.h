// A DC over a picture that its owner shares with the DC (the video
// renderer's off-screen picture). The owner guards the picture against
// other threads while the DC is in use.
#pragma once

#include <memory>

#include "platform/ui/gdi/dc.h"

class CImageDC : public CDC {
 public:
  explicit CImageDC(std::shared_ptr<QImage> picture) { SetTarget(std::move(picture)); }
};
