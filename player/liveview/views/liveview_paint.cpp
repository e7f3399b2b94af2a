// The picture of a Motion-JPEG view: the decoded picture (or the state
// before one) drawn with its overlays into a memory bitmap of the
// picture's size, then stretched over the view.

#include "platform/ui/gdi/dc.h"
#include "platform/ui/gdi/window_dc.h"
#include "player/controls/dib.h"
#include "player/liveview/views/liveview_wnd.h"
#include "player/video/bgr_rows_blit.h"

namespace {

// The size of the memory picture until the first picture has been painted.
constexpr int kNoPictureWidth = 320;
constexpr int kNoPictureHeight = 240;

// `text` in black one pixel right and down, then in white.
void ShadowText(CDC* dc, const CString& text, RECT white, UINT format) {
  RECT shadow = {white.left + 1, white.top + 1, white.right + 1, white.bottom + 1};
  dc->SetTextColor(RGB(0, 0, 0));
  dc->DrawText(text, &shadow, format);
  dc->SetTextColor(RGB(255, 255, 255));
  dc->DrawText(text, &white, format);
}

}  // namespace

void CLiveviewWnd::OnPaint() {
  CPaintDC dc(this);
  CRect rect;
  // While the full view runs the picture goes to the full-screen dialog.
  if (m_fullScreenHost && m_fullScreenHost->GetSafeHwnd()) {
    // The picture is drawn through a client DC of the dialog, and the view's own paint DC only
    // ends its paint.
    CClientDC host(m_fullScreenHost);
    m_fullScreenHost->GetClientRect(&rect);
    DrawPicture(&host, rect);
    return;
  }
  GetClientRect(&rect);
  DrawPicture(&dc, rect);
}

void CLiveviewWnd::DrawPicture(CDC* target, const RECT& targetRect) {
  // Nothing is drawn before BeginStreaming sets m_started.
  if (!m_started) return;
  const bool hasPicture = m_mjpeg.TakePicture();
  // Overlays need a reported picture (hasPicture), but rows painted earlier are still blitted when
  // none is reported.
  const bool painted = m_mjpeg.PaintWidth() > 0;
  const int width = painted ? m_mjpeg.PaintWidth() : kNoPictureWidth;
  const int height = painted ? m_mjpeg.PaintHeight() : kNoPictureHeight;

  CDC memory;
  memory.CreateCompatibleDC(target);
  CBitmap bitmap;
  bitmap.CreateCompatibleBitmap(target, width, height);
  CBitmap* oldBitmap = memory.SelectObject(&bitmap);
  // White shows wherever no rows are blitted.
  memory.FillSolidRect(0, 0, width, height, RGB(255, 255, 255));
  CFont* oldFont = memory.SelectObject(&m_font);
  memory.SetTextColor(RGB(255, 255, 255));
  memory.SetBkColor(RGB(0, 0, 0));
  if (painted) {
    BlitBgrRows(&memory, m_mjpeg.PaintRows(), width, height);
  }
  if (hasPicture) {
    // A tile shows the option overlays; a single view shows only the header time.
    if (m_tileMode)
      DrawOverlay(&memory, width, height);
    else
      memory.TextOut(2, 0, m_mjpeg.HeaderTime());
    if (m_motionSetup) {
      DrawMotionGrid(&memory, width, height);
      // The stored size is the target's size, not the bitmap's, because ChangeMotionCell maps
      // mouse points in view pixels.
      StoreGridSize(targetRect.right - targetRect.left, targetRect.bottom - targetRect.top);
    }
  } else if (m_tileMode) {
    // In a tile with no picture yet, m_statusText, for example the failure text set by
    // OnReaderFailed, sits in the bottom-right corner.
    if (IsOption(OPTION_STATE_TEXT)) {
      CFont bold;
      bold.CreateFont(16, 0, 0, 0, 700, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0, L"Arial");
      CFont* previous = memory.SelectObject(&bold);
      memory.SetBkMode(TRANSPARENT);
      ShadowText(&memory, m_statusText, RECT{width - 153, height - 19, width - 3, height - 3},
                 DT_RIGHT | DT_BOTTOM | DT_SINGLELINE);
      memory.SelectObject(previous);
    }
  } else {
    memory.TextOut(0, 0, m_connectingText);
  }
  target->SetStretchBltMode(COLORONCOLOR);
  // The bitmap is scaled to the target, so 320×240 drawn into 640×480 doubles each pixel.
  target->StretchBlt(targetRect.left, targetRect.top, targetRect.right - targetRect.left,
                     targetRect.bottom - targetRect.top, &memory, 0, 0, width, height, SRCCOPY);

  memory.SelectObject(oldFont);
  // The bitmap is deselected before CreateFromBitmap reads it.
  memory.SelectObject(oldBitmap);
  // A snapshot is the bitmap at the picture's own size with its overlays, not the stretched view,
  // and none is taken during a full view. The request is cleared even when creation fails, and
  // m_snapshot is then left as it was.
  if (m_snapshotRequest && !m_fullView) {
    auto snapshot = std::make_unique<CDib>();
    if (snapshot->CreateFromBitmap(bitmap, nullptr, 24, BI_RGB)) m_snapshot = std::move(snapshot);
    m_snapshotRequest = 0;
  }
}

void CLiveviewWnd::DrawOverlay(CDC* dc, int w, int h) {
  CFont bold;
  bold.CreateFont(16, 0, 0, 0, 700, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0, L"Arial");
  CFont* previous = dc->SelectObject(&bold);
  dc->SetBkMode(TRANSPARENT);
  // Each overlay needs both its option bit and something to show.
  if (IsOption(OPTION_FRAME_RATE) && !m_statisticsText.IsEmpty())
    ShadowText(dc, m_statisticsText, RECT{2, 0, w, h}, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOCLIP);
  if (IsOption(OPTION_TEMPERATURE) && !m_temperatureText.IsEmpty()) {
    const int iconW = m_temperatureIcon.width;
    ShadowText(dc, m_temperatureText, RECT{iconW + 5, h - 19, 152, h - 3}, DT_LEFT | DT_BOTTOM | DT_SINGLELINE);
    DrawViewIcon(dc, m_temperatureIcon, 2, h - m_temperatureIcon.height - 2);
  }
  if (IsOption(OPTION_STATE_TEXT) && !m_stateText.IsEmpty())
    ShadowText(dc, m_stateText, RECT{w - 153, h - 19, w - 3, h - 3}, DT_RIGHT | DT_BOTTOM | DT_SINGLELINE);
  if (IsOption(OPTION_EVENT_ICONS) && m_eventWord != 0) {
    // Input icons stack upward above the motion icon: with 16-pixel icons and h = 240, bit 0 sits
    // at y 202 and bit 1 at 183.
    for (int bit = 0; bit < 4; ++bit)
      if (m_eventWord & (1 << bit))
        DrawViewIcon(dc, m_inputIcon, w - m_inputIcon.width - 3,
                 h - (m_inputIcon.height + 3) * (bit + 1) - m_motionIcon.height - 3);
    if (m_eventWord & EVENT_MOTION) DrawViewIcon(dc, m_motionIcon, w - m_motionIcon.width - 3, h - m_motionIcon.height - 3);
  }
  dc->SelectObject(previous);
}
