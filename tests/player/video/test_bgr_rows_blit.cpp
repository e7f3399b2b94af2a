#include <gtest/gtest.h>

#include <QImage>
#include <cstdint>
#include <vector>

#include "platform/ui/gdi/dc.h"
#include "platform/ui/gdi/gdi_objects.h"
#include "player/video/bgr_rows_blit.h"
#include "tests/platform/ui/gdi/gdi_fixture.h"

namespace {

using orvo::test::MemoryCanvas;

// The rows drawn straight into the DC give what the transfer of Qt's
// 32-bit conversion of them gave (the views' earlier path), at the DC's
// logical origin, clipped to the DC, with the padding behind each row
// ignored and the rest of a larger DC left as it was.
TEST(BgrRowsBlit, DrawsWhatTheTransferOfAConvertedPictureDrew) {
  struct Case {
    int width, height, dcWidth, dcHeight, viewportX, viewportY;
  } cases[] = {
      {7, 3, 7, 3, 0, 0},     // odd width: padded rows
      {5, 4, 9, 6, 0, 0},     // a larger DC
      {33, 9, 20, 5, 0, 0},   // a smaller DC: clipped
      {6, 5, 9, 8, 2, 1},     // a moved origin
      {10, 7, 8, 6, -3, -2},  // an origin left of and above the picture
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " into " << c.dcWidth << "x" << c.dcHeight);
    const int stride = (c.width * 3 + 3) & ~3;
    std::vector<uint8_t> rows(static_cast<std::size_t>(stride) * c.height, 0xAB);
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width * 3; ++x) rows[y * stride + x] = static_cast<uint8_t>(x * 37 + y * 91 + 5);

    MemoryCanvas drawn(c.dcWidth, c.dcHeight, RGB(9, 8, 7)), reference(c.dcWidth, c.dcHeight, RGB(9, 8, 7));
    drawn.dc.SetViewportOrg(c.viewportX, c.viewportY);
    reference.dc.SetViewportOrg(c.viewportX, c.viewportY);
    BlitBgrRows(&drawn.dc, rows.data(), c.width, c.height);

    HBITMAP converted = CreateBitmapFromImage(QImage(rows.data(), c.width, c.height, stride, QImage::Format_BGR888));
    CDC source;
    source.CreateCompatibleDC(&reference.dc);
    HBITMAP old = source.SelectObject(converted);
    reference.dc.BitBlt(0, 0, c.width, c.height, &source, 0, 0, SRCCOPY);
    source.SelectObject(old);
    DeleteObject(converted);

    for (int y = 0; y < c.dcHeight; ++y)
      for (int x = 0; x < c.dcWidth; ++x)
        ASSERT_EQ(drawn.dc.GetPixel(x - c.viewportX, y - c.viewportY),
                  reference.dc.GetPixel(x - c.viewportX, y - c.viewportY))
            << x << "," << y;
  }
}

}  // namespace
