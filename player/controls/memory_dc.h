// CMemoryDC: a double buffer over a target DC. Drawing goes into an
// off-screen bitmap of the rectangle's size; the destructor copies it to
// the target in one transfer, so the screen never shows a half-drawn
// control. With copy-background the buffer starts as what the screen shows
// there, else filled with the target's background colour.
//
// Coordinates: the buffer takes over the target's mapping and its window
// origin is the rectangle's top-left corner, so drawing into it uses the
// target's own coordinates, wherever the rectangle lies. A null rectangle
// is the target's clip box (its whole picture).
#pragma once

#include "platform/ui/gdi/dc.h"

class CMemoryDC : public CDC {
 public:
  CMemoryDC(CDC* target, const RECT* rect = nullptr, bool copyBackground = false);
  ~CMemoryDC() override;
  CMemoryDC(const CMemoryDC&) = delete;
  CMemoryDC& operator=(const CMemoryDC&) = delete;

 private:
  CBitmap m_bitmap;
  CBitmap* m_oldBitmap = nullptr;
  CDC* m_pDC;
  CRect m_rect;
  bool m_bMemDC;
};
