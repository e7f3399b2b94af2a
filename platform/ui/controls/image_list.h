// CImageList: a row of equal-sized images, cut from a bitmap whose mask
// colour becomes transparent. Header controls show them beside their
// items' texts.
#pragma once

#include <vector>

#include <QImage>

#include "platform/base/wintypes.h"

struct HIMAGELIST__ {
  int width = 0;
  int height = 0;
  std::vector<QImage> images;
};
using HIMAGELIST = HIMAGELIST__*;

constexpr COLORREF CLR_NONE = 0xFFFFFFFF;

class CBitmap;

class CImageList {
 public:
  CImageList() = default;
  ~CImageList();
  CImageList(const CImageList&) = delete;
  CImageList& operator=(const CImageList&) = delete;

  // The program's bitmap `bitmapId` cut into images `width` wide (its
  // height tall); pixels of colour `mask` become transparent (CLR_NONE:
  // none). `grow` is accepted without effect.
  BOOL Create(UINT bitmapId, int width, int grow, COLORREF mask);
  // Adds the images of `bitmap`, cut at this list's width; the index of
  // the first one, or -1.
  int Add(CBitmap* bitmap, COLORREF mask);
  BOOL DeleteImageList();
  int GetImageCount() const { return list_ ? static_cast<int>(list_->images.size()) : 0; }
  HIMAGELIST GetSafeHandle() const { return list_; }
  operator HIMAGELIST() const { return list_; }

 private:
  HIMAGELIST list_ = nullptr;
};
