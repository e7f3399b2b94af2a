// The larger scene a simulated camera looks at: a skyline in the camera's
// own colour over a street, twice the picture's width and height, with
// marked posts along it so a move shows. A view is a window into it that
// pan and tilt move and zoom shrinks or widens.
//
// Threads: a scene is made once and then only read; any number of viewers'
// stream threads paint from it at once, without a lock.
#pragma once

#include <array>
#include <cstdint>
#include "tools/orvo-sim/sim_picture.h"

struct AVFrame;

namespace sim {

using Rgb = std::array<uint8_t, 3>;

// Where a camera looks: the view's centre as fractions of the scene's width
// and height, and its zoom (1: the view is half the scene's width; 0.5: all
// of it; 4: an eighth).
struct ViewPoint {
  double pan = 0.5;
  double tilt = 0.5;
  double zoom = 1.0;
};
constexpr double kMinZoom = 0.5;
constexpr double kMaxZoom = 4.0;

class Scene {
 public:
  // A scene for pictures of `width` x `height`; `colour` (RGB) paints the
  // buildings, `seed` chooses their heights.
  Scene(int width, int height, const Rgb& colour, unsigned seed);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // Paints what the view sees over the whole frame.
  void PaintView(AVFrame* frame, const ViewPoint& view) const;

 private:
  AVFrame* scene_ = nullptr;
};

// A colour of its own for camera `number` (1, 2, ...): hues a golden angle
// apart, so neighbours differ.
Rgb CameraColour(int number);

}  // namespace sim
