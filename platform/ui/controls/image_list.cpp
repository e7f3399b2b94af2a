/*
 * Cuts a bitmap into equal images and keeps them in a handle that Create allocates and
 * DeleteImageList frees, which the destructor also runs. Add works only after Create, and Create
 * only once per list until the list is deleted.
 */
#include "platform/ui/controls/image_list.h"

#include "platform/ui/gdi/gdi_objects.h"

CImageList::~CImageList() { DeleteImageList(); }

BOOL CImageList::Create(UINT bitmapId, int width, int, COLORREF mask) {
  // A width of zero or less would stop the cutting loop in Add from advancing.
  if (list_ || width <= 0) return FALSE;
  CBitmap bitmap;
  if (!bitmap.LoadBitmap(bitmapId)) return FALSE;
  BITMAP info;
  bitmap.GetBitmap(&info);
  list_ = new HIMAGELIST__{width, info.bmHeight, {}};
  return Add(&bitmap, mask) >= 0;
}

int CImageList::Add(CBitmap* bitmap, COLORREF mask) {
  if (!list_ || !bitmap || !bitmap->GetSafeHandle() || !bitmap->GetSafeHandle()->pixels) return -1;
  const QImage picture = bitmap->GetSafeHandle()->pixels->convertToFormat(QImage::Format_ARGB32);
  const QRgb key = qRgb(GetRValue(mask), GetGValue(mask), GetBValue(mask));
  const int first = GetImageCount();
  // Only whole images are cut: a bitmap 50 wide at width 16 gives images at x = 0, 16 and 32, and
  // its last 2 columns are dropped.
  for (int x = 0; x + list_->width <= picture.width(); x += list_->width) {
    QImage image = picture.copy(x, 0, list_->width, list_->height);
    if (mask != CLR_NONE) {
      for (int row = 0; row < image.height(); ++row) {
        auto* pixels = reinterpret_cast<QRgb*>(image.scanLine(row));
        for (int col = 0; col < image.width(); ++col) {
          // Alpha is left out of the comparison; a matching pixel becomes fully transparent.
          if ((pixels[col] & 0x00FFFFFFu) == (key & 0x00FFFFFFu)) pixels[col] = 0;
        }
      }
    }
    list_->images.push_back(std::move(image));
  }
  // -1 when the bitmap was narrower than one image.
  return GetImageCount() > first ? first : -1;
}

BOOL CImageList::DeleteImageList() {
  if (!list_) return FALSE;
  delete list_;
  list_ = nullptr;
  return TRUE;
}
