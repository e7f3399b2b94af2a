/*
 * Keeps one memory DC across paints and swaps its bitmap only when the requested size changes.
 */
#include "player/video/picture_canvas.h"

PictureCanvas::~PictureCanvas() {
  if (original_) dc_.SelectObject(original_);
}

CDC& PictureCanvas::Prepare(CDC* compatible, int width, int height) {
  if (bitmap_.GetSafeHandle() && width == width_ && height == height_) return dc_;
  if (!created_) created_ = dc_.CreateCompatibleDC(compatible) != FALSE;
  // A bitmap cannot be deleted while it is selected into a DC, so the DC's own bitmap goes back
  // first.
  if (original_) dc_.SelectObject(original_);
  original_ = nullptr;
  bitmap_.DeleteObject();
  width_ = height_ = 0;
  if (bitmap_.CreateCompatibleBitmap(compatible, width, height)) {
    original_ = dc_.SelectObject(&bitmap_);
    width_ = width;
    height_ = height;
  }
  return dc_;
}
