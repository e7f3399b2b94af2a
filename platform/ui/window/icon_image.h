// Icon handles: an HICON points at an IconImage, a picture with alpha that
// lives for the whole process (icons are made once and never destroyed, as
// shared icons are). Windows show them, DCs draw them; loading the
// programs' icons by id is icon.h's.
#pragma once

#include <QImage>

#include "platform/base/wintypes.h"

namespace orvo::ui {

struct IconImage {
  QImage image;  // ARGB32 premultiplied
};

inline HICON ToHandle(IconImage* icon) { return reinterpret_cast<HICON>(icon); }
inline IconImage* FromHandle(HICON icon) { return reinterpret_cast<IconImage*>(icon); }

// Makes a process-lifetime icon from a picture.
HICON CreateIconFromImage(const QImage& image);

}  // namespace orvo::ui
