// A device context: drawing with the GDI's rules on a 32-bit picture. A
// memory DC draws into the bitmap selected into it; the window DCs
// (window_dc.h) draw into a window's retained surface; CImageDC
// (image_dc.h) into a picture its owner shares.
//
// Coordinates: every drawing call takes logical units, which the DC maps
// to the picture's pixels (device units) by its window and viewport
// origins: device = logical - window origin + viewport origin. A block
// transfer reads its source in the source DC's logical units.
//
// A DC belongs to the thread that uses it; the pictures it draws into are
// guarded by their owners (a window DC holds the surface lock).
#pragma once

#include <memory>

#include "platform/base/cstring.h"
#include "platform/base/wintypes.h"
#include "platform/ui/gdi/gdi_constants.h"
#include "platform/ui/gdi/gdi_objects.h"

class QImage;

class CDC {
 public:
  CDC();
  virtual ~CDC();
  CDC(const CDC&) = delete;
  CDC& operator=(const CDC&) = delete;

  // A memory DC: it starts with a 1 x 1 bitmap selected; select a
  // compatible bitmap to draw into it.
  BOOL CreateCompatibleDC(CDC* dc);
  BOOL DeleteDC();
  HDC GetSafeHdc() const { return reinterpret_cast<HDC>(const_cast<CDC*>(this)); }
  operator HDC() const { return GetSafeHdc(); }
  static CDC* FromHandle(HDC dc) { return reinterpret_cast<CDC*>(dc); }

  // Each returns the object selected before (a stock object at first).
  CPen* SelectObject(CPen* pen);
  CBrush* SelectObject(CBrush* brush);
  CFont* SelectObject(CFont* font);
  CBitmap* SelectObject(CBitmap* bitmap);
  CGdiObject* SelectObject(CGdiObject* object);
  // Selects a bitmap by handle; returns the handle selected before.
  HBITMAP SelectObject(HBITMAP bitmap);
  // NULL_BRUSH, WHITE_BRUSH, BLACK_BRUSH, NULL_PEN, BLACK_PEN, WHITE_PEN,
  // DEFAULT_GUI_FONT; returns the object of that kind selected before.
  CGdiObject* SelectStockObject(int index);

  COLORREF SetTextColor(COLORREF color);
  COLORREF GetTextColor() const;
  COLORREF SetBkColor(COLORREF color);
  COLORREF GetBkColor() const;
  int SetBkMode(int mode);
  int GetBkMode() const;
  int SetROP2(int mode);
  int GetROP2() const;
  int SetStretchBltMode(int mode);
  int GetStretchBltMode() const;
  UINT SetTextAlign(UINT flags);
  UINT GetTextAlign() const;

  // Mapping. Every mode is kept and answered, but drawn as MM_TEXT (one
  // logical unit is one pixel, y grows downwards): only the origins move
  // the picture. The extents are (1, 1) and keep a new value only in
  // MM_ISOTROPIC and MM_ANISOTROPIC, where nothing scales by them yet.
  int SetMapMode(int mode);
  int GetMapMode() const;
  CPoint SetWindowOrg(int x, int y);
  CPoint SetWindowOrg(POINT point) { return SetWindowOrg(point.x, point.y); }
  CPoint GetWindowOrg() const;
  CPoint SetViewportOrg(int x, int y);
  CPoint SetViewportOrg(POINT point) { return SetViewportOrg(point.x, point.y); }
  CPoint GetViewportOrg() const;
  CSize SetWindowExt(int cx, int cy);
  CSize SetWindowExt(SIZE size) { return SetWindowExt(size.cx, size.cy); }
  CSize GetWindowExt() const;
  CSize SetViewportExt(int cx, int cy);
  CSize SetViewportExt(SIZE size) { return SetViewportExt(size.cx, size.cy); }
  CSize GetViewportExt() const;
  void LPtoDP(POINT* points, int count = 1) const;
  void LPtoDP(LPRECT rect) const;
  void DPtoLP(POINT* points, int count = 1) const;
  void DPtoLP(LPRECT rect) const;
  // The whole picture in logical units (a DC has no clip region):
  // SIMPLEREGION, or NULLREGION with an empty rectangle when there is no
  // picture.
  int GetClipBox(LPRECT rect) const;

  void FillSolidRect(LPCRECT rect, COLORREF color);
  void FillSolidRect(int x, int y, int cx, int cy, COLORREF color);
  void FillRect(LPCRECT rect, CBrush* brush);
  // Outline with the pen, interior with the brush, both in the ROP2 mode;
  // the right and bottom edges are excluded.
  BOOL Rectangle(int left, int top, int right, int bottom);
  BOOL Rectangle(LPCRECT rect);
  CPoint MoveTo(int x, int y);
  CPoint MoveTo(POINT point) { return MoveTo(point.x, point.y); }
  // Draws from the current position up to, not including, (x, y).
  BOOL LineTo(int x, int y);
  BOOL LineTo(POINT point) { return LineTo(point.x, point.y); }
  // XOR of a dotted outline: drawing it twice restores the picture.
  void DrawFocusRect(LPCRECT rect);

  BOOL TextOut(int x, int y, const CString& text);
  BOOL TextOut(int x, int y, LPCWSTR text, int count);
  // Left/centre/right, top/vcentre/bottom (single line), word breaks,
  // DT_CALCRECT. Returns the height of the text.
  int DrawText(const CString& text, LPRECT rect, UINT format);
  int DrawText(LPCWSTR text, int count, LPRECT rect, UINT format);
  CSize GetTextExtent(const CString& text) const;

  BOOL BitBlt(int x, int y, int width, int height, CDC* src, int srcX, int srcY, DWORD rop);
  BOOL StretchBlt(int x, int y, int width, int height, CDC* src, int srcX, int srcY, int srcWidth,
                  int srcHeight, DWORD rop);
  // Copies the source except the pixels of `transparent` colour.
  BOOL TransparentBlt(int x, int y, int width, int height, CDC* src, int srcX, int srcY, int srcWidth,
                      int srcHeight, UINT transparent);
  // Constant-alpha blend of the source over the picture.
  BOOL AlphaBlend(int x, int y, int width, int height, CDC* src, int srcX, int srcY, int srcWidth, int srcHeight,
                  BLENDFUNCTION blend);
  // The icon at its own size, blended by its alpha.
  BOOL DrawIcon(int x, int y, HICON icon);
  BOOL DrawIcon(POINT point, HICON icon) { return DrawIcon(point.x, point.y, icon); }

  COLORREF GetPixel(int x, int y) const;
  COLORREF GetPixel(POINT point) const { return GetPixel(point.x, point.y); }
  COLORREF SetPixel(int x, int y, COLORREF color);

  // The picture drawn into (null when none), in device units: for the
  // layer's own code.
  QImage* Target() const;

 protected:
  // Draws into `picture` from now on; the DC keeps it alive.
  void SetTarget(std::shared_ptr<QImage> picture);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
