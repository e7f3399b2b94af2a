/*
 * Vector icons for the player, drawn with QPainter into a caller-given box in a caller-given
 * colour. Each function scales every coordinate and pen width from the box, so one icon serves any
 * size. The layout icons share two private helpers: Uniform draws an n×n grid, and Tiles draws a
 * chosen list of cells on such a grid, some spanning several cells. The other icons use Stroke for
 * a pen whose width follows the box, or Triangle for filled arrowheads. Each function sets its own
 * pen and brush and leaves them changed on the painter.
 */
#include "player/resources/artwork_glyphs.h"

#include <QPainterPath>
#include <QPolygonF>
#include <initializer_list>

namespace orvo::artwork {
namespace {

// A cell of a layout on a grid of `n` x `n`, spanning `span` cells.
struct Cell {
  // col and row are zero-based grid positions, and span is the side length in cells of a square
  // tile.
  int col, row, span;
};

void Tiles(QPainter& p, const QRectF& box, const QColor& c, int n, std::initializer_list<Cell> cells) {
  // The unit is taken from the box width and used for rows as well, so tiles come out square
  // whatever the box height.
  const qreal unit = box.width() / n;
  p.setPen(Qt::NoPen);
  p.setBrush(c);
  // Each tile is inset by 1 pixel on every side, leaving a 2-pixel gap between neighbours. For
  // example, a 120-wide box with n=3 gives unit 40, and cell {0,0,2} draws at (1,1) with size 78.
  for (const Cell& cell : cells)
    p.drawRect(QRectF(box.left() + cell.col * unit + 1, box.top() + cell.row * unit + 1, cell.span * unit - 2,
                      cell.span * unit - 2));
}

void Uniform(QPainter& p, const QRectF& box, const QColor& c, int n) {
  const qreal unit = box.width() / n;
  p.setPen(Qt::NoPen);
  p.setBrush(c);
  for (int row = 0; row < n; ++row)
    for (int col = 0; col < n; ++col)
      p.drawRect(QRectF(box.left() + col * unit + 1, box.top() + row * unit + 1, unit - 2, unit - 2));
}

void Triangle(QPainter& p, const QColor& c, QPointF a, QPointF b, QPointF d) {
  p.setPen(Qt::NoPen);
  p.setBrush(c);
  p.drawPolygon(QPolygonF{a, b, d});
}

QPen Stroke(const QRectF& box, const QColor& c, qreal share = 0.1) {
  // The pen width is `share` of the box width, but never under 1.5. For example, a 20-wide box at
  // 0.1 gives 2, and a 10-wide box gives 1.5.
  QPen pen(c, std::max<qreal>(1.5, box.width() * share));
  pen.setCapStyle(Qt::RoundCap);
  pen.setJoinStyle(Qt::RoundJoin);
  return pen;
}

}  // namespace

// These produce one big tile, and 2×2, 3×3 and 4×4 grids of equal tiles.
void Layout1(QPainter& p, const QRectF& b, const QColor& c) { Uniform(p, b, c, 1); }
void Layout4(QPainter& p, const QRectF& b, const QColor& c) { Uniform(p, b, c, 2); }
void Layout6(QPainter& p, const QRectF& b, const QColor& c) {
  // A 2×2 tile in the top left, two singles down its right side, and three singles along the
  // bottom: six tiles covering the 3×3 grid.
  Tiles(p, b, c, 3, {{0, 0, 2}, {2, 0, 1}, {2, 1, 1}, {0, 2, 1}, {1, 2, 1}, {2, 2, 1}});
}
void Layout9(QPainter& p, const QRectF& b, const QColor& c) { Uniform(p, b, c, 3); }
void Layout10(QPainter& p, const QRectF& b, const QColor& c) {
  // Two 2×2 tiles across the top half, then two rows of four singles: ten tiles covering the 4×4
  // grid.
  Tiles(p, b, c, 4,
        {{0, 0, 2}, {2, 0, 2}, {0, 2, 1}, {1, 2, 1}, {2, 2, 1}, {3, 2, 1}, {0, 3, 1}, {1, 3, 1}, {2, 3, 1}, {3, 3, 1}});
}
void Layout13(QPainter& p, const QRectF& b, const QColor& c) {
  // Twelve singles around the edge of the 4×4 grid and one 2×2 tile in its middle: thirteen tiles.
  Tiles(p, b, c, 4,
        {{0, 0, 1},
         {1, 0, 1},
         {2, 0, 1},
         {3, 0, 1},
         {0, 1, 1},
         {1, 1, 2},
         {3, 1, 1},
         {0, 2, 1},
         {3, 2, 1},
         {0, 3, 1},
         {1, 3, 1},
         {2, 3, 1},
         {3, 3, 1}});
}
void Layout16(QPainter& p, const QRectF& b, const QColor& c) { Uniform(p, b, c, 4); }

void FullScreen(QPainter& p, const QRectF& b, const QColor& c) {
  p.setPen(Stroke(b, c));
  p.setBrush(Qt::NoBrush);
  // Each corner bracket has arms of 30% of the box width.
  const qreal l = b.width() * 0.3;
  for (const QPointF corner : {b.topLeft(), b.topRight(), b.bottomLeft(), b.bottomRight()}) {
    // The arms point inward: a corner on the left edge runs right, a corner on the right edge runs
    // left, and likewise top against bottom.
    const qreal dx = corner.x() == b.left() ? l : -l;
    const qreal dy = corner.y() == b.top() ? l : -l;
    p.drawPolyline(QPolygonF{corner + QPointF(dx, 0), corner, corner + QPointF(0, dy)});
  }
}

void Cross(QPainter& p, const QRectF& b, const QColor& c) {
  p.setPen(Stroke(b, c, 0.16));
  // The cross is inset by 15% of the width on all four sides.
  const QRectF r = b.adjusted(b.width() * 0.15, b.width() * 0.15, -b.width() * 0.15, -b.width() * 0.15);
  p.drawLine(r.topLeft(), r.bottomRight());
  p.drawLine(r.topRight(), r.bottomLeft());
}

void Bar(QPainter& p, const QRectF& b, const QColor& c) {
  p.setPen(Stroke(b, c, 0.16));
  // A single horizontal stroke at 80% of the box height, inset 15% from each side.
  p.drawLine(QPointF(b.left() + b.width() * 0.15, b.bottom() - b.height() * 0.2),
             QPointF(b.right() - b.width() * 0.15, b.bottom() - b.height() * 0.2));
}

void Play(QPainter& p, const QRectF& b, const QColor& c) {
  // The tip reaches 95% of the width at mid height. The base stands at 20% of the width and spans
  // the full height.
  Triangle(p, c, QPointF(b.left() + b.width() * 0.2, b.top()), QPointF(b.right() - b.width() * 0.05, b.center().y()),
           QPointF(b.left() + b.width() * 0.2, b.bottom()));
}

void Stop(QPainter& p, const QRectF& b, const QColor& c) {
  p.setPen(Qt::NoPen);
  p.setBrush(c);
  // Inset by 12% of the width on every side, with 2-pixel rounded corners.
  p.drawRoundedRect(b.adjusted(b.width() * 0.12, b.width() * 0.12, -b.width() * 0.12, -b.width() * 0.12), 2, 2);
}

void Camera(QPainter& p, const QRectF& b, const QColor& c) {
  p.setPen(Stroke(b, c, 0.08));
  p.setBrush(Qt::NoBrush);
  // The body spans 28% to 88% of the height. A smaller rectangle sits above it, and a lens circle
  // with a radius of 30% of the body height is at its centre.
  const QRectF body(b.left(), b.top() + b.height() * 0.28, b.width(), b.height() * 0.6);
  p.drawRoundedRect(body, 3, 3);
  p.drawRect(QRectF(b.left() + b.width() * 0.3, b.top() + b.height() * 0.15, b.width() * 0.4, b.height() * 0.13));
  p.drawEllipse(body.center(), body.height() * 0.3, body.height() * 0.3);
}

void RecordDot(QPainter& p, const QRectF& b, const QColor& c) {
  p.setPen(QPen(c, 1.5));
  // The fill is always kRecord; `c` only colours the 1.5-wide outline.
  p.setBrush(kRecord);
  p.drawEllipse(b.center(), b.width() * 0.32, b.width() * 0.32);
}

void Clock(QPainter& p, const QRectF& b, const QColor& c) {
  p.setPen(Stroke(b, c, 0.09));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(b.center(), b.width() * 0.45, b.width() * 0.45);
  // Two hands from the centre: one straight up for 30% of the height, one down and to the right.
  p.drawPolyline(QPolygonF{b.center() + QPointF(0, -b.height() * 0.3), b.center(),
                           b.center() + QPointF(b.width() * 0.22, b.height() * 0.12)});
}

void Download(QPainter& p, const QRectF& b, const QColor& c) {
  p.setPen(Stroke(b, c, 0.09));
  // A vertical shaft ending at 70% of the height, an arrowhead meeting at that end point, and a
  // baseline along the bottom edge.
  p.drawLine(QPointF(b.center().x(), b.top()), QPointF(b.center().x(), b.bottom() - b.height() * 0.3));
  p.drawPolyline(QPolygonF{QPointF(b.left() + b.width() * 0.25, b.center().y() - b.height() * 0.05),
                           QPointF(b.center().x(), b.bottom() - b.height() * 0.3),
                           QPointF(b.right() - b.width() * 0.25, b.center().y() - b.height() * 0.05)});
  p.drawLine(QPointF(b.left(), b.bottom()), QPointF(b.right(), b.bottom()));
}

void ArrowUp(QPainter& p, const QRectF& b, const QColor& c) {
  // Each arrow is a filled triangle with its point 15% in from the edge it faces and its base 20%
  // in from the opposite edge, spanning the full cross dimension.
  Triangle(p, c, QPointF(b.center().x(), b.top() + b.height() * 0.15),
           QPointF(b.right(), b.bottom() - b.height() * 0.2), QPointF(b.left(), b.bottom() - b.height() * 0.2));
}
void ArrowDown(QPainter& p, const QRectF& b, const QColor& c) {
  Triangle(p, c, QPointF(b.center().x(), b.bottom() - b.height() * 0.15),
           QPointF(b.right(), b.top() + b.height() * 0.2), QPointF(b.left(), b.top() + b.height() * 0.2));
}
void ArrowLeft(QPainter& p, const QRectF& b, const QColor& c) {
  Triangle(p, c, QPointF(b.left() + b.width() * 0.15, b.center().y()), QPointF(b.right() - b.width() * 0.2, b.top()),
           QPointF(b.right() - b.width() * 0.2, b.bottom()));
}
void ArrowRight(QPainter& p, const QRectF& b, const QColor& c) {
  Triangle(p, c, QPointF(b.right() - b.width() * 0.15, b.center().y()), QPointF(b.left() + b.width() * 0.2, b.top()),
           QPointF(b.left() + b.width() * 0.2, b.bottom()));
}

void Plus(QPainter& p, const QRectF& b, const QColor& c) {
  p.setPen(Stroke(b, c, 0.14));
  // Both strokes are inset 15% from the box edges. Minus draws only the horizontal one.
  p.drawLine(QPointF(b.center().x(), b.top() + b.height() * 0.15),
             QPointF(b.center().x(), b.bottom() - b.height() * 0.15));
  p.drawLine(QPointF(b.left() + b.width() * 0.15, b.center().y()),
             QPointF(b.right() - b.width() * 0.15, b.center().y()));
}
void Minus(QPainter& p, const QRectF& b, const QColor& c) {
  p.setPen(Stroke(b, c, 0.14));
  p.drawLine(QPointF(b.left() + b.width() * 0.15, b.center().y()),
             QPointF(b.right() - b.width() * 0.15, b.center().y()));
}

// Focus: a small ring (near) or a ring with a far horizon line (far).
void FocusNear(QPainter& p, const QRectF& b, const QColor& c) {
  p.setPen(Stroke(b, c, 0.09));
  p.setBrush(Qt::NoBrush);
  // The outer ring has a radius of 42% of the width, and the filled centre dot 16%.
  p.drawEllipse(b.center(), b.width() * 0.42, b.width() * 0.42);
  p.setBrush(c);
  p.drawEllipse(b.center(), b.width() * 0.16, b.width() * 0.16);
}
void FocusFar(QPainter& p, const QRectF& b, const QColor& c) {
  p.setPen(Stroke(b, c, 0.09));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(b.center(), b.width() * 0.42, b.width() * 0.42);
  // The far horizon is an open zigzag of four points inside the ring.
  p.drawPolyline(QPolygonF{QPointF(b.left() + b.width() * 0.2, b.center().y() + b.height() * 0.15),
                           QPointF(b.center().x() - b.width() * 0.05, b.center().y() - b.height() * 0.12),
                           QPointF(b.center().x() + b.width() * 0.08, b.center().y() + b.height() * 0.02),
                           QPointF(b.right() - b.width() * 0.2, b.center().y() - b.height() * 0.12)});
}

void Pin(QPainter& p, const QRectF& b, const QColor& c) {
  QPainterPath path;
  const QPointF tip(b.center().x(), b.bottom());
  path.moveTo(tip);
  // The arc sits in a square of 0.6 width across the top. Starting at 210° and sweeping -240° runs
  // it over the top. arcTo first draws a line from the tip to the arc's start, and closeSubpath
  // draws the other side back to the tip.
  path.arcTo(QRectF(b.left() + b.width() * 0.2, b.top(), b.width() * 0.6, b.width() * 0.6), 210, -240);
  path.closeSubpath();
  p.setPen(Qt::NoPen);
  p.setBrush(c);
  p.drawPath(path);
}

void Switch(QPainter& p, const QRectF& b, const QColor& c) {
  p.setPen(Stroke(b, c, 0.09));
  p.setBrush(Qt::NoBrush);
  // The track is a pill 44% of the box tall, with end radii of half its height.
  const QRectF track(b.left(), b.center().y() - b.height() * 0.22, b.width(), b.height() * 0.44);
  p.drawRoundedRect(track, track.height() / 2, track.height() / 2);
  p.setBrush(c);
  // The knob is drawn at the right end of the track.
  p.drawEllipse(QPointF(track.right() - track.height() / 2, track.center().y()), track.height() * 0.32,
                track.height() * 0.32);
}

void Calendar(QPainter& p, const QRectF& b, const QColor& c) {
  p.setPen(Stroke(b, c, 0.08));
  p.setBrush(Qt::NoBrush);
  const QRectF page = b.adjusted(0, b.height() * 0.12, 0, 0);
  p.drawRect(page);
  // The top quarter of the page is filled solid as the header band.
  p.fillRect(QRectF(page.left(), page.top(), page.width(), page.height() * 0.25), c);
  p.setPen(Qt::NoPen);
  p.setBrush(c);
  // Two rows of three small squares under the header, each 16% of the page on a side and spaced
  // 27% apart.
  for (int row = 0; row < 2; ++row)
    for (int col = 0; col < 3; ++col)
      p.drawRect(QRectF(page.left() + page.width() * (0.15 + 0.27 * col),
                        page.top() + page.height() * (0.42 + 0.27 * row), page.width() * 0.16, page.height() * 0.16));
}

}  // namespace orvo::artwork
