// Analytics boxes, the counting line with its labels, and the zoom
// selection of the overlay.
#include <cmath>
#include <cwchar>

#include "player/video/iva_metadata_store.h"
#include "player/video/overlay_drawing.h"
#include "player/video/overlay_label_cache.h"

namespace {

constexpr COLORREF kYellow = RGB(255, 255, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);

// A coordinate in 1/65535 of `span` + 1 pixels, rounded half up.
int Scale(int value, int span) {
  // Maps 0..65535 onto 0..span-1: with span 640, 65535 gives 639 and 32768 gives 319.505 + 0.5,
  // truncated to 320.
  return static_cast<int>(std::trunc(value * static_cast<double>(span - 1) / 65535.0 + 0.5));
}

// "<distance> m" from the record's three characters, or "" without one.
void FormatDistance(wchar_t (&label)[8], const wchar_t (&distance)[4]) {
  // Copies at most three characters, stopping at the first null, so the label fills at most 6 of
  // its 8 places; "12" becomes "12 m".
  int length = 0;
  while (length < 3 && distance[length]) {
    label[length] = distance[length];
    ++length;
  }
  // An empty distance gives an empty label, which DrawAnalyticsBoxes takes as nothing to draw.
  if (length > 0) {
    label[length++] = L' ';
    label[length++] = L'm';
  }
  label[length] = L'\0';
}

}  // namespace

void CreateAnalyticsLabelFont(CFont& font) {
  font.CreateFont(15, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                  DEFAULT_QUALITY, VARIABLE_PITCH, L"Arial");
}

void DrawAnalyticsBoxes(CDC& dc, IvaMetadataStore* store, const RECT& rect, OverlayLabelCache* labels) {
  if (!store) return;
  CPen yellow(PS_SOLID, 1, kYellow);
  CPen* previousPen = dc.SelectObject(&yellow);
  // Drawn in place, the labels take the font here and the DC's alignment.
  CFont font;
  CFont* previousFont = nullptr;
  if (!labels) {
    CreateAnalyticsLabelFont(font);
    previousFont = dc.SelectObject(&font);
  }
  dc.SetBkMode(TRANSPARENT);
  // Read once and passed to the cache, which keys each label on its alignment.
  const UINT alignment = dc.GetTextAlign();
  const int spanX = rect.right - rect.left;
  const int spanY = rect.bottom - rect.top;
  {
    // Held for the whole walk: ReplaceWithReport swaps the heads under this lock, so the walk
    // never follows entries it frees.
    orvo::platform::RecursiveMutexLock lock(store->lock);
    for (const IvaObject* object = store->objects; object; object = object->next) {
      const int x = Scale(object->bBoxLeftCol, spanX);
      const int y = Scale(object->bBoxTopCol, spanY);
      const int w = Scale(object->bBoxWidth, spanX);
      const int h = Scale(object->bBoxHeight, spanY);
      // Four lines closing on the start; the right and bottom edges at x + w - 1 and y + h - 1
      // make the box w by h pixels.
      dc.MoveTo(x, y);
      dc.LineTo(x + w - 1, y);
      dc.LineTo(x + w - 1, y + h - 1);
      dc.LineTo(x, y + h - 1);
      dc.LineTo(x, y);
      wchar_t label[8];
      FormatDistance(label, object->distance);
      if (!label[0]) continue;
      // The label sits 15 pixels above the box, the font's height, so it rests on the top edge.
      if (labels)
        labels->Draw(dc, label, x, y - 15, alignment, kYellow);
      else
        DrawShadowedText(dc, label, x, y - 15, kYellow);
    }
  }
  dc.SelectObject(previousPen);
  if (previousFont) dc.SelectObject(previousFont);
}

void FormatLabel(wchar_t (&buffer)[kLabelCapacity], const wchar_t* name, int value) {
  // A negative count, such as the -1 of a reset store, shows the name alone; 7 gives "In: 7".
  if (value < 0)
    std::swprintf(buffer, kLabelCapacity, L"%ls", name);
  else
    std::swprintf(buffer, kLabelCapacity, L"%ls: %d", name, value);
}

void DrawShadowedText(CDC& dc, const wchar_t* text, int x, int y, COLORREF color) {
  const int length = static_cast<int>(std::wcslen(text));
  // The shadow goes first, so the coloured text lies over it; the DC keeps the last colour set.
  dc.SetTextColor(RGB(0, 0, 0));
  dc.TextOut(x + 1, y + 1, text, length);
  dc.SetTextColor(color);
  dc.TextOut(x, y, text, length);
}

void DrawShadowedLabel(CDC& dc, const wchar_t* text, int x, int y, UINT alignment, COLORREF color) {
  CFont font;
  CreateAnalyticsLabelFont(font);
  CFont* previousFont = dc.SelectObject(&font);
  dc.SetBkMode(TRANSPARENT);
  const UINT previousAlignment = dc.SetTextAlign(alignment);
  DrawShadowedText(dc, text, x, y, color);
  dc.SetTextAlign(previousAlignment);
  dc.SelectObject(previousFont);
}

