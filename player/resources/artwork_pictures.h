// The player's frame pieces, plates, backgrounds and overlay icons.
#pragma once

#include <QImage>

namespace orvo::artwork {

// The pages' frame: top bar, left edge, bottom bar, right panel. Each page
// has its own right panel: the live page's carries the pads behind its
// pan/tilt, zoom and preset buttons, the playback page's none.
QImage TopBar();
QImage LeftEdge();
QImage BottomBar();
QImage LiveRightPanel();
QImage PlaybackRightPanel();
QImage Logo();
QImage IdlePicture();
QImage ClockPlate();
QImage DatePlate();
QImage DateButton();
QImage CameraListIcon();
QImage ExportBackground();
// The timelines' backgrounds, one tick per `tickEvery` pixels.
QImage GraphBackground(int tickEvery);
// The speed slider on the key colour.
QImage SliderChannel(int width);
QImage SliderThumb();

// Overlay icons: on white, or on the grey key for battery and charge.
QImage Thermometer(bool alarm);
QImage InputLamp();
QImage MotionFigure();
QImage Battery(int level);
QImage ChargeBolt();
// The busy animation: its frames side by side.
QImage BusyFrames();

}  // namespace orvo::artwork
