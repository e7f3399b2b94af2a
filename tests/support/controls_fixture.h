// Shared set-up of the control tests: the program module with the small
// bitmaps and strings the controls load, a recording parent window, pixel
// reads from a window's surface and screenshots under the build folder.
#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <vector>

#include "platform/base/resources.h"
#include "platform/base/wintypes.h"
#include "rigs/test_window.h"

namespace orvo::test {

// Bitmap ids of the test module.
constexpr UINT kChannelBitmap = 40045;  // 115 x 15, key colour magenta
constexpr UINT kThumbBitmap = 40044;    // 17 x 13, key colour magenta
constexpr UINT kWideChannelBitmap = 40043;  // 148 x 15
constexpr UINT kStripBitmap = 500;      // 301 x 40: red, green, blue thirds
constexpr UINT kGraphBackground = 130;  // 360 x 10, dark grey
constexpr COLORREF kKey = RGB(255, 0, 255);
constexpr COLORREF kChannelColour = RGB(128, 128, 128);
constexpr COLORREF kThumbColour = RGB(20, 40, 200);
constexpr COLORREF kParentColour = RGB(0, 160, 0);
constexpr COLORREF kGraphBackgroundColour = RGB(30, 30, 30);

class ControlTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Fills the parent's surface with one colour.
  void FillParent(COLORREF colour);
  // Messages in `numbers` the parent received so far, after every message
  // posted to it until now has arrived.
  std::vector<ReceivedMessage> Received(std::initializer_list<UINT> numbers);

  TestWindow parent;

 private:
  const OrvoStringTable* previousStrings_ = nullptr;
  const orvo::platform::ProgramResources* previousProgram_ = nullptr;
};

// Paints the window now (WM_ERASEBKGND, WM_PAINT) and returns its surface.
QImage Paint(CWnd* wnd);
COLORREF PixelAt(const QImage& image, int x, int y);
// Writes the picture as screenshots/<name>.png under the build folder.
void SaveScreenshot(const QImage& image, const char* name);

}  // namespace orvo::test
