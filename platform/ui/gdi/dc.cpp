// CDC: creation, targets, object selection and drawing modes.
#include "platform/ui/gdi/dc.h"

#include "platform/ui/gdi/dc_impl.h"
#include "platform/ui/gdi/font_handle.h"
#include "platform/ui/gdi/raster.h"
#include "platform/ui/gdi/stock_objects.h"

// Selecting the stock pen, brush and font here means the first SelectObject of each kind returns
// that stock object rather than null.
CDC::CDC() : impl_(std::make_unique<Impl>()) {
  SelectObject(static_cast<CPen*>(orvo::gdi::StockObject(BLACK_PEN)));
  SelectObject(static_cast<CBrush*>(orvo::gdi::StockObject(WHITE_BRUSH)));
  SelectObject(static_cast<CFont*>(orvo::gdi::StockObject(DEFAULT_GUI_FONT)));
}

CDC::~CDC() = default;

BOOL CDC::CreateCompatibleDC(CDC* /*dc*/) {
  // Fails on a DC that is already a memory DC or already draws into a target, such as a window DC.
  if (impl_->memory || impl_->target) return FALSE;
  impl_->memory = true;
  // The 1 x 1 opaque black default bitmap lives inside Impl, so the handle that the first bitmap
  // selection returns stays valid as long as the DC does.
  auto pixels = std::make_shared<QImage>(1, 1, QImage::Format_RGB32);
  pixels->fill(0xFF000000u);
  impl_->defaultBitmap.pixels = std::move(pixels);
  impl_->bitmap = &impl_->defaultBitmap;
  impl_->target = impl_->defaultBitmap.pixels;
  return TRUE;
}

BOOL CDC::DeleteDC() {
  if (!impl_->memory) return FALSE;
  impl_->memory = false;
  impl_->bitmap = nullptr;
  impl_->bitmapObject = nullptr;
  impl_->target.reset();
  return TRUE;
}

void CDC::SetTarget(std::shared_ptr<QImage> picture) {
  // Any other depth is converted in place, so the drawing code can write 32-bit pixels straight
  // into scan lines. This also changes the format of the picture shared with its owner.
  if (picture && !picture->isNull() && picture->depth() != 32)
    *picture = picture->convertToFormat(QImage::Format_RGB32);
  impl_->target = std::move(picture);
}

QImage* CDC::Target() const {
  QImage* image = impl_->target.get();
  // A null picture counts as none, so drawing calls fail or skip instead of touching it.
  return image && !image->isNull() ? image : nullptr;
}

CPen* CDC::SelectObject(CPen* pen) {
  if (!pen || !pen->GetSafeHandle()) return nullptr;
  CPen* previous = impl_->penObject;
  // The pen's contents are copied, so changing or deleting the CPen later has no effect on this DC
  // until a pen is selected again.
  impl_->pen = *pen->GetSafeHandle();
  impl_->penObject = pen;
  return previous;
}

CBrush* CDC::SelectObject(CBrush* brush) {
  if (!brush || !brush->GetSafeHandle()) return nullptr;
  CBrush* previous = impl_->brushObject;
  impl_->brush = *brush->GetSafeHandle();
  impl_->brushObject = brush;
  return previous;
}

CFont* CDC::SelectObject(CFont* font) {
  if (!font || !font->GetSafeHandle()) return nullptr;
  CFont* previous = impl_->fontObject;
  impl_->font = font->GetSafeHandle()->font;
  impl_->fontObject = font;
  return previous;
}

CBitmap* CDC::SelectObject(CBitmap* bitmap) {
  if (!bitmap) return nullptr;
  CBitmap* previousObject = impl_->bitmapObject;
  // The selection goes through the handle overload, which fails unless this is a memory DC and the
  // bitmap has pixels.
  const HBITMAP previous = SelectObject(bitmap->GetSafeHandle());
  if (!previous) return nullptr;
  // The wrapper handed out earlier stands for a selection by handle.
  if (bitmap != &impl_->handleWrapper) impl_->bitmapObject = bitmap;
  // A previous selection made by object returns that object. A previous selection by handle,
  // including the default bitmap, is wrapped in the one reused handleWrapper, so that pointer is
  // only good until the next such selection.
  if (previousObject) return previousObject;
  impl_->handleWrapper.Detach();
  impl_->handleWrapper.Attach(previous);
  return &impl_->handleWrapper;
}

