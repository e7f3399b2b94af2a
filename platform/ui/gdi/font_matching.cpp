// Windows font heights to Qt pixel sizes. A negative height is the em
// height; a positive one is the cell height (ascent plus descent), which
// depends on the face, so the face's cell-to-em ratio is measured once.
#include <QFontMetricsF>
#include <QString>
#include <cmath>
#include <map>

#include "platform/base/mutex.h"
#include "platform/ui/gdi/font_handle.h"
#include "platform/ui/gdi/font_substitution.h"
#include "platform/ui/gdi/gdi_constants.h"

namespace orvo::gdi {
namespace {

constexpr int kDefaultCellHeight = 16;

// The measured ratios by family. Never destroyed, as every font made with a
// cell height reads them: a worker may still be making one while the
// process ends.
struct CellToEmRatios {
  orvo::platform::Mutex mutex;
  std::map<QString, double> byFamily GUARDED_BY(mutex);
};

double CellToEmRatio(const QFont& font) {
  static CellToEmRatios* const known = new CellToEmRatios;
  orvo::platform::MutexLock lock(known->mutex);
  auto& ratios = known->byFamily;
  auto it = ratios.find(font.family());
  if (it != ratios.end()) return it->second;
  QFont probe(font);
  probe.setPixelSize(100);
  const QFontMetricsF metrics(probe);
  double ratio = (metrics.ascent() + metrics.descent()) / 100.0;
  if (ratio <= 0.0) ratio = 1.0;
  ratios.emplace(font.family(), ratio);
  return ratio;
}

}  // namespace

QFont MatchFont(int height, int weight, bool italic, bool underline, bool strikeOut, BYTE pitchAndFamily,
                const std::wstring& faceName) {
  QFont font(QString::fromStdWString(SubstituteFontFace(faceName)));
  if ((pitchAndFamily & 0x03) == FIXED_PITCH || (pitchAndFamily & 0xF0) == FF_MODERN) {
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
  } else if ((pitchAndFamily & 0xF0) == FF_ROMAN) {
    font.setStyleHint(QFont::Serif);
  } else {
    font.setStyleHint(QFont::SansSerif);
  }
  font.setWeight(static_cast<QFont::Weight>(std::clamp(weight == FW_DONTCARE ? FW_NORMAL : weight, 1, 1000)));
  font.setItalic(italic);
  font.setUnderline(underline);
  font.setStrikeOut(strikeOut);
  int pixels;
  if (height < 0) {
    pixels = -height;
  } else {
    const int cell = height == 0 ? kDefaultCellHeight : height;
    pixels = static_cast<int>(std::lround(cell / CellToEmRatio(font)));
  }
  font.setPixelSize(std::max(1, pixels));
  return font;
}

const QFont& DefaultDcFont() {
  // Never destroyed, as the stock objects.
  static const QFont* const font =
      new QFont(MatchFont(-11, FW_NORMAL, false, false, false, DEFAULT_PITCH, L"MS Shell Dlg"));
  return *font;
}

}  // namespace orvo::gdi
