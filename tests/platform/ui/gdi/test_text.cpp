/*
 * Tests text on the GDI-style dc: face substitution, what positive and negative font heights mean,
 * TextOut placement and opaque cells, DrawText measuring, wrapping and alignment, the kept-glyph
 * line drawer against QPainter, and client DCs that draw into a window's surface. Most tests draw
 * white text onto a black MemoryCanvas and use InkBox to find where the ink landed. The bounds
 * they check leave a few pixels of room for glyph side bearings.
 */
#include <gtest/gtest.h>

#include <thread>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include "platform/ui/gdi/font_substitution.h"
#include "platform/ui/gdi/shaped_text.h"
#include "platform/ui/gdi/window_dc.h"
#include "platform/ui/window/surface.h"
#include "rigs/test_window.h"
#include "tests/platform/ui/gdi/gdi_fixture.h"

using orvo::test::MemoryCanvas;

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);

// The bounding box of pixels that differ from the background.
RECT InkBox(MemoryCanvas& canvas, int width, int height, COLORREF background) {
  // The box starts inverted so that the first ink pixel sets every side. If nothing differs from
  // the background, it stays inverted, with right < left.
  RECT box{width, height, -1, -1};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (canvas.dc.GetPixel(x, y) != background) {
        box.left = std::min<LONG>(box.left, x);
        box.top = std::min<LONG>(box.top, y);
        // Right and bottom are one past the last ink pixel, matching RECT's exclusive edges.
        box.right = std::max<LONG>(box.right, x + 1);
        box.bottom = std::max<LONG>(box.bottom, y + 1);
      }
  return box;
}

void SelectFont(CDC& dc, CFont& font, int height, int weight = FW_NORMAL) {
  // Following GDI, a negative height asks for the em height and a positive one for the cell
  // height.
  font.CreateFont(height, 0, 0, 0, weight, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                  DEFAULT_QUALITY, VARIABLE_PITCH, L"Arial");
  dc.SelectObject(&font);
}

TEST(GdiFonts, WindowsFacesMapToShippedFaces) {
  EXPECT_EQ(orvo::gdi::SubstituteFontFace(L"Arial"), L"Liberation Sans");
  EXPECT_EQ(orvo::gdi::SubstituteFontFace(L"MS Shell Dlg"), L"Liberation Sans");
  EXPECT_EQ(orvo::gdi::SubstituteFontFace(L"MS Sans Serif"), L"Liberation Sans");
  EXPECT_EQ(orvo::gdi::SubstituteFontFace(L"Meiryo UI"), L"Noto Sans CJK JP");
  EXPECT_EQ(orvo::gdi::SubstituteFontFace(L"\ub9d1\uc740 \uace0\ub515"), L"Noto Sans CJK KR");
  // A face with no mapping passes through unchanged.
  EXPECT_EQ(orvo::gdi::SubstituteFontFace(L"Some Face"), L"Some Face");
}

// Texts placed for Arial keep their room: its digits are 1139/2048 of the
// em wide, and the face standing in for it draws them as wide.
TEST(GdiFonts, ArialKeepsItsAdvanceWidths) {
  MemoryCanvas canvas(10, 10);
  CFont font;
  SelectFont(canvas.dc, font, -100);
  // At an em of 100 pixels, ten digits come to 10 * 100 * 1139 / 2048 = 556 in integer arithmetic,
  // and a difference of up to 3 pixels is allowed.
  EXPECT_NEAR(canvas.dc.GetTextExtent(L"0123456789").cx, 10 * 100 * 1139 / 2048, 3);
}

TEST(GdiFonts, PositiveHeightIsTheCellHeight) {
  MemoryCanvas canvas(10, 10);
  CFont cell, em;
  SelectFont(canvas.dc, cell, 20);
  EXPECT_NEAR(canvas.dc.GetTextExtent(L"Ag").cy, 20, 1);
  SelectFont(canvas.dc, em, -20);
  // A negative height sets the em to 20 pixels. The cell adds internal leading on top of that, so
  // it must be taller.
  EXPECT_GT(canvas.dc.GetTextExtent(L"Ag").cy, 21) << "an em of 20 has a taller cell";
}

