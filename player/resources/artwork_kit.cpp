/*
 * Builds solid canvases and the three-state button strips. Filled makes an opaque RGB32 image,
 * Begin opens a painter on it with or without antialiasing, and Drawn runs a drawing step between
 * Begin and end. StateStrip lays out normal, pressed and hover cells left to right and paints each
 * with DrawState: a rounded face, then the glyph in a square box, then an optional bold label in
 * the look's ink.
 */
#include "player/resources/artwork_kit.h"

#include <QFont>

namespace orvo::artwork {

QImage Filled(int width, int height, const QColor& colour) {
  // RGB32 has no alpha, so every pixel stays opaque.
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(colour);
  return image;
}

void Begin(QPainter& painter, QImage& image, bool smooth) {
  painter.begin(&image);
  painter.setRenderHint(QPainter::Antialiasing, smooth);
  painter.setRenderHint(QPainter::TextAntialiasing, smooth);
}

QFont LabelFont(int pixelSize) {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(pixelSize);
  font.setBold(true);
  return font;
}

namespace {

struct StateLook {
  QColor face;
  QColor border;
  QColor ink;
  int shift;  // a pressed button's content sinks by a pixel
};

void DrawState(QPainter& p, const QRectF& cell, const StateLook& look, Glyph glyph, const char* label) {
  p.setPen(QPen(look.border, 1));
  p.setBrush(look.face);
  p.drawRoundedRect(cell.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
  // The pressed look's shift of 1 moves the glyph and label down-right by a pixel, but not the
  // face.
  const QRectF inner = cell.adjusted(3, 3, -3, -3).translated(look.shift, look.shift);
  const qreal side = std::min(inner.height(), inner.width());
  QRectF box(inner.left(), inner.top(), side, side);
  // With no label the square is centred. A wide cell moves it right by 30 percent of its side:
  // 206x44 gives inner 200x38, and 200 > 95 puts the box at left + 11.4. A 50x31 cell (inner
  // 44x25) fails 44 > 62.5 and keeps the box flush left.
  if (!label)
    box.moveCenter(inner.center());
  else if (inner.width() > 2.5 * side)
    box.moveLeft(inner.left() + side * 0.3);
  if (glyph) glyph(p, box.adjusted(side * 0.12, side * 0.12, -side * 0.12, -side * 0.12), look.ink);
  if (label) {
    p.setPen(look.ink);
    // Height 44 gives 13 pixels; height 31 gives int(9.3) = 9, which is also the floor.
    p.setFont(LabelFont(std::max(9, static_cast<int>(cell.height() * 0.3))));
    const QRectF text = glyph ? QRectF(box.right(), inner.top(), inner.right() - box.right(), inner.height()) : inner;
    p.drawText(text, Qt::AlignCenter, QString::fromLatin1(label));
  }
}

}  // namespace

QImage StateStrip(int stateWidth, int height, Glyph glyph, const char* label) {
  const StateLook looks[3] = {
      {kPanelLight, kLine, kText, 0},                                        // normal
      {QColor(20, 26, 33), kAccent, kAccent, 1},                             // pressed
      {QColor(50, 62, 77), kAccent.lighter(120), QColor(255, 255, 255), 0},  // hover
  };
  // The black fill shows only at the antialiased rounded corners outside each face.
  return Drawn(Filled(stateWidth * 3, height, QColor(0, 0, 0)), true, [&](QPainter& p) {
    for (int state = 0; state < 3; ++state)
      DrawState(p, QRectF(state * stateWidth, 0, stateWidth, height), looks[state], glyph, label);
  });
}

}  // namespace orvo::artwork
