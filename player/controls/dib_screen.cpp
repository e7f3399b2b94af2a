// Painting a CDib, screen and window captures, and the clipboard.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/ui/gdi/clipboard.h"
#include "platform/ui/gdi/monitors.h"
#include "platform/ui/gdi/screen_dc.h"
#include "platform/ui/window/wnd.h"
#include "player/controls/dib.h"

// Returns FALSE before locking when the DC, a rectangle or the DIB is missing, or when the block
// is shorter than its header claims. Equal sizes use SetDIBitsToDevice and differing sizes use
// StretchDIBits, both under COLORONCOLOR.
BOOL CDib::Paint(HDC dc, LPCRECT destination, LPCRECT source) const {
  CDC* target = CDC::FromHandle(dc);
  if (!target || !destination || !source || !dib_ || !HoldsWholePicture()) return FALSE;
  BYTE* locked = Lock();
  if (!locked) return FALSE;
  const int previousMode = target->SetStretchBltMode(COLORONCOLOR);
  const int destWidth = destination->right - destination->left;
  const int destHeight = destination->bottom - destination->top;
  const int srcWidth = source->right - source->left;
  const int srcHeight = source->bottom - source->top;
  // DIB rows count from the bottom: the source's lower edge is its origin.
  const int ySrc = std::abs(height_) - source->bottom;
  const auto* info = reinterpret_cast<const BITMAPINFO*>(locked);
  int done;
  if (destWidth == srcWidth && destHeight == srcHeight) {
    // The call is given every row from scan 0 to |height|; the source origin and the size select
    // the part that is drawn.
    done = SetDIBitsToDevice(dc, destination->left, destination->top, static_cast<DWORD>(destWidth),
                             static_cast<DWORD>(destHeight), source->left, ySrc, 0,
                             static_cast<UINT>(std::abs(height_)), GetBits(locked), info, DIB_RGB_COLORS);
  } else {
    done = StretchDIBits(dc, destination->left, destination->top, destWidth, destHeight, source->left, ySrc, srcWidth,
                         srcHeight, GetBits(locked), info, DIB_RGB_COLORS, SRCCOPY);
  }
  // The caller's stretch mode is put back before the block is unlocked.
  target->SetStretchBltMode(previousMode);
  Unlock();
  return done != 0;
}

BOOL CDib::Paint(HDC dc, POINT at) const {
  // The absolute height keeps both rectangles positive for a DIB whose header height is negative
  // (top-down rows).
  const int h = std::abs(height_);
  const RECT destination{at.x, at.y, at.x + width_, at.y + h};
  const RECT source{0, 0, width_, h};
  return Paint(dc, &destination, &source);
}

BOOL CDib::PaintToScreen(POINT at) const {
  // The screen DC is released whether or not painting succeeded.
  HDC screen = GetDC(nullptr);
  const BOOL painted = Paint(screen, at);
  ReleaseDC(nullptr, screen);
  return painted;
}

// Clipping uses the primary screen's metrics with its origin at 0,0. For example, (-10,-10,50,50)
// becomes (0,0,50,50). The clipped part is then scaled into a width x height bitmap, which the
// caller owns.
HBITMAP CDib::CaptureScreenRect(const RECT& rect, int width, int height) {
  RECT r = rect;
  r.left = std::max<LONG>(r.left, 0);
  r.top = std::max<LONG>(r.top, 0);
  r.right = std::min<LONG>(r.right, GetSystemMetrics(SM_CXSCREEN));
  r.bottom = std::min<LONG>(r.bottom, GetSystemMetrics(SM_CYSCREEN));
  if (r.right <= r.left || r.bottom <= r.top || width <= 0 || height <= 0) return nullptr;
  HDC screen = CreateDCW(L"DISPLAY", nullptr, nullptr, nullptr);
  if (!screen) return nullptr;
  CDC* from = CDC::FromHandle(screen);
  CDC memory;
  memory.CreateCompatibleDC(from);
  CBitmap bitmap;
  HBITMAP result = nullptr;
  if (bitmap.CreateCompatibleBitmap(from, width, height)) {
    CBitmap* previous = memory.SelectObject(&bitmap);
    memory.SetStretchBltMode(COLORONCOLOR);
    memory.StretchBlt(0, 0, width, height, from, r.left, r.top, r.right - r.left, r.bottom - r.top, SRCCOPY);
    // The old bitmap is selected back before Detach, so the returned bitmap is no longer selected
    // into the memory DC when that DC is destroyed.
    memory.SelectObject(previous);
    result = bitmap.Detach();
  }
  DeleteDC(screen);
  return result;
}

