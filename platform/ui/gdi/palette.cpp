/*
 * Keeps palette entries in heap records plus a static stock palette of black and white; selecting
 * and realising change nothing on a DC.
 */
#include "platform/ui/gdi/palette.h"

#include <algorithm>
#include <new>

namespace {

HPALETTE__ g_default{{{0, 0, 0, 0}, {255, 255, 255, 0}}};

}  // namespace

HPALETTE CreatePalette(const LOGPALETTE* palette) {
  if (!palette) return nullptr;
  auto* made = new (std::nothrow) HPALETTE__;
  if (!made) return nullptr;
  // Reads palNumEntries entries past the one-element array, so the caller must allocate the record
  // that large.
  made->entries.assign(palette->palPalEntry, palette->palPalEntry + palette->palNumEntries);
  return made;
}

BOOL DeleteObject(HPALETTE palette) {
  // The stock palette is static and is refused.
  if (!palette || palette == &g_default) return FALSE;
  delete palette;
  return TRUE;
}

HPALETTE GetStockPalette(int index) { return index == DEFAULT_PALETTE ? &g_default : nullptr; }

// Nothing is drawn through a palette, so no DC keeps one: the previous
// palette is always the stock one.
HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL) { return dc && palette ? &g_default : nullptr; }

UINT RealizePalette(HDC) { return 0; }

UINT GetSystemPaletteEntries(HDC, UINT, UINT, PALETTEENTRY*) { return 0; }

UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* entries) {
  if (!palette || start >= palette->entries.size()) return 0;
  const UINT n = std::min<UINT>(count, static_cast<UINT>(palette->entries.size()) - start);
  if (entries) std::copy_n(palette->entries.begin() + start, n, entries);
  // A null buffer asks for the total count; otherwise the copied count is returned, for example 2
  // from 10 entries with start 8 and count 5.
  return entries ? n : static_cast<UINT>(palette->entries.size());
}
