// What a picture of the whole screen shows of the program's own top-level
// windows. Taken as xwd takes it (the screen read window by window, grouped
// by visual and colormap), it must hold each window as the window itself
// holds it, also a window lying wholly inside the main window: a dialog, a
// message box, a popup menu, a tooltip. Such a window once came out black
// there, as Qt gives every window a colormap of its own.
#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>

#include <QImage>
#include <QRect>

#include "rigs/test_window.h"
#include "tests/support/child_process.h"
#include "tests/support/xvfb_display.h"

namespace {

using orvo::test::ChildProcess;

// The program's full path from PATH, or empty.
std::string FindProgram(const std::string& name) {
  const char* path = getenv("PATH");
  std::stringstream folders(path ? path : "");
  for (std::string folder; std::getline(folders, folder, ':');) {
    const std::string candidate = folder + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

// A connection of the test's own to the display, to read a window's pixels.
class XConnection {
 public:
  explicit XConnection(const std::string& display) : connection_(xcb_connect(display.c_str(), nullptr)) {}
  ~XConnection() { xcb_disconnect(connection_); }
  XConnection(const XConnection&) = delete;
  XConnection& operator=(const XConnection&) = delete;
  bool ok() const { return !xcb_connection_has_error(connection_); }

  // The window's place on the screen.
  std::optional<QRect> Geometry(xcb_window_t window) {
    auto* geometry = xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr);
    if (!geometry) return std::nullopt;
    auto* place = xcb_translate_coordinates_reply(
        connection_, xcb_translate_coordinates(connection_, window, geometry->root, 0, 0), nullptr);
    std::optional<QRect> rect;
    if (place) rect = QRect(place->dst_x, place->dst_y, geometry->width, geometry->height);
    std::free(place);
    std::free(geometry);
    return rect;
  }

  // The window's own picture (what the window holds), as 32-bit RGB.
  QImage Picture(xcb_window_t window, const QSize& size) {
    auto* reply = xcb_get_image_reply(
        connection_,
        xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0, size.width(), size.height(), ~0u), nullptr);
    QImage image;
    const int bytes = reply ? xcb_get_image_data_length(reply) : 0;
    if (reply && bytes == size.width() * size.height() * 4) {
      image =
          QImage(xcb_get_image_data(reply), size.width(), size.height(), size.width() * 4, QImage::Format_RGB32).copy();
    }
    std::free(reply);
    return image;
  }

 private:
  xcb_connection_t* connection_;
};

// True when the picture shows something drawn: more than one colour.
bool Drawn(const QImage& image) {
  if (image.isNull()) return false;
  const QRgb first = image.pixel(0, 0);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixel(x, y) != first) return true;
    }
  }
  return false;
}

// The whole screen as xwd takes it, read back through ImageMagick.
QImage ScreenAsXwdTakesIt(const std::string& display, const std::string& xwd, const std::string& convert) {
  char folder[] = "/tmp/orvo-screen-XXXXXX";
  if (!mkdtemp(folder)) return {};
  const std::string dump = std::string(folder) + "/screen.xwd";
  const std::string png = std::string(folder) + "/screen.png";
  QImage image;
  ChildProcess grab({xwd, "-root", "-silent", "-out", dump}, {"DISPLAY=" + display});
  if (grab.Wait() == 0) {
    ChildProcess read({convert, "xwd:" + dump, "png:" + png});
    if (read.Wait() == 0) image = QImage(QString::fromStdString(png)).convertToFormat(QImage::Format_RGB32);
  }
  unlink(dump.c_str());
  unlink(png.c_str());
  rmdir(folder);
  return image;
}

int DifferentPixels(const QImage& a, const QImage& b) {
  int different = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) different += (a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF);
  }
  return different;
}

TEST(ScreenPixels, AWindowOverTheMainWindowShowsOnTheScreenAsItself) {
  const std::string xwd = FindProgram("xwd");
  const std::string convert = FindProgram("convert");
  if (xwd.empty() || convert.empty()) GTEST_SKIP() << "no xwd or ImageMagick to take the screen with";
  orvo::test::XvfbDisplay display;
  if (!display.running()) GTEST_SKIP() << "no Xvfb to show windows on";
  XConnection x(display.name());
  ASSERT_TRUE(x.ok());
  for (const char* kind : {"window", "message box", "menu", "tooltip"}) {
    SCOPED_TRACE(kind);
    ChildProcess program({ORVO_TOP_WINDOW_HELPER, kind}, {"QT_QPA_PLATFORM=xcb", "DISPLAY=" + display.name()});
    std::string line;
    ASSERT_TRUE(program.ReadLine(line));
    ASSERT_EQ(line.rfind("ready ", 0), 0u) << line;
    const auto window = static_cast<xcb_window_t>(std::stoul(line.substr(6)));
    ASSERT_NE(window, 0u);
    std::optional<QRect> place;
    // Shown and painted.
    ASSERT_TRUE(orvo::test::PumpUntil([&] {
      place = x.Geometry(window);
      return place && Drawn(x.Picture(window, place->size()));
    }));
    // The main window lies all around it: the case that went wrong.
    ASSERT_TRUE(QRect(1, 1, 598, 438).contains(*place)) << place->x() << "," << place->y();
    // The screen, taken while the window's own picture stayed the same (a
    // late repaint, a button's focus frame, only means another try).
    QImage screen;
    QImage own;
    ASSERT_TRUE(orvo::test::PumpUntil([&] {
      const QImage before = x.Picture(window, place->size());
      screen = ScreenAsXwdTakesIt(display.name(), xwd, convert);
      own = x.Picture(window, place->size());
      return !screen.isNull() && own == before;
    }));
    const QImage shown = screen.copy(*place);
    EXPECT_EQ(DifferentPixels(shown, own), 0)
        << "of " << place->width() * place->height() << " pixels at " << place->x() << "," << place->y();
    program.Signal(SIGTERM);
    EXPECT_EQ(program.Wait(), 0);
  }
}

}  // namespace
