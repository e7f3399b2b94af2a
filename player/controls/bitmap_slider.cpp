/*
 * Each bitmap is loaded together with a mask built from its top-left colour. Painting goes through
 * an off-screen CMemoryDC: first the channel, then the background saved under the thumb's last
 * place is put back, then the thumb and the focus rectangle are drawn. Positions map linearly to
 * the x of the thumb's centre, which runs between the margins. Mouse drags and keys change m_nPos,
 * invalidate, and post the moving and moved messages to the parent. SetBitmapChannel sizes the
 * window, so it needs a created window.
 */
#include "player/controls/bitmap_slider.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "platform/ui/gdi/window_dc.h"
#include "platform/ui/window/input.h"
#include "platform/ui/window/virtual_keys.h"
#include "player/controls/memory_dc.h"

BEGIN_MESSAGE_MAP(CBitmapSlider, CStatic)
  ON_MESSAGE(WM_PAINT, &CBitmapSlider::OnPaintMessage)
  ON_MESSAGE(WM_ERASEBKGND, &CBitmapSlider::OnEraseBkgnd)
  ON_MESSAGE(WM_LBUTTONDOWN, &CBitmapSlider::OnLButtonDown)
  ON_MESSAGE(WM_MOUSEMOVE, &CBitmapSlider::OnMouseMove)
  ON_MESSAGE(WM_LBUTTONUP, &CBitmapSlider::OnLButtonUp)
  ON_MESSAGE(WM_GETDLGCODE, &CBitmapSlider::OnGetDlgCode)
  ON_MESSAGE(WM_KEYDOWN, &CBitmapSlider::OnKeyDown)
  ON_MESSAGE(WM_SETFOCUS, &CBitmapSlider::OnSetFocus)
  ON_MESSAGE(WM_KILLFOCUS, &CBitmapSlider::OnKillFocus)
  ON_MESSAGE(WM_DESTROY, &CBitmapSlider::OnDestroyMessage)
END_MESSAGE_MAP()

CBitmapSlider::CBitmapSlider() = default;

CBitmapSlider::~CBitmapSlider() {
  // A window still alive here is destroyed first, so WM_DESTROY reaches OnDestroyMessage and the
  // GDI bitmaps are released.
  if (m_hWnd) DestroyWindow();
}

BOOL CBitmapSlider::LoadWithMask(UINT bitmapId, CBitmap& image, CBitmap& mask, int& width, int& height) {
  // Both old bitmaps are released first, so a load replaces the pair, and a failed load leaves
  // both empty.
  image.DeleteObject();
  mask.DeleteObject();
  if (!image.LoadBitmap(bitmapId)) return FALSE;
  BITMAP info;
  image.GetBitmap(&info);
  width = info.bmWidth;
  height = info.bmHeight;
  BuildMask(image, mask, width, height);
  return TRUE;
}

BOOL CBitmapSlider::SetBitmapChannel(UINT bitmapId) {
  if (!LoadWithMask(bitmapId, m_bmChannel, m_bmChannelMask, m_nWidth, m_nHeight)) return FALSE;
  // The window takes the channel's size, and m_rect, the painted area, is read back from the
  // client rectangle.
  SetWindowPos(nullptr, 0, 0, m_nWidth, m_nHeight, SWP_NOMOVE | SWP_NOZORDER);
  GetClientRect(&m_rect);
  m_bChannelTransparent = true;
  m_bChannelLoaded = true;
  return TRUE;
}

BOOL CBitmapSlider::SetBitmapThumb(UINT bitmapId) {
  if (!LoadWithMask(bitmapId, m_bmThumb, m_bmThumbMask, m_nThumbWidth, m_nThumbHeight)) return FALSE;
  // Without a channel, the thumb travels across the window's existing client size.
  if (!m_bChannelLoaded) {
    GetClientRect(&m_rect);
    m_nWidth = m_rect.Width();
    m_nHeight = m_rect.Height();
  }
  m_bThumbTransparent = true;
  m_bThumbLoaded = true;
  return TRUE;
}

void CBitmapSlider::SetRange(int minimum, int maximum) {
  m_nMin = minimum;
  m_nMax = maximum;
}

void CBitmapSlider::SetPos(int position) {
  // Clamped to the range; when m_nMax is below m_nMin, the max is applied last, so m_nMin wins.
  m_nPos = std::max(std::min(position, m_nMax), m_nMin);
  Invalidate(TRUE);
}