HBITMAP CDC::SelectObject(HBITMAP bitmap) {
  if (!impl_->memory || !bitmap || !bitmap->pixels) return nullptr;
  const HBITMAP previous = impl_->bitmap;
  impl_->bitmap = bitmap;
  // Forgetting the object means a later CBitmap selection wraps this handle instead of returning a
  // stale CBitmap.
  impl_->bitmapObject = nullptr;
  SetTarget(bitmap->pixels);
  return previous;
}

CGdiObject* CDC::SelectObject(CGdiObject* object) {
  if (!object) return nullptr;
  switch (object->Kind()) {
    case GdiKind::Pen: return SelectObject(static_cast<CPen*>(object));
    case GdiKind::Brush: return SelectObject(static_cast<CBrush*>(object));
    case GdiKind::Font: return SelectObject(static_cast<CFont*>(object));
    case GdiKind::Bitmap: return SelectObject(static_cast<CBitmap*>(object));
  }
  // Reached only for a kind other than the four handled above.
  return nullptr;
}

CGdiObject* CDC::SelectStockObject(int index) { return SelectObject(orvo::gdi::StockObject(index)); }

COLORREF CDC::SetTextColor(COLORREF color) { return std::exchange(impl_->textColor, color); }
COLORREF CDC::GetTextColor() const { return impl_->textColor; }
COLORREF CDC::SetBkColor(COLORREF color) { return std::exchange(impl_->bkColor, color); }
COLORREF CDC::GetBkColor() const { return impl_->bkColor; }

int CDC::SetBkMode(int mode) {
  // An unknown mode returns 0 and leaves the setting unchanged; ROP2 and the stretch mode below
  // are range-checked the same way.
  if (mode != TRANSPARENT && mode != OPAQUE) return 0;
  return std::exchange(impl_->bkMode, mode);
}
int CDC::GetBkMode() const { return impl_->bkMode; }

int CDC::SetROP2(int mode) {
  if (mode < R2_BLACK || mode > R2_WHITE) return 0;
  return std::exchange(impl_->rop2, mode);
}
int CDC::GetROP2() const { return impl_->rop2; }

int CDC::SetStretchBltMode(int mode) {
  if (mode < BLACKONWHITE || mode > HALFTONE) return 0;
  return std::exchange(impl_->stretchMode, mode);
}
int CDC::GetStretchBltMode() const { return impl_->stretchMode; }

UINT CDC::SetTextAlign(UINT flags) { return std::exchange(impl_->textAlign, flags); }
UINT CDC::GetTextAlign() const { return impl_->textAlign; }

COLORREF CDC::GetPixel(int x, int y) const {
  const QImage* image = Target();
  const QPoint at = impl_->ToDevice(x, y);
  // Coordinates are logical and are shifted by the origins. A pixel outside the picture, or no
  // picture at all, gives CLR_INVALID.
  if (!image || !image->rect().contains(at)) return CLR_INVALID;
  return orvo::gdi::ToColorRef(image->pixel(at));
}

COLORREF CDC::SetPixel(int x, int y, COLORREF color) {
  QImage* image = Target();
  const QPoint at = impl_->ToDevice(x, y);
  if (!image || !image->rect().contains(at)) return CLR_INVALID;
  // Writes straight into the scan line with the alpha byte forced opaque, and returns the colour
  // that was asked for.
  reinterpret_cast<QRgb*>(image->scanLine(at.y()))[at.x()] = 0xFF000000u | orvo::gdi::ToRgb(color);
  return color;
}
