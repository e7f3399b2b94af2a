/*
 * Collects the pictures handed over between OpenClipboard and CloseClipboard in one shared state,
 * and publishes one of them to the Qt clipboard at close. SetClipboardData decodes a packed DIB or
 * copies a bitmap's pixels, and frees the handed-over handle either way. CloseClipboard prefers
 * the DIB's image and clears the desktop clipboard when EmptyClipboard was called but nothing was
 * set. It then resets the state so the clipboard can be opened again.
 */
#include "platform/ui/gdi/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>

#include "platform/sys/global_memory.h"
#include "platform/ui/gdi/dib.h"
#include "platform/ui/gdi/dib_format.h"

namespace {

// The two images are kept apart so that a DIB wins at close whichever of the two was set first.
struct OpenState {
  bool open = false;
  bool emptied = false;
  QImage fromDib;
  QImage fromBitmap;
};
OpenState g_state;  // UI thread only

}  // namespace

BOOL OpenClipboard(HWND) {
  if (g_state.open) return FALSE;
  g_state = OpenState{};
  g_state.open = true;
  return TRUE;
}

BOOL EmptyClipboard() {
  if (!g_state.open) return FALSE;
  g_state.emptied = true;
  g_state.fromDib = QImage();
  g_state.fromBitmap = QImage();
  return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE data) {
  if (!g_state.open || !data) return nullptr;
  switch (format) {
    case CF_DIB: {
      auto block = static_cast<HGLOBAL>(data);
      const void* dib = GlobalLock(block);
      const std::size_t size = GlobalSize(block);
      orvo::gdi::DibLayout layout;
      // A DIB whose header or pixels overrun the block is dropped. The block is still freed, and
      // the handle is still returned as success.
      if (dib && orvo::gdi::ReadDibLayout(dib, size, &layout) && layout.headerBytes + layout.imageBytes <= size)
        g_state.fromDib = orvo::gdi::DecodeDibRows(layout, static_cast<const std::uint8_t*>(dib) + layout.headerBytes);
      GlobalUnlock(block);
      GlobalFree(block);
      return data;
    }
    case CF_BITMAP: {
      auto bitmap = static_cast<HBITMAP>(data);
      if (bitmap->pixels) g_state.fromBitmap = bitmap->pixels->copy();
      DeleteObject(bitmap);
      return data;
    }
    case CF_PALETTE:
      return data;
    default:
      return nullptr;
  }
}

BOOL CloseClipboard() {
  if (!g_state.open) return FALSE;
  QClipboard* clipboard = QGuiApplication::clipboard();
  const QImage& picture = !g_state.fromDib.isNull() ? g_state.fromDib : g_state.fromBitmap;
  if (clipboard) {
    if (!picture.isNull())
      clipboard->setImage(picture);
    else if (g_state.emptied)
      clipboard->clear();
  }
  g_state = OpenState{};
  return TRUE;
}