void CBitmapSlider::SetMargin(int left, int top, int right, int bottom) {
  m_nMarginLeft = left;
  m_nMarginTop = top;
  m_nMarginRight = right;
  m_nMarginBottom = bottom;
}

// Returns the previous page size; Page Up and Page Down step by the current one.
int CBitmapSlider::SetPageSize(int size) { return std::exchange(m_nPage, size); }

void CBitmapSlider::Enable(bool enable) {
  m_bEnable = enable;
  // Disabling during a drag ends the drag and gives up the mouse capture.
  if (!enable && m_bLButtonDown) {
    m_bLButtonDown = false;
    ReleaseCapture();
  }
  Invalidate(TRUE);
}

// A range whose maximum does not exceed its minimum, or a channel no wider
// than the thumb, maps every position to the left end and every pixel to
// the minimum instead of dividing by zero.
int CBitmapSlider::PositionToPixel(int position) const {
  // Example: width 200, margins 5 and 5, thumb 10 gives span 180 and base 10; with a range of 0 to
  // 100, position 50 maps to 0.5 × 180 + 10 = 100.
  const int span = m_nWidth - m_nMarginLeft - m_nMarginRight - m_nThumbWidth;
  const int base = m_nMarginLeft + m_nThumbWidth / 2;
  if (m_nMax <= m_nMin) return base;
  return static_cast<int>(static_cast<double>(position - m_nMin) / (m_nMax - m_nMin) * span) + base;
}

int CBitmapSlider::PixelToPosition(int x) const {
  const int span = m_nWidth - m_nMarginLeft - m_nMarginRight - m_nThumbWidth;
  if (m_nMax <= m_nMin || span <= 0) return m_nMin;
  // The inverse of PositionToPixel, truncated toward zero: with the same numbers, x 100 gives (100
  // - 10 - 10 + 10... ) reduced to 90 / 180 × 100 = 50.
  return static_cast<int>(static_cast<double>(x - m_nThumbWidth / 2 - m_nMarginLeft) / span * (m_nMax - m_nMin) +
                          m_nMin);
}

// The key colour is the image's top-left pixel: it becomes white in the
// mask and black in the image, so SRCAND of the mask then SRCPAINT of the
// image leaves the background there.
void CBitmapSlider::BuildMask(CBitmap& image, CBitmap& mask, int width, int height) {
  mask.CreateBitmap(width, height, 1, 1, nullptr);
  CDC imageDc;
  CDC maskDc;
  imageDc.CreateCompatibleDC(nullptr);
  maskDc.CreateCompatibleDC(nullptr);
  CBitmap* oldImage = imageDc.SelectObject(&image);
  CBitmap* oldMask = maskDc.SelectObject(&mask);
  // A colour-to-monochrome blit makes pixels of the background colour white in the mask and all
  // other pixels black.
  imageDc.SetBkColor(imageDc.GetPixel(0, 0));
  maskDc.BitBlt(0, 0, width, height, &imageDc, 0, 0, SRCCOPY);
  imageDc.SetTextColor(RGB(255, 255, 255));
  imageDc.SetBkColor(RGB(0, 0, 0));
  // With white text and a black background, the mask converts back with key pixels black, so
  // SRCAND blacks them out of the image and leaves the other pixels unchanged.
  imageDc.BitBlt(0, 0, width, height, &maskDc, 0, 0, SRCAND);
  maskDc.SelectObject(oldMask);
  imageDc.SelectObject(oldImage);
}

void CBitmapSlider::BlitMasked(CDC* dc, CDC* scratch, int x, int y, int width, int height, CBitmap& image,
                               CBitmap& mask) {
  CBitmap* old = scratch->SelectObject(&mask);
  // With black text and a white background, the mask's key pixels keep the destination under
  // SRCAND and the other pixels are cleared to black; SRCPAINT of the image then fills those.
  dc->SetTextColor(RGB(0, 0, 0));
  dc->SetBkColor(RGB(255, 255, 255));
  dc->BitBlt(x, y, width, height, scratch, 0, 0, SRCAND);
  scratch->SelectObject(&image);
  dc->BitBlt(x, y, width, height, scratch, 0, 0, SRCPAINT);
  scratch->SelectObject(old);
}

