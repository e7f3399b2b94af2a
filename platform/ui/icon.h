// Icons: pictures with alpha, made by the programs' own artwork code.
// An HICON points at an IconImage that lives for the whole process (icons
// are loaded once per id and never destroyed, as shared icons are).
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

// Icon `id` from the program's resources; null when it has none.
HICON LoadIconW(HINSTANCE module, UINT id);

constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
constexpr int SM_CXICON = 11;
constexpr int SM_CYICON = 12;
int GetSystemMetrics(int index);
