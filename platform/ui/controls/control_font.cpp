/*
 * Turns a Qt-backed font handle into a new CFont with the same family, size, bold, italic and
 * underline.
 */
#include "platform/ui/controls/control_font.h"

#include "platform/ui/gdi/font_handle.h"

namespace orvo::ui {

void CopyFontFromHandle(HFONT font, CFont& into) {
  into.DeleteObject();
  if (!font) return;
  const QFont& f = font->font;
  // Points become pixels at 96 per inch, so 9pt gives -(9*96/72) = -12.
  const int height = f.pixelSize() > 0 ? -f.pixelSize() : -(f.pointSize() * 96 / 72);
  into.CreateFont(height, 0, 0, 0, f.bold() ? 700 : 400, f.italic() ? 1 : 0, f.underline() ? 1 : 0, 0, 1, 0, 0, 0, 0,
                  f.family().toStdWString().c_str());
}

}  // namespace orvo::ui