void CBitmapSlider::BlitBitmap(CDC* dc, CDC* scratch, int x, int y, int width, int height, CBitmap& image,
                               CBitmap& mask, bool transparent) {
  if (transparent) {
    BlitMasked(dc, scratch, x, y, width, height, image, mask);
    return;
  }
  CBitmap* old = scratch->SelectObject(&image);
  dc->BitBlt(x, y, width, height, scratch, 0, 0, SRCCOPY);
  scratch->SelectObject(old);
}

LRESULT CBitmapSlider::OnPaintMessage(WPARAM, LPARAM) {
  CPaintDC paintDc(this);
  CMemoryDC dc(&paintDc, &m_rect, m_bChannelTransparent);
  CDC scratch;
  scratch.CreateCompatibleDC(&dc);
  // DrawFocusRect uses XOR, so drawing the old rectangle again erases it. This is needed only when
  // the channel does not repaint the whole area with SRCCOPY.
  if (m_bFocusRect && (m_bChannelTransparent || !m_bChannelLoaded)) {
    dc.DrawFocusRect(&m_rect);
    m_bFocusRect = false;
  }
  if (m_bChannelLoaded)
    BlitBitmap(&dc, &scratch, 0, 0, m_nWidth, m_nHeight, m_bmChannel, m_bmChannelMask, m_bChannelTransparent);
  // The pixels saved under the thumb's previous place are put back, so a transparent channel
  // leaves no trace of the old thumb.
  if (m_nThumbBgX != -1) {
    CBitmap* old = scratch.SelectObject(&m_bmThumbBg);
    dc.BitBlt(m_nThumbBgX, m_nThumbBgY, m_nThumbWidth, m_nThumbHeight, &scratch, 0, 0, SRCCOPY);
    scratch.SelectObject(old);
    m_nThumbBgX = -1;
  }
  if (m_bThumbLoaded && m_bEnable) {
    const int x = PositionToPixel(m_nPos) - m_nThumbWidth / 2;
    const int y = m_nMarginTop;
    // What lies under the thumb's new place is saved before the thumb is drawn; an opaque channel
    // repaints everything anyway, so nothing is saved then.
    if (m_bChannelTransparent || !m_bChannelLoaded) {
      m_bmThumbBg.DeleteObject();
      m_bmThumbBg.CreateCompatibleBitmap(&dc, m_nThumbWidth, m_nThumbHeight);
      CBitmap* old = scratch.SelectObject(&m_bmThumbBg);
      scratch.BitBlt(0, 0, m_nThumbWidth, m_nThumbHeight, &dc, x, y, SRCCOPY);
      scratch.SelectObject(old);
      m_nThumbBgX = x;
      m_nThumbBgY = y;
    }
    BlitBitmap(&dc, &scratch, x, y, m_nThumbWidth, m_nThumbHeight, m_bmThumb, m_bmThumbMask, m_bThumbTransparent);
  }
  // m_bFocusRect records that a rectangle is drawn, so the next paint can erase it.
  if (m_bDrawFocusRect && m_bFocus && m_bEnable) {
    dc.DrawFocusRect(&m_rect);
    m_bFocusRect = true;
  }
  scratch.DeleteDC();
  return 0;
}

void CBitmapSlider::PostToParent(UINT message) {
  if (CWnd* parent = GetParent()) parent->PostMessage(message, static_cast<WPARAM>(GetDlgCtrlID()), m_nPos);
}

LRESULT CBitmapSlider::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
  if (!m_bEnable) return 0;
  ::SetCapture(m_hWnd);
  ::SetFocus(m_hWnd);
  m_bLButtonDown = true;
  // The pointer's offset from the thumb's centre is kept only when the click lands on the thumb.
  // With a 10-wide thumb, a click 3 px right of centre keeps 3, so the thumb does not jump; a
  // click farther away sets the offset to 0, so the centre goes to the pointer.
  const int d = GET_X_LPARAM(lParam) - PositionToPixel(m_nPos);
  m_nMouseOffset = std::abs(d) <= m_nThumbWidth / 2 ? d : 0;
  // The click is handled as the first step of a drag, so a click off the thumb moves it at once.
  OnMouseMove(MK_LBUTTON, lParam);
  Invalidate(TRUE);
  return DefWindowProc(WM_LBUTTONDOWN, wParam, lParam);
}

