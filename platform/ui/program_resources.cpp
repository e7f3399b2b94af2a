/*
 * Finds the running program's dialog templates, icons and bitmaps by id through the module of the
 * instance handle, and converts dialog units to pixels. Lookups return null when there is no
 * module, no tables or no matching id.
 */
#include "platform/ui/program_resources.h"

#include <QFontMetrics>
#include <QString>

#include "platform/ui/gdi/font_handle.h"

namespace orvo::ui {

namespace {

// Base units of the dialogs' 9-point face: average character width and
// height in pixels at 96 dots per inch.
constexpr int kBaseUnitX = 7;
constexpr int kBaseUnitY = 15;

// Computes in 64 bits so value times numerator cannot overflow, rounding half away from zero: 10
// units at base 7 gives 70/4 = 17.5, rounded to 18; -10 gives -18.
int RoundedQuotient(int value, int numerator, int denominator) {
  const long long product = static_cast<long long>(value) * numerator;
  const long long half = denominator / 2;
  return static_cast<int>(product >= 0 ? (product + half) / denominator : (product - half) / denominator);
}

const orvo::platform::ProgramResources* Program() {
  const auto* module = orvo::platform::FromHandle(AfxGetInstanceHandle());
  return module ? module->program : nullptr;
}

// Linear scan where the first entry with the id wins; a null table yields null.
template <class T>
const T* FindById(const T* table, std::size_t count, UINT id) {
  for (std::size_t i = 0; table && i < count; ++i) {
    if (table[i].id == id) return &table[i];
  }
  return nullptr;
}

}  // namespace

CSize DialogBaseUnits(HFONT font) {
  if (!font) return CSize(kBaseUnitX, kBaseUnitY);
  const QFontMetrics metrics(font->font);
  const int letters = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  // (letters/26 + 1)/2 rounds the 52-letter average to the nearest pixel: letters 364 gives 14,
  // then 15, then 7.
  return CSize((letters / 26 + 1) / 2, metrics.height());
}

int DialogUnitsToPixelsX(int units, const CSize& base) { return RoundedQuotient(units, base.cx, 4); }
int DialogUnitsToPixelsY(int units, const CSize& base) { return RoundedQuotient(units, base.cy, 8); }

const DialogTemplate* FindDialogTemplate(UINT id) {
  const auto* p = Program();
  return p ? FindById(p->dialogs, p->dialogCount, id) : nullptr;
}

const ImageResource* FindIconResource(UINT id) {
  const auto* p = Program();
  return p ? FindById(p->icons, p->iconCount, id) : nullptr;
}

const ImageResource* FindBitmapResource(UINT id) {
  const auto* p = Program();
  return p ? FindById(p->bitmaps, p->bitmapCount, id) : nullptr;
}

}  // namespace orvo::ui
