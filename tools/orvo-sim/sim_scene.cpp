/*
 * Paints each camera's scene once into a frame twice the picture's size: a sky and ground
 * gradient, a dashed street, a seeded skyline in the camera's colour and eight numbered posts.
 * PaintView then copies a window of that frame into a live picture by nearest-pixel sampling, with
 * zoom clamped and the window kept inside the scene. CameraColour turns a hue a golden angle per
 * camera into RGB through HSV.
 */
#include "tools/orvo-sim/sim_scene.h"

extern "C" {
#include <libavutil/frame.h>
}

#include <algorithm>
#include <cmath>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace sim {

namespace {

// Moves each channel toward 255 by `toWhite`: 0 keeps the colour, and 0.6 takes a channel of 100
// to 100 + 155 * 0.6 = 193.
Yuv Mix(const Rgb& rgb, double toWhite) {
  const auto part = [&](int c) { return static_cast<uint8_t>(rgb[c] + (255 - rgb[c]) * toWhite); };
  return ToYuv(part(0), part(1), part(2));
}

// Paints the rows [top, bottom) with a vertical blend of two colours.
void Gradient(AVFrame* frame, int top, int bottom, Yuv from, Yuv to) {
  for (int y = top; y < bottom; ++y) {
    // t runs from 0 on the top row to 1 on the last; a band of one row takes t = 0, so there is no
    // division by zero.
    const double t = bottom > top + 1 ? static_cast<double>(y - top) / (bottom - top - 1) : 0;
    const auto blend = [&](uint8_t a, uint8_t b) { return static_cast<uint8_t>(a + (b - a) * t); };
    FillBox(frame, 0, y, frame->width, 1, {blend(from.y, to.y), blend(from.u, to.u), blend(from.v, to.v)});
  }
}

}  // namespace

Rgb CameraColour(int number) {
  // The hue in sextants, 0 to under 6; camera 1 gives 137.508 / 60 ≈ 2.29, which is case 2 (green
  // towards blue).
  const double hue = std::fmod(number * 137.508, 360.0) / 60.0;
  const double s = 0.7, v = 0.85;
  // c is the chroma, x the second strongest channel, and m the amount added to all three so the
  // brightest reaches v.
  const double c = v * s, x = c * (1 - std::fabs(std::fmod(hue, 2.0) - 1)), m = v - c;
  double r = 0, g = 0, b = 0;
  switch (static_cast<int>(hue)) {
    case 0:
      r = c, g = x;
      break;
    case 1:
      r = x, g = c;
      break;
    case 2:
      g = c, b = x;
      break;
    case 3:
      g = x, b = c;
      break;
    case 4:
      r = x, b = c;
      break;
    default:
      r = c, b = x;
      break;
  }
  return {static_cast<uint8_t>((r + m) * 255), static_cast<uint8_t>((g + m) * 255),
          static_cast<uint8_t>((b + m) * 255)};
}

