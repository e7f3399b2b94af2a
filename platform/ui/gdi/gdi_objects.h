// Drawing objects: pens, brushes, fonts and bitmaps, each owning its
// handle. A DC copies what it needs from an object when the object is
// selected, so deleting a selected object never leaves a DC drawing with
// freed state (a selected bitmap's pixels stay alive with the DC).
#pragma once

#include <memory>
#include <string>

#include "platform/base/wintypes.h"
#include "platform/ui/gdi/gdi_constants.h"

class QImage;

// A pen and a brush are plain value records.
struct HPEN__ {
  int style = PS_SOLID;
  int width = 1;
  COLORREF color = 0;
};
struct HBRUSH__ {
  int style = BS_SOLID;
  COLORREF color = 0;
};
// A bitmap shares its pixels (32 bits per pixel) with every DC it is
// selected into. A monochrome bitmap holds only black (0) and white (1);
// transfers to and from it convert colours by the DCs' text and background
// colours.
struct HBITMAP__ {
  std::shared_ptr<QImage> pixels;
  bool monochrome = false;
};
// HFONT__ is defined in font_handle.h (it holds the matched font).

enum class GdiKind { Pen, Brush, Font, Bitmap };

class CGdiObject {
 public:
  virtual ~CGdiObject() = default;
  virtual GdiKind Kind() const = 0;
  virtual BOOL DeleteObject() = 0;

 protected:
  CGdiObject() = default;
  CGdiObject(const CGdiObject&) = delete;
  CGdiObject& operator=(const CGdiObject&) = delete;
};

class CPen : public CGdiObject {
 public:
  CPen() = default;
  CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }
  ~CPen() override { DeleteObject(); }
  GdiKind Kind() const override { return GdiKind::Pen; }
  BOOL CreatePen(int style, int width, COLORREF color);
  BOOL DeleteObject() override;
  HPEN GetSafeHandle() const { return handle_; }
  operator HPEN() const { return handle_; }

 private:
  HPEN handle_ = nullptr;
};

class CBrush : public CGdiObject {
 public:
  CBrush() = default;
  explicit CBrush(COLORREF color) { CreateSolidBrush(color); }
  ~CBrush() override { DeleteObject(); }
  GdiKind Kind() const override { return GdiKind::Brush; }
  BOOL CreateSolidBrush(COLORREF color);
  // A brush that paints nothing (the null brush).
  BOOL CreateNullBrush();
  BOOL DeleteObject() override;
  HBRUSH GetSafeHandle() const { return handle_; }
  operator HBRUSH() const { return handle_; }

 private:
  HBRUSH handle_ = nullptr;
};

class CDC;

class CFont : public CGdiObject {
 public:
  CFont() = default;
  ~CFont() override { DeleteObject(); }
  GdiKind Kind() const override { return GdiKind::Font; }
  // Height < 0: character height in pixels; > 0: cell height (ascent plus
  // descent) in pixels; 0: a default size. Width, escapement, orientation,
  // precision and quality are accepted without effect. The face goes
  // through the substitution table.
  BOOL CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic, BYTE underline,
                  BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision, BYTE quality,
                  BYTE pitchAndFamily, LPCWSTR faceName);
  // Size in tenths of a point at 96 pixels per inch.
  BOOL CreatePointFont(int pointSize, LPCWSTR faceName, CDC* dc = nullptr);
  BOOL DeleteObject() override;
  HFONT GetSafeHandle() const { return handle_; }
  operator HFONT() const { return handle_; }

 private:
  HFONT handle_ = nullptr;
};

class CBitmap : public CGdiObject {
 public:
  CBitmap() = default;
  ~CBitmap() override { DeleteObject(); }
  GdiKind Kind() const override { return GdiKind::Bitmap; }
  // A black picture of the given size in the DC's format (32 bits).
  BOOL CreateCompatibleBitmap(CDC* dc, int width, int height);
  // One plane of 1 bit: a monochrome bitmap, black, or from `bits` (rows
  // of 1-bit pixels, most significant bit first, padded to 16 bits). Other
  // depths give a black colour bitmap; `bits` is then not read.
  BOOL CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
  // The program's bitmap resource `id` (bitmap_resources.h).
  BOOL LoadBitmap(UINT id);
  // Takes ownership of a bitmap handle; Detach gives it back.
  BOOL Attach(HBITMAP bitmap);
  HBITMAP Detach();
  int GetBitmap(BITMAP* info) const;
  BOOL DeleteObject() override;
  HBITMAP GetSafeHandle() const { return handle_; }
  operator HBITMAP() const { return handle_; }

 private:
  HBITMAP handle_ = nullptr;
};

// A bitmap handle over a copy of `image` (converted to 32 bits); the
// caller releases it with DeleteObject. Icons and pictures of the programs'
// own artwork become bitmaps this way.
HBITMAP CreateBitmapFromImage(const QImage& image);
BOOL DeleteObject(HBITMAP bitmap);
// Fills a BITMAP record; returns the bytes written, 0 for a null handle.
int GetObject(HBITMAP bitmap, int size, void* out);
