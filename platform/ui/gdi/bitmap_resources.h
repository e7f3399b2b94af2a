// Bitmaps of the program's own resources. Each load draws a fresh copy
// that its caller owns (DeleteObject), so a control may change its copy in
// place (a masked slider does).
#pragma once

#include "platform/base/wintypes.h"
#include "platform/ui/gdi/gdi_objects.h"

constexpr UINT RT_BITMAP = 2;
constexpr UINT IMAGE_BITMAP = 0;
constexpr UINT LR_DEFAULTCOLOR = 0x0000;
constexpr UINT LR_LOADMAP3DCOLORS = 0x1000;

// Null when the program has no bitmap of that id.
HBITMAP LoadBitmapW(HINSTANCE module, UINT id);
// IMAGE_BITMAP at its natural size (cx and cy 0); the artwork uses none of
// the four 3-D greys, so LR_LOADMAP3DCOLORS changes nothing. Null for other
// types or sizes.
HBITMAP LoadImageW(HINSTANCE module, UINT id, UINT type, int cx, int cy, UINT flags);
// The module that holds resource `id` of `type`: the program's own module
// for its bitmaps, else null.
HINSTANCE AfxFindResourceHandle(UINT id, UINT type);
