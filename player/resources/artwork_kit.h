// The drawing kit of the player's artwork: flat colours, simple glyphs,
// and the three-state strips of the picture buttons.
#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRectF>

namespace orvo::artwork {

// The player's colours.
inline const QColor kPanel(27, 33, 41);
inline const QColor kPanelLight(38, 47, 58);
inline const QColor kLine(62, 75, 90);
inline const QColor kText(214, 222, 230);
inline const QColor kAccent(61, 155, 233);
inline const QColor kRecord(226, 64, 64);
// Keys: pixels of these colours are not drawn.
inline const QColor kSliderKey(255, 0, 255);
inline const QColor kIconKey(146, 146, 146);

// A picture of one colour.
QImage Filled(int width, int height, const QColor& colour);
// A painter for artwork with soft edges (none for pictures with a key
// colour, whose edges must stay exactly the key or not).
void Begin(QPainter& painter, QImage& image, bool smooth);
QFont LabelFont(int pixelSize);

// `image` with `draw(painter)` run on it.
template <class Draw>
QImage Drawn(QImage image, bool smooth, Draw draw) {
  QPainter painter;
  Begin(painter, image, smooth);
  draw(painter);
  painter.end();
  return image;
}

// Draws the symbol of a button into `box` in `colour`.
using Glyph = void (*)(QPainter& painter, const QRectF& box, const QColor& colour);

// Normal, pressed and hover images side by side, each stateWidth wide,
// with the glyph and an optional label right of it.
QImage StateStrip(int stateWidth, int height, Glyph glyph, const char* label = nullptr);

}  // namespace orvo::artwork