TEST(GdiText, TextOutDrawsAtTheAlignedPosition) {
  MemoryCanvas canvas(200, 40);
  CFont font;
  SelectFont(canvas.dc, font, 20, FW_BOLD);
  canvas.dc.SetBkMode(TRANSPARENT);
  canvas.dc.SetTextColor(kWhite);
  canvas.dc.TextOut(10, 5, CString(L"HH"));
  RECT ink = InkBox(canvas, 200, 40, RGB(0, 0, 0));
  // With the default top-left alignment, ink starts at x 10 or a few pixels to its right and stays
  // within the 20-pixel cell below y 5.
  EXPECT_GE(ink.left, 10);
  EXPECT_LE(ink.left, 13);
  EXPECT_GE(ink.top, 5);
  EXPECT_LE(ink.bottom, 25);

  MemoryCanvas right(200, 40);
  CFont font2;
  SelectFont(right.dc, font2, 20, FW_BOLD);
  right.dc.SetBkMode(TRANSPARENT);
  right.dc.SetTextColor(kWhite);
  right.dc.SetTextAlign(TA_RIGHT);
  right.dc.TextOut(100, 5, CString(L"HH"));
  ink = InkBox(right, 200, 40, RGB(0, 0, 0));
  // With TA_RIGHT, the x given is where the text ends, so the ink stops at or just left of 100.
  EXPECT_LE(ink.right, 100);
  EXPECT_GE(ink.right, 96);
}

TEST(GdiText, OpaqueModeFillsTheTextCell) {
  MemoryCanvas canvas(100, 30);
  CFont font;
  SelectFont(canvas.dc, font, 20);
  canvas.dc.SetBkColor(RGB(0, 0, 255));
  // The default background mode is opaque, so the whole 20-pixel cell is filled. Rows 0..19 at x 0
  // turn blue while row 20 stays black.
  canvas.dc.TextOut(0, 0, CString(L"i"));
  EXPECT_EQ(canvas.dc.GetPixel(0, 19), RGB(0, 0, 255));
  EXPECT_EQ(canvas.dc.GetPixel(0, 20), RGB(0, 0, 0));
}

TEST(GdiText, DrawTextMeasuresBreaksAndAligns) {
  MemoryCanvas canvas(300, 100);
  CFont font;
  SelectFont(canvas.dc, font, 20);
  const CSize one = canvas.dc.GetTextExtent(L"word");

  RECT single{0, 0, 300, 100};
  // DT_CALCRECT draws nothing. It shrinks the rectangle to the text and returns its height, which
  // is one line's height here.
  EXPECT_EQ(canvas.dc.DrawText(CString(L"word word"), &single, DT_CALCRECT | DT_CENTER), one.cy);
  EXPECT_EQ(single.bottom, one.cy);
  EXPECT_LT(single.right, 300);

  // The rectangle is only 5 pixels wider than one word, so word breaking puts each of the three
  // words on its own line.
  RECT narrow{0, 0, one.cx + 5, 100};
  canvas.dc.DrawText(CString(L"word word word"), &narrow, DT_CALCRECT | DT_WORDBREAK);
  EXPECT_EQ(narrow.bottom, 3 * one.cy);

  RECT broken{0, 0, 300, 100};
  canvas.dc.DrawText(CString(L"a\nb"), &broken, DT_CALCRECT);
  EXPECT_EQ(broken.bottom, 2 * one.cy);

  canvas.dc.SetBkMode(TRANSPARENT);
  canvas.dc.SetTextColor(kWhite);
  RECT box{0, 0, 250, 40};
  // "&" marks the next letter as a mnemonic and is not drawn. The ink must therefore fit within
  // one word's width, aligned to the right edge at 250.
  canvas.dc.DrawText(CString(L"&word"), &box, DT_RIGHT);
  const RECT ink = InkBox(canvas, 300, 100, RGB(0, 0, 0));
  EXPECT_LE(ink.right, 250);
  EXPECT_GE(ink.right, 244);
  EXPECT_GE(ink.left, 250 - one.cx - 1) << "the prefix mark is not drawn";
}

