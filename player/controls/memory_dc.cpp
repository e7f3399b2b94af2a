#include "player/controls/memory_dc.h"

#include "platform/ui/gdi/window_backdrop.h"
#include "platform/ui/gdi/window_dc.h"

CMemoryDC::CMemoryDC(CDC* target, const RECT* rect, bool copyBackground) : m_pDC(target), m_bMemDC(true) {
  // No DC of this layer is a printer's, so the buffer is always memory.
  CreateCompatibleDC(target);
  if (!target) return;
  if (rect) {
    m_rect = *rect;
  } else {
    target->GetClipBox(&m_rect);
  }
  CRect device = m_rect;
  target->LPtoDP(&device);
  if (device.IsRectEmpty() || !m_bitmap.CreateCompatibleBitmap(target, device.Width(), device.Height())) return;
  m_oldBitmap = SelectObject(&m_bitmap);
  SetMapMode(target->GetMapMode());
  SetWindowExt(target->GetWindowExt());
  SetViewportExt(target->GetViewportExt());
  m_rect = device;
  target->DPtoLP(&m_rect);
  // The buffer's first pixel is the rectangle's corner, so drawing into it
  // uses the target's coordinates.
  SetWindowOrg(m_rect.left, m_rect.top);
  if (copyBackground) {
    // A window's own surface still holds its last picture; what shows
    // through its transparent pixels is the parent under it.
    const auto* windowDc = dynamic_cast<CWindowSurfaceDC*>(target);
    if (!windowDc || !orvo::gdi::CopyBackdrop(windowDc->GetWindow(), device, this))
      BitBlt(m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), target, m_rect.left, m_rect.top, SRCCOPY);
  } else {
    FillSolidRect(m_rect, target->GetBkColor());
  }
}

CMemoryDC::~CMemoryDC() {
  if (m_bMemDC && m_oldBitmap && m_pDC) {
    m_pDC->BitBlt(m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), this, m_rect.left, m_rect.top, SRCCOPY);
    SelectObject(m_oldBitmap);
  }
}
