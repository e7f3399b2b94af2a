/*
 * Draws the device manager's bitmaps and its icon with QPainter and lists them in two tables that
 * pair each resource id with the function drawing it, which DeviceManagerBitmaps and
 * DeviceManagerIcons hand out with their counts. Picture makes an opaque image filled with a
 * backdrop and passes an anti-aliased painter to a drawing callback. Strip builds on it to lay
 * three button states side by side, each drawn in its own cell's coordinates. Nothing is drawn
 * until a caller runs a function from a table.
 */
#include "devicemanager/resources/devmgr_artwork.h"

#include <iterator>

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "devicemanager/resources/resource.h"

namespace {

const QColor kBrand(40, 138, 186);
const QColor kBrandDark(22, 84, 120);
const QColor kInk(255, 255, 255);

// Sets the size in pixels rather than points, so the text keeps the same size inside these
// fixed-size pictures.
QFont Font(int pixels, bool bold, const char* family = "DejaVu Sans") {
  QFont font(QString::fromLatin1(family));
  font.setPixelSize(pixels);
  font.setBold(bold);
  return font;
}

template <class Draw>
QImage Picture(int width, int height, const QColor& fill, Draw draw) {
  // RGB32 has no alpha channel, so the fill colour stays wherever the callback paints nothing;
  // ProgramIcon builds its own image because it needs transparency.
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(fill);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  draw(p);
  return image;
}

// Three states (normal, pressed, hover) side by side; `drawFace` draws the
// content of one state into its cell.
template <class DrawFace>
QImage Strip(int stateWidth, int height, const QColor& backdrop, DrawFace drawFace) {
  // The image is three cells wide: with SignInStrip's 280-pixel cells it is 840 by 51, and state 2
  // is drawn after a shift of 560.
  return Picture(stateWidth * 3, height, backdrop, [&](QPainter& p) {
    for (int state = 0; state < 3; ++state) {
      // save and restore undo the shift and any pen, brush or font the face set, so the shifts do
      // not add up and each state draws its cell from 0, 0 with the same painter state.
      p.save();
      p.translate(state * stateWidth, 0);
      drawFace(p, QRectF(0, 0, stateWidth, height), state);
      p.restore();
    }
  });
}

// The background of the sign-in dialog: a blue gradient with a lighter
// panel behind the fields.
QImage LoginBackground() {
  return Picture(396, 402, kBrand, [](QPainter& p) {
    QLinearGradient sky(0, 0, 0, 402);
    sky.setColorAt(0, QColor(52, 160, 210));
    sky.setColorAt(1, kBrandDark);
    p.fillRect(QRectF(0, 0, 396, 402), sky);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 28));
    p.drawRoundedRect(QRectF(40, 130, 316, 222), 10, 10);
    p.setPen(QColor(255, 255, 255, 150));
    p.setFont(Font(10, false));
    p.drawText(QRectF(0, 372, 396, 20), Qt::AlignCenter, QStringLiteral("Device Manager"));
  });
}

// The brand word of the sign-in dialog, on the background's colour.
QImage LoginLogo() {
  return Picture(180, 64, QColor(50, 152, 203), [](QPainter& p) {
    // The background's gradient moved up by 50 pixels, so the logo's rows carry the colours of
    // background rows 50 to 113.
    QLinearGradient sky(0, -50, 0, 402 - 50);
    sky.setColorAt(0, QColor(52, 160, 210));
    sky.setColorAt(1, kBrandDark);
    p.fillRect(QRectF(0, 0, 180, 64), sky);
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawEllipse(QPointF(24, 32), 16, 16);
    p.setBrush(kBrand);
    p.drawEllipse(QPointF(24, 32), 9, 9);
    p.setBrush(kInk);
    p.drawEllipse(QPointF(21, 29), 3, 3);
    p.setPen(kInk);
    p.setFont(Font(30, true));
    p.drawText(QRectF(46, 0, 134, 64), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("TELMIR"));
  });
}

QImage SignInStrip(const QString& word, const char* family) {
  return Strip(280, 51, kBrandDark, [&](QPainter& p, const QRectF& cell, int state) {
    // State 1 (pressed) gets a dark face with white text moved one pixel right and down; states 0
    // and 2 get two different faces with dark text.
    const QColor face = state == 1 ? QColor(14, 70, 104) : state == 2 ? QColor(255, 196, 60) : QColor(245, 176, 30);
    p.setPen(Qt::NoPen);
    p.setBrush(face);
    // Inset by one pixel so the backdrop shows along the edges and in the rounded corners.
    p.drawRoundedRect(cell.adjusted(1, 1, -1, -1), 8, 8);
    p.setPen(state == 1 ? kInk : QColor(40, 40, 40));
    p.setFont(Font(20, true, family));
    p.drawText(cell.translated(state == 1 ? 1 : 0, state == 1 ? 1 : 0), Qt::AlignCenter, word);
  });
}

