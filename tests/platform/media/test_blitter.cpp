#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <cstdlib>
#include <cstring>

extern "C" {
#include <libswscale/swscale.h>
}

#include "platform/media/ddraw/blitter.h"

namespace {

using orvo::ddraw::BlitResult;
using orvo::ddraw::Blitter;
using orvo::ddraw::SurfaceLock;
using orvo::ddraw::VideoSurface;

// Studio-range Y, U, V of the quadrants (top left, top right, bottom left,
// bottom right) and the RGB that BT.601 makes of them.
struct Colour {
  uint8_t y, u, v;
  QRgb rgb;
};
const Colour kQuadrants[4] = {
    {81, 90, 240, qRgb(255, 0, 0)},
    {145, 54, 34, qRgb(0, 255, 0)},
    {41, 240, 110, qRgb(0, 0, 255)},
    {126, 128, 128, qRgb(128, 128, 128)},
};

int Quadrant(int x, int y, int width, int height) { return (x >= width / 2 ? 1 : 0) + (y >= height / 2 ? 2 : 0); }

// A surface whose planes `paint` writes (given the planes and pitches).
template <class Paint>
std::unique_ptr<VideoSurface> Painted(int width, int height, UMC::ColorFormat format, Paint paint) {
  auto surface = VideoSurface::Create(width, height, format);
  SurfaceLock lock;
  EXPECT_EQ(surface->LockWrite(&lock), orvo::ddraw::LockResult::Ok);
  uint8_t* planes[3];
  int pitches[3];
  surface->Planes(lock.address, planes, pitches);
  paint(planes, pitches);
  surface->UnlockWrite();
  return surface;
}

// A surface in quadrants of the colours above (YV12: Y, V, U planes; NV12:
// Y, then U and V interleaved).
std::unique_ptr<VideoSurface> Quadrants(int width, int height, UMC::ColorFormat format) {
  return Painted(width, height, format, [&](uint8_t* const planes[3], const int pitches[3]) {
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) planes[0][y * pitches[0] + x] = kQuadrants[Quadrant(x, y, width, height)].y;
    for (int y = 0; y < height / 2; ++y)
      for (int x = 0; x < width / 2; ++x) {
        const Colour& c = kQuadrants[Quadrant(2 * x, 2 * y, width, height)];
        if (format == UMC::NV12) {
          planes[1][y * pitches[1] + 2 * x] = c.u;
          planes[1][y * pitches[1] + 2 * x + 1] = c.v;
        } else {
          planes[1][y * pitches[1] + x] = c.v;
          planes[2][y * pitches[2] + x] = c.u;
        }
      }
  });
}

bool Near(QRgb actual, QRgb expected, int tolerance = 6) {
  return std::abs(qRed(actual) - qRed(expected)) <= tolerance &&
         std::abs(qGreen(actual) - qGreen(expected)) <= tolerance &&
         std::abs(qBlue(actual) - qBlue(expected)) <= tolerance;
}

TEST(Blitter, ScalesAndConvertsIntoTheDestinationRectangleOnly) {
  struct Case {
    UMC::ColorFormat format;
    int width, height;  // of the destination rectangle
  };
  // Large reductions (a tile of sixteen; odd sizes), a small one, an
  // enlargement, the same size, and the interleaved format.
  const Case cases[] = {
      {UMC::YV12, 250, 188}, {UMC::YV12, 251, 187}, {UMC::YV12, 900, 500}, {UMC::YV12, 1000, 752},
      {UMC::YV12, 640, 360}, {UMC::NV12, 250, 188}, {UMC::NV12, 900, 500},
  };
  const auto yv12 = Quadrants(640, 360, UMC::YV12);
  const auto nv12 = Quadrants(640, 360, UMC::NV12);
  Blitter blitter;
  // Without room right of the rectangle and with room for a converter's
  // whole groups of pixels.
  for (const Case& c : cases)
    for (int margin : {2, 70}) {
      const QRgb outside = qRgb(1, 2, 3);
      QImage picture(c.width + 2 + margin, c.height + 4, QImage::Format_RGB32);
      picture.fill(outside);
      VideoSurface& surface = c.format == UMC::NV12 ? *nv12 : *yv12;
      ASSERT_EQ(blitter.Blit(surface, RECT{0, 0, 640, 360}, picture, RECT{2, 2, 2 + c.width, 2 + c.height}),
                BlitResult::Ok);
      const std::string where = std::to_string(c.format) + " " + std::to_string(c.width) + "x" +
                                std::to_string(c.height) + " margin " + std::to_string(margin);
      // Every corner and the inner corners of the quadrants, two pixels in
      // from the edges between them.
      for (int y : {0, c.height / 2 - 3, c.height / 2 + 2, c.height - 1})
        for (int x : {0, c.width / 2 - 3, c.width / 2 + 2, c.width - 1})
          EXPECT_TRUE(Near(picture.pixel(2 + x, 2 + y), kQuadrants[Quadrant(x, y, c.width, c.height)].rgb))
              << where << " at " << x << "," << y << ": " << std::hex << picture.pixel(2 + x, 2 + y);
      for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
          if (x < 2 || y < 2 || x >= 2 + c.width || y >= 2 + c.height) {
            ASSERT_EQ(picture.pixel(x, y), outside) << where << " at " << x << "," << y;
          }
    }
}