Scene::Scene(int width, int height, const Rgb& colour, unsigned seed) {
  scene_ = av_frame_alloc();
  scene_->format = 0;  // AV_PIX_FMT_YUV420P
  // Twice the picture's size, so zoom 1 shows half of the scene's width and 0.5 shows all of it.
  scene_->width = 2 * width;
  scene_->height = 2 * height;
  if (!scene_ || av_frame_get_buffer(scene_, 0) < 0) {
    av_frame_free(&scene_);
    throw std::runtime_error("no memory for a scene");
  }
  const int w = scene_->width, h = scene_->height;
  const int horizon = h / 2;
  Gradient(scene_, 0, horizon, ToYuv(70, 120, 200), ToYuv(150, 185, 225));
  Gradient(scene_, horizon, h, ToYuv(120, 140, 100), ToYuv(90, 110, 80));
  // The street and its dashed middle line.
  const int road = h * 5 / 8, roadHeight = std::max(4, h / 12);
  FillBox(scene_, 0, road, w, roadHeight, ToYuv(95, 95, 100));
  // 24 dashes across the width, each half as long as its step.
  for (int x = 0; x < w; x += w / 24)
    FillBox(scene_, x, road + roadHeight / 2, w / 48, std::max(1, h / 200), {200, 128, 128});
  // Buildings on the horizon, with windows.
  std::mt19937 random(seed);
  const Yuv wall = Mix(colour, 0), windows = Mix(colour, 0.6);
  for (int x = 0; x < w;) {
    // Widths and heights come from the seeded generator, so one seed always gives the same
    // skyline; a gap of w / 200 (at least 1) separates the buildings.
    const int bw = w / 30 + static_cast<int>(random() % static_cast<unsigned>(w / 20 + 1));
    const int bh = h / 10 + static_cast<int>(random() % static_cast<unsigned>(h / 4 + 1));
    FillBox(scene_, x, horizon - bh, bw - std::max(1, w / 200), bh, wall);
    const int step = std::max(3, h / 40);
    for (int wy = horizon - bh + step; wy + step < horizon; wy += 2 * step)
      for (int wx = x + step; wx + step < x + bw - step; wx += 2 * step) FillBox(scene_, wx, wy, step, step, windows);
    x += bw;
  }
  // Posts along the street, numbered from the left, so a pan shows where
  // the view is.
  const int scale = TextScaleFor(height);
  for (int post = 1; post <= 8; ++post) {
    // Posts stand at the odd sixteenths of the width, 1/16 to 15/16, with the label centred above
    // each.
    const int x = w * (2 * post - 1) / 16;
    FillBox(scene_, x, road - h / 8, std::max(2, w / 300), h / 8, {60, 128, 128});
    const std::string label = "P" + std::to_string(post);
    DrawLabel(scene_, x - TextWidth(label, scale) / 2, road - h / 8 - TextHeight(scale) - 3 * scale, label, scale,
              {235, 128, 128}, {40, 128, 128});
  }
}

Scene::~Scene() { av_frame_free(&scene_); }

void Scene::PaintView(AVFrame* frame, const ViewPoint& view) const {
  const double zoom = std::clamp(view.zoom, kMinZoom, kMaxZoom);
  // The view's size in scene pixels, and its top left corner (kept inside).
  const double vw = frame->width / zoom, vh = frame->height / zoom;
  // With picture 640, scene 1280 and zoom 1, vw is 640, and pan 0.5 gives left = 640 - 320 = 320,
  // within the range 0 to 640.
  const double left = std::clamp(view.pan * scene_->width - vw / 2, 0.0, scene_->width - vw);
  const double top = std::clamp(view.tilt * scene_->height - vh / 2, 0.0, scene_->height - vh);
  // Source columns are worked out once per picture and reused for every luma row and, at even x,
  // for chroma.
  std::vector<int> columns(static_cast<std::size_t>(frame->width));
  for (int x = 0; x < frame->width; ++x)
    columns[x] = std::min(scene_->width - 1, static_cast<int>(left + x * vw / frame->width));
  for (int y = 0; y < frame->height; ++y) {
    const int sy = std::min(scene_->height - 1, static_cast<int>(top + y * vh / frame->height));
    const uint8_t* in = scene_->data[0] + sy * scene_->linesize[0];
    uint8_t* out = frame->data[0] + y * frame->linesize[0];
    for (int x = 0; x < frame->width; ++x) out[x] = in[columns[x]];
  }
  for (int p = 1; p < 3; ++p) {
    for (int y = 0; y < frame->height / 2; ++y) {
      // The chroma row follows luma row 2y of the view, halved for the half-height planes.
      const int sy = std::min(scene_->height - 1, static_cast<int>(top + 2 * y * vh / frame->height)) / 2;
      const uint8_t* in = scene_->data[p] + sy * scene_->linesize[p];
      uint8_t* out = frame->data[p] + y * frame->linesize[p];
      for (int x = 0; x < frame->width / 2; ++x) out[x] = in[columns[2 * x] / 2];
    }
  }
}

}  // namespace sim
