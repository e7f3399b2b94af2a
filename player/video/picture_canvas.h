// A memory DC with a bitmap of a picture's size selected, kept from one
// paint to the next: a view that draws each decoded picture and its
// overlay at the picture's size, then stretches the result over its
// window, makes neither again for every picture. A new size makes a new,
// black bitmap.
//
// Threads: the window's thread only.
#pragma once

#include "platform/ui/gdi/dc.h"
#include "platform/ui/gdi/gdi_objects.h"

class PictureCanvas {
 public:
  PictureCanvas() = default;
  ~PictureCanvas();
  PictureCanvas(const PictureCanvas&) = delete;
  PictureCanvas& operator=(const PictureCanvas&) = delete;

  // The DC drawing into a bitmap of width x height (each at least 1): the
  // bitmap of the last call, with what was drawn into it, when the size is
  // the same; else a new black one.
  CDC& Prepare(CDC* compatible, int width, int height);
  // The bitmap last prepared (null before any).
  HBITMAP Bitmap() const { return bitmap_.GetSafeHandle(); }

 private:
  CBitmap bitmap_;
  CDC dc_;  // after the bitmap: goes first
  bool created_ = false;
  CBitmap* original_ = nullptr;  // the DC's own bitmap, selected back before the bitmap goes
  int width_ = 0, height_ = 0;
};