// A camera-like picture: smooth shading with detail in every plane.
std::unique_ptr<VideoSurface> Textured(int width, int height) {
  return Painted(width, height, UMC::YV12, [&](uint8_t* const planes[3], const int pitches[3]) {
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        planes[0][y * pitches[0] + x] = static_cast<uint8_t>(126 + 90 * std::sin(x * 0.05) * std::cos(y * 0.04));
    for (int y = 0; y < height / 2; ++y)
      for (int x = 0; x < width / 2; ++x) {
        planes[1][y * pitches[1] + x] = static_cast<uint8_t>(128 + 60 * std::cos(x * 0.03 - y * 0.05));  // V
        planes[2][y * pitches[2] + x] = static_cast<uint8_t>(128 + 60 * std::sin(x * 0.07 + y * 0.02));  // U
      }
  });
}

// The same picture through libswscale in one step (bilinear, BT.601
// studio range in, full range out): the colours the blit had before it
// resized and converted row by row.
QImage ThroughSwscale(VideoSurface& surface, int width, int height) {
  SurfaceLock lock;
  EXPECT_EQ(surface.LockRead(&lock), orvo::ddraw::LockResult::Ok);
  uint8_t* planes[3];
  int pitches[3];
  surface.Planes(lock.address, planes, pitches);
  const uint8_t* const data[4] = {planes[0], planes[2], planes[1], nullptr};  // Y, U, V
  const int lines[4] = {pitches[0], pitches[2], pitches[1], 0};
  // Room for the vector converter's whole groups past the width.
  QImage picture(width + 64, height, QImage::Format_RGB32);
  SwsContext* scaler = sws_getContext(surface.width(), surface.height(), AV_PIX_FMT_YUV420P, width, height,
                                      AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr);
  const int* bt601 = sws_getCoefficients(SWS_CS_ITU601);
  sws_setColorspaceDetails(scaler, bt601, 0, bt601, 1, 0, 1 << 16, 1 << 16);
  uint8_t* const out[4] = {picture.bits(), nullptr, nullptr, nullptr};
  const int outLines[4] = {static_cast<int>(picture.bytesPerLine()), 0, 0, 0};
  sws_scale(scaler, data, lines, 0, surface.height(), out, outLines);
  sws_freeContext(scaler);
  surface.UnlockRead();
  return picture.copy(0, 0, width, height);
}

TEST(Blitter, ResizedPicturesKeepTheColoursOfOneStepBilinearScaling) {
  // The live sizes of a 720p camera (one tile, a quarter, a sixteenth),
  // the same size, an enlargement and odd sizes (not below half: there
  // libswscale's chroma drifts from the luma by up to a pixel).
  const auto source = Textured(1280, 720);
  const struct {
    int width, height;
  } sizes[] = {{1000, 752}, {500, 376}, {250, 188}, {1280, 720}, {1920, 1080}, {999, 751}};
  Blitter blitter;
  for (const auto& size : sizes) {
    QImage picture(size.width, size.height, QImage::Format_RGB32);
    ASSERT_EQ(blitter.Blit(*source, RECT{0, 0, 1280, 720}, picture, RECT{0, 0, size.width, size.height}),
              BlitResult::Ok);
    const QImage reference = ThroughSwscale(*source, size.width, size.height);
    int worst = 0;
    double total = 0;
    for (int y = 0; y < size.height; ++y)
      for (int x = 0; x < size.width; ++x) {
        const QRgb a = picture.pixel(x, y), b = reference.pixel(x, y);
        for (int d : {qRed(a) - qRed(b), qGreen(a) - qGreen(b), qBlue(a) - qBlue(b)}) {
          worst = std::max(worst, std::abs(d));
          total += std::abs(d);
        }
      }
    const double mean = total / (3.0 * size.width * size.height);
    EXPECT_LE(worst, 16) << size.width << "x" << size.height;
    EXPECT_LE(mean, 3.0) << size.width << "x" << size.height;
  }
}

}  // namespace
