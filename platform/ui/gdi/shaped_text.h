// Single lines of text shaped once and kept, per thread, for the lines a
// DC draws again and again (the video overlays redraw the same few texts
// on every picture). Drawing a kept line gives the same pixels as
// QPainter::drawText; only the shaping is saved. Internal to the drawing
// code.
#pragma once

#include <QFont>
#include <QPoint>
#include <QString>

class QPainter;

namespace orvo::gdi {

// QFontMetrics(font).horizontalAdvance(text).
int LineAdvance(const QFont& font, const QString& text);

// Draws `text` as one line in the painter's pen with its baseline starting
// at `baseline`, as painter.drawText(baseline, text) with `font` would.
void DrawLine(QPainter& painter, QPoint baseline, const QFont& font, const QString& text);

}  // namespace orvo::gdi
