// The program's own resources: dialog templates and artwork, as C++ tables
// in each program's resources folder.
#pragma once

#include <cstddef>

#include <QImage>

#include "platform/base/resources.h"
#include "platform/base/wintypes.h"

namespace orvo::ui {

struct MenuTemplate;  // menu.h

// A dialog template; sizes in dialog units.
struct DialogTemplate {
  UINT id;
  DWORD style;
  DWORD exStyle;
  const wchar_t* className;  // null: the standard dialog class "#32770"
  const wchar_t* caption;
  const wchar_t* fontFace;
  int pointSize;
  int x, y, cx, cy;
};

// Artwork drawn by the program's own code at first use.
struct ImageResource {
  UINT id;
  QImage (*draw)();
};

// A dialog's base units, in pixels: the average width of the letters of
// its template's font (rounded as the desktop rounds it) and that font's
// height; without a font, those of the dialogs' usual 9-point face.
CSize DialogBaseUnits(HFONT font);
// Dialog units to pixels with those base units (x: a quarter of the
// width, y: an eighth of the height), rounded.
int DialogUnitsToPixelsX(int units, const CSize& base);
int DialogUnitsToPixelsY(int units, const CSize& base);

const DialogTemplate* FindDialogTemplate(UINT id);
const ImageResource* FindIconResource(UINT id);
const ImageResource* FindBitmapResource(UINT id);

}  // namespace orvo::ui

struct orvo::platform::ProgramResources {
  const orvo::ui::DialogTemplate* dialogs;
  std::size_t dialogCount;
  const orvo::ui::ImageResource* icons;
  std::size_t iconCount;
  const orvo::ui::ImageResource* bitmaps;
  std::size_t bitmapCount;
  const orvo::ui::MenuTemplate* menus = nullptr;  // popup menus (menu.h)
  std::size_t menuCount = 0;
};
