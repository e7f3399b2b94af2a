/*
 * Draws the frame pieces, plates, backgrounds, slider parts and overlay icons as fixed-size images
 * on the artwork kit. Each maker starts from a Filled canvas or another maker's result and paints
 * on it once through Drawn. Panel and Plate are the shared pieces: a kPanel rectangle with chosen
 * hairline edges, and a rounded kPanelLight plate. Pictures drawn on a key colour (magenta or
 * grey) or on white use no antialiasing, so their pixels are either exactly the background or not.
 */
#include "player/resources/artwork_pictures.h"

#include <QPainterPath>
#include <QPolygonF>
#include <cmath>

#include "player/resources/artwork_glyphs.h"
#include "player/resources/artwork_kit.h"

namespace orvo::artwork {
namespace {

constexpr int kTopBarHeight = 60;
constexpr int kBottomBarHeight = 90;

// A panel colour with a hairline on the given edges.
QImage Panel(int width, int height, bool top, bool bottom, bool left, bool right) {
  // No antialiasing, so each hairline is a single exact pixel row or column.
  return Drawn(Filled(width, height, kPanel), false, [&](QPainter& p) {
    p.setPen(kLine);
    // Width - 1 and height - 1 are the last pixel indices, so each line runs the full edge.
    if (top) p.drawLine(0, 0, width - 1, 0);
    if (bottom) p.drawLine(0, height - 1, width - 1, height - 1);
    if (left) p.drawLine(0, 0, 0, height - 1);
    if (right) p.drawLine(width - 1, 0, width - 1, height - 1);
  });
}

void Plate(QPainter& p, const QRectF& r) {
  p.setPen(QPen(kLine, 1));
  p.setBrush(kPanelLight);
  // The half-pixel inset keeps the 1-pixel border fully inside r.
  p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
}

QImage PlateImage(int width, int height) {
  return Drawn(Filled(width, height, kPanel), true, [&](QPainter& p) { Plate(p, QRectF(0, 0, width, height)); });
}

}  // namespace

QImage TopBar() {
  // The 2-pixel accent stripe fills rows 57 and 58, just above the bottom hairline on row 59.
  return Drawn(Panel(807, kTopBarHeight, false, true, false, false), false,
               [](QPainter& p) { p.fillRect(0, kTopBarHeight - 3, 807, 2, kAccent); });
}

QImage LeftEdge() { return Panel(7, 450, false, false, false, true); }

QImage BottomBar() {
  return Drawn(Panel(1000, kBottomBarHeight, true, false, false, false), false,
               [](QPainter& p) { p.fillRect(0, kBottomBarHeight - 4, 1000, 4, kAccent.darker(180)); });
}

QImage PlaybackRightPanel() { return Panel(193, 510, false, false, true, false); }

QImage LiveRightPanel() {
  // Pad behind the pan and tilt arrows, plates behind the slider and the
  // zoom, focus and preset buttons.
  return Drawn(PlaybackRightPanel(), true, [](QPainter& p) {
    p.setPen(QPen(kLine, 1));
    p.setBrush(kPanelLight);
    // Circle centre 100 on a 193 wide panel, radius 68; the two plates span x 16 to 178.
    p.drawEllipse(QPointF(100, 173), 68, 68);
    Plate(p, QRectF(16, 252, 162, 40));
    Plate(p, QRectF(16, 306, 162, 156));
  });
}

QImage Logo() {
  return Drawn(Filled(160, kTopBarHeight, kPanel), true, [](QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(kAccent);
    // The three concentric discs form a blue ring (radius 17 to 10) around a light centre dot of
    // radius 5.
    p.drawEllipse(QPointF(30, 29), 17, 17);
    p.setBrush(kPanel);
    p.drawEllipse(QPointF(30, 29), 10, 10);
    p.setBrush(kText);
    p.drawEllipse(QPointF(30, 29), 5, 5);
    p.setPen(kText);
    p.setFont(LabelFont(22));
    p.drawText(QRectF(54, 0, 106, 58), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("ORVO"));
  });
}

QImage IdlePicture() {
  return Drawn(Filled(800, 450, QColor(16, 20, 25)), true,
               [](QPainter& p) { Camera(p, QRectF(340, 165, 120, 120), QColor(58, 68, 80)); });
}

QImage ClockPlate() { return PlateImage(174, 21); }

QImage DatePlate() {
  return Drawn(PlateImage(144, 22), true, [](QPainter& p) { Calendar(p, QRectF(10, 4, 14, 14), kAccent); });
}

QImage DateButton() {
  return Drawn(Filled(144, 27, kPanelLight), true, [](QPainter& p) {
    p.setPen(kLine);
    p.drawRect(QRectF(0.5, 0.5, 143, 26));
    // The right 26 columns, inside the border, are filled darker and carry the calendar glyph.
    p.fillRect(QRectF(117, 1, 26, 25), kPanel);
    Calendar(p, QRectF(122, 6, 16, 16), kText);
  });
}

QImage CameraListIcon() {
  return Drawn(Filled(22, 15, QColor(27, 27, 27)), true, [](QPainter& p) { Camera(p, QRectF(4, 1, 14, 14), kText); });
}

QImage ExportBackground() {
  return Drawn(Panel(300, 290, true, true, true, true), true, [](QPainter& p) {
    // Fills stay within x 1 to 298 and y 1 to 288, so all four hairlines of the 300x290 panel
    // survive. The header is rows 1 to 34, the accent rows 35 to 36 and the body rows 37 to 288.
    p.fillRect(1, 1, 298, 34, kPanelLight);
    p.fillRect(1, 35, 298, 2, kAccent);
    // The body in the grey the dialog paints its percentage and status
    // texts on, so that they sit on it without a box of their own.
    p.fillRect(1, 37, 298, 252, QColor(27, 27, 27));
    Download(p, QRectF(12, 8, 20, 20), kText);
    // What the start field (at 140, 80) and the minutes box (at 130, 111)
    // hold, left of them.
    p.setPen(kText);
    p.setFont(LabelFont(11));
    p.drawText(QRectF(21, 76, 110, 21), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("START TIME"));
    p.drawText(QRectF(21, 109, 100, 21), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("MINUTES"));
  });
}

QImage GraphBackground(int tickEvery) {
  return Drawn(Filled(360, 10, QColor(32, 40, 48)), false, [&](QPainter& p) {
    p.setPen(QColor(70, 84, 100));
    // Ticks are 3 pixels tall and start at x = 0. Spacing 15 gives 24 ticks (0 to 345), spacing 30
    // gives 12.
    for (int x = 0; x < 360; x += tickEvery) p.drawLine(x, 0, x, 2);
  });
}

QImage SliderChannel(int width) {
  return Drawn(Filled(width, 15, kSliderKey), false, [&](QPainter& p) {
    p.setPen(kLine);
    p.setBrush(QColor(14, 18, 23));
    // The groove starts at x = 2 and is width - 5 wide, e.g. 143 for the 148 wide live channel.
    // Every pixel outside it stays the key colour.
    p.drawRoundedRect(QRect(2, 5, width - 5, 4), 2, 2);
  });
}

QImage SliderThumb() {
  return Drawn(Filled(17, 13, kSliderKey), false, [](QPainter& p) {
    p.setPen(kAccent.darker(150));
    p.setBrush(kAccent);
    p.drawRoundedRect(QRect(2, 1, 12, 10), 3, 3);
    p.setPen(QColor(255, 255, 255));
    // A white grip line on the thumb's centre column.
    p.drawLine(8, 4, 8, 8);
  });
}

QImage Thermometer(bool alarm) {
  return Drawn(Filled(15, 32, QColor(255, 255, 255)), false, [&](QPainter& p) {
    const QColor fill = alarm ? kRecord : kAccent;
    p.setPen(QColor(40, 40, 40));
    p.setBrush(QColor(235, 235, 235));
    p.drawRoundedRect(QRect(5, 1, 5, 22), 2, 2);
    p.setBrush(fill);
    p.drawEllipse(QRect(2, 20, 10, 10));
    // The fill column is 18 tall either way. Alarm starts it at row 4 (rows 4 to 21), otherwise at
    // row 12 (rows 12 to 29), so it always runs into the bulb at rows 20 to 29.
    p.fillRect(QRect(6, alarm ? 4 : 12, 4, 18), fill);
  });
}

QImage InputLamp() {
  return Drawn(Filled(16, 19, QColor(255, 255, 255)), false, [](QPainter& p) {
    p.setPen(QColor(40, 40, 40));
    p.setBrush(QColor(250, 190, 40));
    p.drawEllipse(QRect(2, 1, 11, 11));
    p.setBrush(QColor(90, 90, 90));
    p.drawRect(QRect(5, 12, 5, 5));
  });
}

QImage MotionFigure() {
  return Drawn(Filled(21, 20, QColor(255, 255, 255)), false, [](QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(kRecord);
    p.drawEllipse(QRect(10, 1, 4, 4));
    p.setPen(QPen(kRecord, 2));
    p.drawPolyline(QPolygonF{QPointF(11, 6), QPointF(9, 12), QPointF(12, 15), QPointF(12, 19)});
    p.drawLine(QPointF(9, 12), QPointF(6, 18));
    p.drawPolyline(QPolygonF{QPointF(7, 9), QPointF(11, 7), QPointF(15, 10)});
    p.setPen(QPen(QColor(60, 60, 60), 1));
    // Three short grey lines left of the figure at rows 7, 11 and 15.
    for (int y : {7, 11, 15}) p.drawLine(1, y, 4, y);
  });
}

QImage Battery(int level) {
  return Drawn(Filled(32, 15, kIconKey), false, [&](QPainter& p) {
    p.setPen(QColor(255, 255, 255));
    p.setBrush(QColor(30, 30, 30));
    p.drawRect(QRect(1, 1, 26, 12));
    p.fillRect(QRect(28, 5, 3, 5), QColor(255, 255, 255));
    // Level 0 or 1, and any negative level, uses the red colour; level 0 or below draws no bars.
    const QColor bars = level <= 1 ? kRecord : QColor(80, 200, 90);
    // At most 5 bars, at x 3, 8, 13, 18 and 23, each 4 wide, so the last ends at 26 inside the
    // outline spanning 1 to 27. Levels above 5 draw the same as 5.
    for (int i = 0; i < level && i < 5; ++i) p.fillRect(QRect(3 + i * 5, 3, 4, 9), bars);
  });
}

QImage ChargeBolt() {
  return Drawn(Filled(9, 20, kIconKey), false, [](QPainter& p) {
    p.setPen(QColor(40, 40, 40));
    p.setBrush(QColor(255, 214, 0));
    // The polygon is closed back to (6, 0).
    p.drawPolygon(
        QPolygon{QPoint(6, 0), QPoint(1, 11), QPoint(4, 11), QPoint(2, 19), QPoint(8, 7), QPoint(5, 7), QPoint(7, 0)});
  });
}

QImage BusyFrames() {
  // Eight 20 x 20 frames: a ring of dots whose bright dot moves round.
  constexpr int kFrames = 8;
  constexpr int kSize = 20;
  return Drawn(Filled(kFrames * kSize, kSize, kPanel), true, [](QPainter& p) {
    p.setPen(Qt::NoPen);
    for (int f = 0; f < kFrames; ++f) {
      for (int d = 0; d < kFrames; ++d) {
        // Dots sit every 45 degrees on a radius of 6.5 around each frame's centre. With a dot
        // radius of 2.2 they reach 8.7 from the centre, inside the 10 pixel half frame.
        const double angle = d * 2.0 * M_PI / kFrames;
        const QPointF centre(f * kSize + kSize / 2.0 + 6.5 * std::cos(angle), kSize / 2.0 + 6.5 * std::sin(angle));
        // In frame f, only dot d == f is bright, so stepping through the frames moves the bright
        // dot one place round.
        p.setBrush(d == f ? kAccent : kLine);
        p.drawEllipse(centre, 2.2, 2.2);
      }
    }
  });
}

}  // namespace orvo::artwork