TEST(GdiText, KeptLinesDrawWhatThePainterDraws) {
  // The first drawing shapes and keeps the line, the second draws the kept
  // glyphs; both must give the painter's own pixels and advance. Decorated
  // fonts and control characters take the painter's path.
  struct Case {
    const wchar_t* text;
    int pixels;
    bool bold, italic, underline;
  };
  const Case cases[] = {
      {L"Camera 01", 17, false, false, false},
      {L"1,843,200 bps, 25 fps", 13, true, false, false},
      {L"AVWAy Te ffi", 20, false, true, false},
      {L"\u05e9\u05dc\u05d5\u05dd abc 12", 15, false, false, false},
      {L"\uce74\uba54\ub77c 01 \u65e5\u672c", 15, false, false, false},
      {L"In: 3", 15, true, false, true},
      {L"tab\there", 15, false, false, false},
  };
  for (const Case& c : cases) {
    const QString text = QString::fromWCharArray(c.text);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(c.pixels);
    font.setBold(c.bold);
    font.setItalic(c.italic);
    font.setUnderline(c.underline);
    QImage expected(260, 40, QImage::Format_RGB32);
    expected.fill(qRgb(40, 60, 80));
    {
      QPainter painter(&expected);
      painter.setFont(font);
      painter.setPen(QColor(255, 255, 0));
      painter.drawText(QPoint(3, 25), text);
    }
    // Pass 0 shapes the line and keeps it, and pass 1 draws the kept glyphs. Both passes must
    // match QPainter's pixels exactly and report the same advance as QFontMetrics.
    for (int pass = 0; pass < 2; ++pass) {
      QImage actual(260, 40, QImage::Format_RGB32);
      actual.fill(qRgb(40, 60, 80));
      {
        QPainter painter(&actual);
        painter.setPen(QColor(255, 255, 0));
        orvo::gdi::DrawLine(painter, QPoint(3, 25), font, text);
      }
      EXPECT_EQ(actual, expected) << text.toStdString() << ", pass " << pass;
      EXPECT_EQ(orvo::gdi::LineAdvance(font, text), QFontMetrics(font).horizontalAdvance(text)) << text.toStdString();
    }
  }
}

TEST(GdiWindowDc, DrawsIntoTheSurfaceAndHoldsItsLock) {
  orvo::test::TestWindow window;
  const HWND hwnd = window.GetSafeHwnd();
  ASSERT_NE(orvo::ui::SurfaceOf(hwnd), nullptr);
  std::atomic<bool> drawn{false}, release{false};
  // The worker keeps its CClientDC alive until release is set, so the surface's lock stays held
  // the whole time the probe runs.
  std::thread worker([&] {
    CClientDC dc(hwnd);
    dc.FillSolidRect(0, 0, 10, 10, RGB(0, 255, 0));
    drawn = true;
    while (!release) std::this_thread::yield();
  });
  while (!drawn) std::this_thread::yield();
  auto surface = orvo::ui::SurfaceOf(hwnd);
  std::atomic<bool> locked{true};
  std::thread probe([&] {
    // The probe only tries the lock, and it releases the lock again if it got it. Failing to get
    // it is the expected result.
    locked = !surface->lock().try_lock();
    if (!locked) surface->lock().unlock();
  });
  probe.join();
  EXPECT_TRUE(locked) << "the worker's DC holds the surface";
  release = true;
  worker.join();
  // Once the worker has joined, its DC is gone and the lock is free, so the main thread can take
  // it to read the image.
  std::lock_guard lock(surface->lock());
  // Masking keeps only the colour channels of the pixel and drops its top byte.
  EXPECT_EQ(surface->image().pixel(5, 5) & 0xFFFFFFu, 0x00FF00u);
}

TEST(GdiWindowDc, AGoneWindowGivesADcThatDrawsNothing) {
  CClientDC dc(static_cast<HWND>(nullptr));
  dc.FillSolidRect(0, 0, 5, 5, RGB(1, 1, 1));
  // A DC made for a null window has no target, so reading any pixel gives CLR_INVALID.
  EXPECT_EQ(dc.GetPixel(0, 0), CLR_INVALID);
}

}  // namespace
