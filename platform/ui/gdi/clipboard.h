// The clipboard, for pictures: what a program puts between OpenClipboard
// and CloseClipboard reaches the desktop's clipboard as one image when the
// clipboard is closed. The clipboard owns the data handed to it.
#pragma once

#include "platform/base/wintypes.h"

using HANDLE = void*;

constexpr UINT CF_BITMAP = 2;
constexpr UINT CF_DIB = 8;
constexpr UINT CF_PALETTE = 9;

// FALSE while it is open already.
BOOL OpenClipboard(HWND owner);
BOOL EmptyClipboard();
// CF_DIB: a packed DIB in a global memory block (HGLOBAL); CF_BITMAP: a
// bitmap handle; CF_PALETTE: accepted and dropped. Returns the data, null
// when the clipboard is not open or the format is another.
HANDLE SetClipboardData(UINT format, HANDLE data);
// Publishes the picture (the DIB when there is one, else the bitmap).
BOOL CloseClipboard();
