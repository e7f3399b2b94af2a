#include "tests/support/controls_fixture.h"

#include <QDir>
#include <QPainter>

#include "platform/base/resources.h"
#include "platform/ui/gdi/window_dc.h"
#include "platform/ui/program_resources.h"
#include "platform/ui/window/surface.h"

namespace orvo::test {

namespace {

QColor Q(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

// A band of the channel colour across the middle rows; key colour around.
QImage DrawChannel(int width) {
  QImage image(width, 15, QImage::Format_RGB32);
  image.fill(Q(kKey));
  QPainter(&image).fillRect(0, 6, width, 3, Q(kChannelColour));
  return image;
}
QImage Channel() { return DrawChannel(115); }
QImage WideChannel() { return DrawChannel(148); }

// A diamond-free thumb: the key colour in the corners' first row and
// column, the thumb colour inside.
QImage Thumb() {
  QImage image(17, 13, QImage::Format_RGB32);
  image.fill(Q(kKey));
  QPainter(&image).fillRect(1, 1, 15, 11, Q(kThumbColour));
  return image;
}

QImage Strip() {
  QImage image(301, 40, QImage::Format_RGB32);
  QPainter painter(&image);
  painter.fillRect(0, 0, 100, 40, Qt::red);
  painter.fillRect(100, 0, 100, 40, Qt::green);
  painter.fillRect(200, 0, 101, 40, Qt::blue);
  return image;
}

QImage GraphBackground() {
  QImage image(360, 10, QImage::Format_RGB32);
  image.fill(Q(kGraphBackgroundColour));
  return image;
}

const orvo::ui::ImageResource kBitmaps[] = {
    {kChannelBitmap, &Channel},     {kThumbBitmap, &Thumb},          {kWideChannelBitmap, &WideChannel},
    {kStripBitmap, &Strip},         {kGraphBackground, &GraphBackground},
};
const orvo::platform::ProgramResources kResources{nullptr, 0, nullptr, 0, kBitmaps, std::size(kBitmaps)};
const OrvoStringEntry kStrings[] = {{213, L"%02d"}, {214, L"%02d:%02d"}};
const OrvoStringTable kStringTable{kStrings, static_cast<unsigned>(std::size(kStrings))};

constexpr UINT kFlushMarker = WM_USER + 0x3FF;

}  // namespace

void ControlTest::SetUp() {
  // Other tests of this program install the player's own resources; these
  // tests draw with bitmaps and strings of their own, and give the
  // previous ones back afterwards.
  const auto* previous = orvo::platform::FromHandle(AfxGetInstanceHandle());
  previousStrings_ = previous->strings;
  previousProgram_ = previous->program;
  orvo::platform::RegisterProgramModule(&kStringTable, &kResources);
  // Shown, so that moving and resizing children reaches their surfaces at
  // once (the offscreen platform shows nothing).
  parent.MoveWindow(0, 0, 400, 100, FALSE);
  parent.ShowWindow(SW_SHOW);
}

void ControlTest::FillParent(COLORREF colour) {
  CClientDC dc(&parent);
  dc.FillSolidRect(0, 0, 400, 100, colour);
}

void ControlTest::TearDown() { orvo::platform::RegisterProgramModule(previousStrings_, previousProgram_); }

std::vector<ReceivedMessage> ControlTest::Received(std::initializer_list<UINT> numbers) {
  const int markers = parent.Count(kFlushMarker);
  parent.PostMessage(kFlushMarker);
  EXPECT_TRUE(PumpUntil([&] { return parent.Count(kFlushMarker) > markers; }));
  std::vector<ReceivedMessage> out;
  for (const auto& m : parent.received()) {
    for (UINT n : numbers) {
      if (m.message == n) out.push_back(m);
    }
  }
  return out;
}

QImage Paint(CWnd* wnd) {
  wnd->SendMessage(WM_ERASEBKGND);
  wnd->SendMessage(WM_PAINT);
  auto surface = orvo::ui::SurfaceOf(wnd->GetSafeHwnd());
  std::lock_guard lock(surface->lock());
  return surface->image().copy();
}

COLORREF PixelAt(const QImage& image, int x, int y) {
  const QRgb p = image.pixel(x, y);
  return RGB(qRed(p), qGreen(p), qBlue(p));
}

void SaveScreenshot(const QImage& image, const char* name) {
  const QString dir = QStringLiteral(ORVO_SCREENSHOT_DIR);
  QDir().mkpath(dir);
  image.save(dir + "/" + name + ".png");
}

}  // namespace orvo::test