void DrawCountingLine(IvaMetadataStore* store, const int first[2], const int second[2], CDC& dc, const RECT& rect,
                      OverlayLabelCache* labels) {
  if (!store) return;
  int in, out, line[4];
  {
    // The counts and line are copied under the lock and drawn after letting it go, so the reader
    // thread does not wait on the drawing.
    orvo::platform::RecursiveMutexLock lock(store->lock);
    in = store->in;
    out = store->out;
    line[0] = store->lineCrossStartX;
    line[1] = store->lineCrossStartY;
    line[2] = store->lineCrossEndX;
    line[3] = store->lineCrossEndY;
  }
  // A store line with any negative coordinate is unset, so the caller's points stand in; if those
  // are unset too, nothing is drawn, labels included.
  if (line[0] < 0 || line[1] < 0 || line[2] < 0 || line[3] < 0) {
    line[0] = first[0];
    line[1] = first[1];
    line[2] = second[0];
    line[3] = second[1];
    if (line[0] < 0 || line[1] < 0 || line[2] < 0 || line[3] < 0) return;
  }
  const int spanX = rect.right - rect.left;
  const int spanY = rect.bottom - rect.top;
  const int x1 = Scale(line[0], spanX), y1 = Scale(line[1], spanY);
  const int x2 = Scale(line[2], spanX), y2 = Scale(line[3], spanY);

  const auto label = [&](const wchar_t* text, int x, int y, UINT alignment) {
    if (labels)
      labels->Draw(dc, text, x, y, alignment, kRed);
    else
      DrawShadowedLabel(dc, text, x, y, alignment, kRed);
  };
  CPen red(PS_SOLID, 2, kRed);
  CPen* previousPen = dc.SelectObject(&red);
  CGdiObject* previousBrush = dc.SelectStockObject(NULL_BRUSH);
  dc.MoveTo(x1, y1);
  dc.LineTo(x2, y2);

  const double dx = x2 - x1, dy = y2 - y1;
  const double length = std::hypot(dx, dy);
  wchar_t inLabel[kLabelCapacity], outLabel[kLabelCapacity];
  FormatLabel(inLabel, L"In", in);
  FormatLabel(outLabel, L"Out", out);
  if (length > 0) {
    // (ux, uy) is the unit direction; for a line left to right (ux 1, uy 0) the tick goes 12.5
    // pixels down from the midpoint and the arrow 25 pixels up.
    const double ux = dx / length, uy = dy / length;
    const double mx = std::floor(x1 + dx / 2), my = std::floor(y1 + dy / 2);
    // The short tick across the line, and the arrow pointing "in".
    dc.MoveTo(static_cast<int>(mx), static_cast<int>(my));
    dc.LineTo(static_cast<int>(mx - 12.5 * uy), static_cast<int>(my + 12.5 * ux));
    const double ax = mx + 25 * uy, ay = my - 25 * ux;
    dc.MoveTo(static_cast<int>(mx), static_cast<int>(my));
    dc.LineTo(static_cast<int>(ax), static_cast<int>(ay));
    // The arrow's vector, floored; the barbs run from its tip to points 5 pixels either side of
    // its middle: left to right, aX 0, aY -25, barbs ending at (mx ± 5, my - 12.5).
    const double aX = std::floor(ax - mx), aY = std::floor(ay - my);
    const double aLength = std::hypot(aX, aY);
    if (aLength > 0) {
      const double vx = aX / aLength, vy = aY / aLength;
      const double cx = mx + aX / 2, cy = my + aY / 2;
      dc.MoveTo(static_cast<int>(ax), static_cast<int>(ay));
      dc.LineTo(static_cast<int>(cx - 5 * vy), static_cast<int>(cy + 5 * vx));
      dc.MoveTo(static_cast<int>(ax), static_cast<int>(ay));
      dc.LineTo(static_cast<int>(cx + 5 * vy), static_cast<int>(cy - 5 * vx));
    }
    // "In" sits 12.5 pixels off the end point, "Out" off the start, each left-aligned when its
    // point lies right of its end, else right-aligned; left to right, both sit below their ends,
    // right-aligned.
    const int inX = static_cast<int>(x2 + 12.5 * uy), inY = static_cast<int>(y2 + 12.5 * ux);
    const int outX = static_cast<int>(x1 - 12.5 * uy), outY = static_cast<int>(y1 + 12.5 * ux);
    label(inLabel, inX, inY, inX > x2 ? TA_LEFT : TA_RIGHT);
    label(outLabel, outX, outY, outX > x1 ? TA_LEFT : TA_RIGHT);
  } else {
    // Both points coincide: no direction, so "In" goes right and "Out"
    // left of the point.
    label(inLabel, x2 + 12, y2, TA_LEFT);
    label(outLabel, x1 - 12, y1, TA_RIGHT);
  }
  dc.SelectObject(previousBrush);
  dc.SelectObject(previousPen);
}

void DrawZoomSelection(const int zoomRect[4], CDC& dc, int width, int height, int windowWidth, int windowHeight) {
  // Every coordinate must be set and the window non-empty, which also keeps the divisions below
  // from dividing by zero.
  for (int i = 0; i < 4; ++i)
    if (zoomRect[i] < 0) return;
  if (windowWidth <= 0 || windowHeight <= 0) return;
  // Integer scaling from window pixels to the surface: x 100 in a 640-wide window over a 1280-wide
  // surface becomes 200.
  const RECT scaled{zoomRect[0] * width / windowWidth, zoomRect[1] * height / windowHeight,
                    zoomRect[2] * width / windowWidth, zoomRect[3] * height / windowHeight};
  dc.SetTextColor(RGB(0, 0, 0));
  dc.DrawFocusRect(&scaled);
}
