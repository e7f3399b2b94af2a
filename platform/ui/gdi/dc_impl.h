// The state behind a CDC: the picture drawn into, the selected objects,
// copied at selection so that drawing never reads a deleted object, and
// the mapping from logical units to the picture's pixels.
#pragma once

#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <memory>

#include "platform/ui/gdi/dc.h"

struct CDC::Impl {
  std::shared_ptr<QImage> target;

  // Memory DCs: the bitmap selected, by object or by handle.
  bool memory = false;
  HBITMAP__ defaultBitmap;
  HBITMAP bitmap = nullptr;
  CBitmap* bitmapObject = nullptr;
  CBitmap handleWrapper;  // hands out a previous bitmap selected by handle

  HPEN__ pen;
  CPen* penObject = nullptr;
  HBRUSH__ brush;
  CBrush* brushObject = nullptr;
  QFont font;
  CFont* fontObject = nullptr;

  COLORREF textColor = RGB(0, 0, 0);
  COLORREF bkColor = RGB(255, 255, 255);
  int bkMode = OPAQUE;
  int rop2 = R2_COPYPEN;
  int stretchMode = BLACKONWHITE;
  UINT textAlign = TA_LEFT | TA_TOP;
  QPoint position;  // logical units

  int mapMode = MM_TEXT;
  QPoint windowOrg;
  QPoint viewportOrg;
  QSize windowExt{1, 1};
  QSize viewportExt{1, 1};

  // The one place where logical units become the picture's pixels: every
  // drawing call maps its coordinates through these (MM_TEXT: a shift).
  QPoint Offset() const { return viewportOrg - windowOrg; }
  QPoint ToDevice(int x, int y) const { return QPoint(x, y) + Offset(); }
  QPoint ToDevice(QPoint point) const { return point + Offset(); }
  // The pixels of [left, right) x [top, bottom).
  QRect ToDevice(const RECT& rect) const {
    return QRect(QPoint(rect.left, rect.top), QPoint(rect.right - 1, rect.bottom - 1)).translated(Offset());
  }

  ~Impl() { handleWrapper.Detach(); }
};
