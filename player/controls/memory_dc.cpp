#include "player/controls/memory_dc.h"

#include <QImage>

#include "platform/ui/gdi/window_backdrop.h"
#include "platform/ui/gdi/window_dc.h"

CMemoryDC::CMemoryDC(CDC* target, const RECT* rect, bool copyBackground) : m_pDC(target), m_bMemDC(true) {
  // No DC of this layer is a printer's, so the buffer is always memory.
  const QImage* picture = target ? target->Target() : nullptr;
  if (rect) {
    m_rect = *rect;
  } else if (picture) {
    m_rect = CRect(0, 0, picture->width(), picture->height());
  }
  CreateCompatibleDC(target);
  if (m_rect.IsRectEmpty() || !m_bitmap.CreateCompatibleBitmap(target, m_rect.Width(), m_rect.Height())) return;
  m_oldBitmap = SelectObject(&m_bitmap);
  if (copyBackground) {
    // A window's own surface still holds its last picture; what shows
    // through its transparent pixels is the parent under it.
    const auto* windowDc = dynamic_cast<CWindowSurfaceDC*>(target);
    if (!windowDc || !orvo::gdi::CopyBackdrop(windowDc->GetWindow(), m_rect, this))
      BitBlt(0, 0, m_rect.Width(), m_rect.Height(), target, m_rect.left, m_rect.top, SRCCOPY);
  } else {
    FillSolidRect(0, 0, m_rect.Width(), m_rect.Height(), target ? target->GetBkColor() : RGB(255, 255, 255));
  }
}

CMemoryDC::~CMemoryDC() {
  if (m_bMemDC && m_oldBitmap && m_pDC) {
    m_pDC->BitBlt(m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), this, 0, 0, SRCCOPY);
    SelectObject(m_oldBitmap);
  }
}
