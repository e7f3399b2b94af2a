// The symbols of the picture buttons, each drawn into a square box.
#pragma once

#include "player/resources/artwork_kit.h"

namespace orvo::artwork {

// Tile layouts of 1, 4, 6, 9, 10, 13 and 16 cameras.
void Layout1(QPainter& p, const QRectF& box, const QColor& c);
void Layout4(QPainter& p, const QRectF& box, const QColor& c);
void Layout6(QPainter& p, const QRectF& box, const QColor& c);
void Layout9(QPainter& p, const QRectF& box, const QColor& c);
void Layout10(QPainter& p, const QRectF& box, const QColor& c);
void Layout13(QPainter& p, const QRectF& box, const QColor& c);
void Layout16(QPainter& p, const QRectF& box, const QColor& c);

// Each of these has the Glyph signature, so it can be passed by address to StateStrip or called
// directly. From a button strip, the box arrives square and already inset by 12 percent of its
// side, and c is the state's ink colour.
void FullScreen(QPainter& p, const QRectF& box, const QColor& c);
void Cross(QPainter& p, const QRectF& box, const QColor& c);
void Bar(QPainter& p, const QRectF& box, const QColor& c);
// Play serves both the play button and the export dialog's START button.
void Play(QPainter& p, const QRectF& box, const QColor& c);
void Stop(QPainter& p, const QRectF& box, const QColor& c);
// Camera is drawn at very different sizes: a 120 pixel box on the idle picture, a 14 pixel box in
// the camera list icon, and the button boxes.
void Camera(QPainter& p, const QRectF& box, const QColor& c);
void RecordDot(QPainter& p, const QRectF& box, const QColor& c);
void Clock(QPainter& p, const QRectF& box, const QColor& c);
void Download(QPainter& p, const QRectF& box, const QColor& c);
void ArrowUp(QPainter& p, const QRectF& box, const QColor& c);
void ArrowDown(QPainter& p, const QRectF& box, const QColor& c);
void ArrowLeft(QPainter& p, const QRectF& box, const QColor& c);
void ArrowRight(QPainter& p, const QRectF& box, const QColor& c);
void Plus(QPainter& p, const QRectF& box, const QColor& c);
void Minus(QPainter& p, const QRectF& box, const QColor& c);
void FocusNear(QPainter& p, const QRectF& box, const QColor& c);
void FocusFar(QPainter& p, const QRectF& box, const QColor& c);
void Pin(QPainter& p, const QRectF& box, const QColor& c);
void Switch(QPainter& p, const QRectF& box, const QColor& c);
// Calendar is called directly, not through a strip, into 14 and 16 pixel boxes on the date plate
// and date button.
void Calendar(QPainter& p, const QRectF& box, const QColor& c);

}  // namespace orvo::artwork