// A globe: the language button.
QImage LanguageStrip() {
  return Strip(36, 36, QColor(52, 160, 210), [](QPainter& p, const QRectF& cell, int state) {
    const QColor ink = state == 0 ? kInk : state == 1 ? QColor(200, 220, 235) : QColor(255, 220, 120);
    p.setPen(QPen(ink, 2));
    p.setBrush(Qt::NoBrush);
    const QRectF globe = cell.adjusted(6, 6, -6, -6).translated(state == 1 ? 1 : 0, state == 1 ? 1 : 0);
    p.drawEllipse(globe);
    // The meridian oval loses 28% of the globe's width on each side: the globe is inset 6 pixels
    // in the 36-pixel cell, so it is 24 wide, and 24 × 0.28 = 6.72 leaves an oval about 10.6
    // pixels wide.
    p.drawEllipse(globe.adjusted(globe.width() * 0.28, 0, -globe.width() * 0.28, 0));
    p.drawLine(QPointF(globe.left(), globe.center().y()), QPointF(globe.right(), globe.center().y()));
  });
}

QImage ListBanner() {
  return Picture(200, 40, kBrand, [](QPainter& p) {
    p.setPen(kInk);
    p.setFont(Font(22, true));
    p.drawText(QRectF(8, 0, 192, 40), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("TELMIR"));
  });
}

QImage ArrowStrip() {
  return Strip(30, 30, kBrand, [](QPainter& p, const QRectF& cell, int state) {
    p.setPen(Qt::NoPen);
    // The triangle's points are 8 pixels in from the cell edges: (8, 8), (22, 15) and (8, 22) in a
    // 30-pixel cell.
    p.setBrush(state == 1 ? kBrandDark : state == 2 ? QColor(255, 196, 60) : kInk);
    QPainterPath arrow;
    arrow.moveTo(cell.left() + 8, cell.top() + 8);
    arrow.lineTo(cell.right() - 8, cell.center().y());
    arrow.lineTo(cell.left() + 8, cell.bottom() - 8);
    arrow.closeSubpath();
    p.drawPath(arrow);
  });
}

// A magnifier: the device form's search button.
QImage SearchStrip() {
  // The cell is ignored because Strip has already moved the origin to the cell's corner, so fixed
  // coordinates inside the 24-pixel cell are enough.
  return Strip(24, 24, kInk, [](QPainter& p, const QRectF&, int state) {
    p.setPen(QPen(state == 0 ? kBrand : state == 1 ? kBrandDark : QColor(245, 150, 20), 2.5));
    p.drawEllipse(QRectF(4, 4, 11, 11));
    p.drawLine(QPointF(14, 14), QPointF(20, 20));
  });
}

// The header's check images: empty, unchecked box, checked box, on the
// mask colour magenta. Drawn without anti-aliasing so that every edge
// pixel is either the key or not.
QImage HeaderChecks() {
  QImage image(48, 16, QImage::Format_RGB32);
  image.fill(QColor(255, 0, 255));
  QPainter p(&image);
  // Cell 0 (x 0 to 15) stays magenta as the empty image. Boxes 1 and 2 start at x 16 and 32, each
  // a 12-pixel grey square with a 10-pixel white inside, and only box 2 gets the tick.
  for (int box = 1; box <= 2; ++box) {
    const int x = box * 16;
    p.fillRect(x + 2, 2, 12, 12, QColor(80, 80, 80));
    p.fillRect(x + 3, 3, 10, 10, QColor(255, 255, 255));
    if (box == 2) {
      p.setPen(QPen(QColor(20, 20, 20), 2));
      p.drawLine(x + 4, 8, x + 7, 11);
      p.drawLine(x + 7, 11, x + 12, 4);
    }
  }
  return image;
}

QImage ProgramIcon() {
  // Premultiplied ARGB filled transparent, so the icon's rounded corners show whatever is behind
  // it.
  QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(kBrand);
  p.drawRoundedRect(QRectF(1, 1, 30, 30), 6, 6);
  p.setBrush(kInk);
  for (int row = 0; row < 3; ++row) p.drawRect(QRectF(7, 8 + row * 6, 18, 3));
  return image;
}

// The sign-in strips and the blank picture use lambdas without captures to supply their word,
// their font family or an empty drawing.
const orvo::ui::ImageResource kBitmaps[] = {
    {IDB_LIST_BANNER, &ListBanner},
    {IDB_ARROW, &ArrowStrip},
    {IDB_LOGIN_BACKGROUND, &LoginBackground},
    {IDB_HEADER_CHECKS, &HeaderChecks},
    {IDB_SIGN_IN_KR, [] { return SignInStrip(QString::fromUtf8("로그인"), "Noto Sans CJK KR"); }},
    {IDB_SIGN_IN_JP, [] { return SignInStrip(QString::fromUtf8("サインイン"), "Noto Sans CJK JP"); }},
    {IDB_SIGN_IN_EN, [] { return SignInStrip(QStringLiteral("Sign In"), "DejaVu Sans"); }},
    {IDB_SEARCH, &SearchStrip},
    {IDB_LOGIN_LOGO, &LoginLogo},
    {IDB_LOGIN_PICTURE_BLANK, [] { return Picture(180, 64, QColor(50, 152, 203), [](QPainter&) {}); }},
    {IDB_LANGUAGE, &LanguageStrip},
};

const orvo::ui::ImageResource kIcons[] = {
    {IDI_PROGRAM, &ProgramIcon},
};

}  // namespace

// Returns the table itself, which lives for the whole program, and writes its entry count through
// `count`, which must not be null.
const orvo::ui::ImageResource* DeviceManagerBitmaps(std::size_t* count) {
  *count = std::size(kBitmaps);
  return kBitmaps;
}

const orvo::ui::ImageResource* DeviceManagerIcons(std::size_t* count) {
  *count = std::size(kIcons);
  return kIcons;
}