LRESULT CBitmapSlider::OnMouseMove(WPARAM wParam, LPARAM lParam) {
  if (!m_bEnable || !m_bLButtonDown) return 0;
  const int lowest = m_nMarginLeft + m_nThumbWidth / 2;
  const int highest = m_nWidth - m_nMarginRight - m_nThumbWidth / 2;
  // The centre x is clamped to the thumb centre's travel before conversion, and the resulting
  // position is clamped again to the range.
  const int x = std::max(lowest, std::min(GET_X_LPARAM(lParam) - m_nMouseOffset, highest));
  // Nothing moves or posts while the pointer stays on the current position's pixel.
  if (x != PositionToPixel(m_nPos)) {
    m_nPos = std::max(m_nMin, std::min(PixelToPosition(x), m_nMax));
    Invalidate(TRUE);
    PostToParent(WM_BITMAPSLIDER_MOVING);
  }
  return DefWindowProc(WM_MOUSEMOVE, wParam, lParam);
}

LRESULT CBitmapSlider::OnLButtonUp(WPARAM wParam, LPARAM lParam) {
  // A disabled slider ignores the release; Enable has already released any capture.
  if (!m_bEnable) return 0;
  ReleaseCapture();
  m_bLButtonDown = false;
  Invalidate(TRUE);
  PostToParent(WM_BITMAPSLIDER_MOVED);
  return DefWindowProc(WM_LBUTTONUP, wParam, lParam);
}

// lParam points to the key message asked about; with Tab the dialog keeps
// the key, so Tab still moves the focus.
LRESULT CBitmapSlider::OnGetDlgCode(WPARAM wParam, LPARAM lParam) {
  const auto* msg = reinterpret_cast<const MSG*>(lParam);
  if (msg && msg->message == WM_KEYDOWN && msg->wParam == VK_TAB) return DefWindowProc(WM_GETDLGCODE, wParam, lParam);
  return DLGC_WANTARROWS;
}

LRESULT CBitmapSlider::OnKeyDown(WPARAM wParam, LPARAM lParam) {
  if (!m_bEnable) return 0;
  // Page Up and Page Down step by m_nPage, Home and End jump to the limits, and the arrows step by
  // 1. SetPos clamps, so Page Down at 90 with a range of 0 to 100 and a page of 20 gives 100.
  int position = 0;
  switch (wParam) {
    case VK_PRIOR: position = m_nPos - m_nPage; break;
    case VK_NEXT: position = m_nPos + m_nPage; break;
    case VK_END: position = m_nMax; break;
    case VK_HOME: position = m_nMin; break;
    case VK_LEFT:
    case VK_UP: position = m_nPos - 1; break;
    case VK_RIGHT:
    case VK_DOWN: position = m_nPos + 1; break;
    default: return DefWindowProc(WM_KEYDOWN, wParam, lParam);
  }
  SetPos(position);
  // The moved message goes out for any of these keys, even when the clamp leaves the position
  // unchanged.
  PostToParent(WM_BITMAPSLIDER_MOVED);
  return DefWindowProc(WM_KEYDOWN, wParam, lParam);
}

LRESULT CBitmapSlider::OnSetFocus(WPARAM wParam, LPARAM lParam) {
  // m_bFocus is what lets the next paint draw the focus rectangle.
  DefWindowProc(WM_SETFOCUS, wParam, lParam);
  m_bFocus = true;
  Invalidate(TRUE);
  return 0;
}

LRESULT CBitmapSlider::OnKillFocus(WPARAM wParam, LPARAM lParam) {
  DefWindowProc(WM_KILLFOCUS, wParam, lParam);
  m_bFocus = false;
  Invalidate(TRUE);
  return 0;
}

void CBitmapSlider::DeleteBitmaps() {
  // Releases every bitmap, including the active-look set, when the window is destroyed.
  for (CBitmap* b : {&m_bmChannel, &m_bmChannelMask, &m_bmThumb, &m_bmThumbMask, &m_bmThumbBg, &m_bmChannelActive,
                     &m_bmChannelActiveMask, &m_bmThumbActive, &m_bmThumbActiveMask}) {
    b->DeleteObject();
  }
}

LRESULT CBitmapSlider::OnDestroyMessage(WPARAM wParam, LPARAM lParam) {
  DefWindowProc(WM_DESTROY, wParam, lParam);
  DeleteBitmaps();
  return 0;
}
