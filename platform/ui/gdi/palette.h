// Logical palettes. Every display here is true colour: a palette keeps its
// entries for whoever reads them back, and selecting or realising it
// changes nothing on the DC.
#pragma once

#include <vector>

#include "platform/base/wintypes.h"

struct PALETTEENTRY {
  BYTE peRed;
  BYTE peGreen;
  BYTE peBlue;
  BYTE peFlags;
};
struct LOGPALETTE {
  WORD palVersion;
  WORD palNumEntries;
  PALETTEENTRY palPalEntry[1];
};
struct HPALETTE__ {
  std::vector<PALETTEENTRY> entries;
};
using HPALETTE = HPALETTE__*;

constexpr int DEFAULT_PALETTE = 15;

HPALETTE CreatePalette(const LOGPALETTE* palette);
BOOL DeleteObject(HPALETTE palette);
// The stock default palette (index DEFAULT_PALETTE); never deleted.
HPALETTE GetStockPalette(int index);
// Returns the palette selected before: always the stock one here.
HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL forceBackground);
// No entries change on a true-colour display: 0.
UINT RealizePalette(HDC dc);
// A true-colour display has no system palette: 0 entries.
UINT GetSystemPaletteEntries(HDC dc, UINT start, UINT count, PALETTEENTRY* entries);
UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* entries);