HBITMAP CDib::CaptureScreenRect(const RECT& rect) {
  // Clipping the same way gives the bitmap its unscaled size; a rectangle wholly off the screen
  // gives a width or height of 0 or less, and the other form then returns null.
  const LONG width = std::min<LONG>(rect.right, GetSystemMetrics(SM_CXSCREEN)) - std::max<LONG>(rect.left, 0);
  const LONG height = std::min<LONG>(rect.bottom, GetSystemMetrics(SM_CYSCREEN)) - std::max<LONG>(rect.top, 0);
  return CaptureScreenRect(rect, width, height);
}

HBITMAP CDib::CaptureWindow(HWND window, int mode) {
  CWnd* wnd = CWnd::FromHandle(window);
  if (!wnd || (mode != 1 && mode != 2)) return nullptr;
  RECT rect{};
  wnd->GetWindowRect(&rect);
  if (mode == 2) {
    // The programs' windows have no frame: the client area starts at the
    // window's corner.
    RECT client{};
    wnd->GetClientRect(&client);
    // The client size is added to the window's top-left corner.
    rect.right = rect.left + client.right;
    rect.bottom = rect.top + client.bottom;
  }
  return CaptureScreenRect(rect);
}

// Consumes the bitmap: it is deleted after the conversion whether or not that succeeded. The
// palette is built from the current system palette entries; if CreatePalette fails, a null palette
// is passed on.
HGLOBAL CDib::TakeCapture(HBITMAP bitmap) {
  if (!bitmap) return nullptr;
  HDC screen = GetDC(nullptr);
  PALETTEENTRY entries[256];
  const UINT count = GetSystemPaletteEntries(screen, 0, 256, entries);
  ReleaseDC(nullptr, screen);
  std::vector<BYTE> storage(sizeof(LOGPALETTE) + sizeof(PALETTEENTRY) * count);
  auto* logical = reinterpret_cast<LOGPALETTE*>(storage.data());
  logical->palVersion = 0x300;
  logical->palNumEntries = static_cast<WORD>(count);
  std::copy_n(entries, count, logical->palPalEntry);
  HPALETTE palette = CreatePalette(logical);
  HGLOBAL dib = CreateFromBitmap(bitmap, palette, 0, BI_RGB);
  if (palette) DeleteObject(palette);
  DeleteObject(bitmap);
  return dib;
}

HGLOBAL CDib::CaptureScreen(const RECT& rect) { return TakeCapture(CaptureScreenRect(rect)); }

HGLOBAL CDib::CaptureWindowToDib(HWND window, int mode) { return TakeCapture(CaptureWindow(window, mode)); }

int CDib::CopyToClipboard(HWND owner) const {
  // Returns 1 even when the clipboard cannot be opened.
  if (!OpenClipboard(owner)) return 1;
  // Existing clipboard contents are cleared even when nothing is put in their place.
  EmptyClipboard();
  // A block shorter than its header claims is put nowhere: readers of the
  // clipboard would read past it.
  if (dib_ && HoldsWholePicture()) {
    // A copy goes to the clipboard, which takes over the block, so dib_ stays this object's.
    CDib copy;
    copy.AttachCopy(dib_);
    if (HGLOBAL block = copy.Detach()) SetClipboardData(CF_DIB, block);
    if (HBITMAP bitmap = CreateDeviceBitmap()) SetClipboardData(CF_BITMAP, bitmap);
    SetClipboardData(CF_PALETTE, GetStockPalette(DEFAULT_PALETTE));
  }
  CloseClipboard();
  return 1;
}
