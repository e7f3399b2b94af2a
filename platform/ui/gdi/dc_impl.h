// The state behind a CDC: the picture drawn into and the selected objects,
// copied at selection so that drawing never reads a deleted object.
#pragma once

#include <QFont>
#include <QImage>
#include <QPoint>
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
  QPoint position;

  ~Impl() { handleWrapper.Detach(); }
};
