// The JPEG view's picture: the last decoded picture with its overlay drawn
// into a memory bitmap of its size (kept from one picture to the next),
// stretched over the view; a snapshot grabs that bitmap and saves it as a
// BMP file.

#include "platform/ui/gdi/dc.h"
#include "platform/ui/gdi/window_dc.h"
#include "player/controls/dib.h"
#include "player/playback/views/playback_wnd.h"
#include "player/video/bgr_rows_blit.h"
#include "player/video/snapshot_folder.h"

void CPlaybackWnd::OnPaint() {
  CPaintDC dc(this);
  CRect rect;
  GetClientRect(&rect);
  DrawPicture(&dc, rect);
}

void CPlaybackWnd::DrawPicture(CDC* target, const RECT& targetRect) {
  // Nothing is drawn before the first picture of a request was shown.
  if (!m_frameShown) return;
  bool hasFrame = false;
  CString timeText;
  {
    orvo::platform::MutexLock lock(m_shared->mutex);
    if (m_shared->newFrame) {
      // The decoded picture changes places with the one painted last: no
      // copy; the thread takes the old buffer for a later picture.
      m_paintRows.swap(m_shared->picture);
      m_paintWidth = m_shared->width;
      m_paintHeight = m_shared->height;
      m_shared->newFrame = false;
    }
    hasFrame = m_shared->hasFrame && !m_paintRows.empty();
    timeText = m_shared->timeText;
  }
  const int width = m_paintWidth > 0 ? m_paintWidth : 320;
  const int height = m_paintHeight > 0 ? m_paintHeight : 240;
  CDC& memory = m_canvas.Prepare(target, width, height);
  if (hasFrame) {
    // The picture covers the whole bitmap.
    BlitBgrRows(&memory, m_paintRows.data(), width, height);
    if (m_overlay) DrawOverlay(&memory, width, height, timeText);
  } else {
    memory.FillSolidRect(0, 0, width, height, RGB(0, 0, 0));
  }
  target->SetStretchBltMode(COLORONCOLOR);
  target->StretchBlt(targetRect.left, targetRect.top, targetRect.right - targetRect.left,
                     targetRect.bottom - targetRect.top, &memory, 0, 0, width, height, SRCCOPY);
  if (m_snapshotRequest) {
    auto snapshot = std::make_unique<CDib>();
    if (snapshot->CreateFromBitmap(m_canvas.Bitmap(), nullptr, 24, BI_RGB)) m_snapshot = std::move(snapshot);
    m_snapshotRequest = 0;
  }
}

void CPlaybackWnd::DrawOverlay(CDC* dc, int w, int h, const CString& timeText) {
  if (!m_overlayFont.GetSafeHandle())
    m_overlayFont.CreateFont(16, 0, 0, 0, 700, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0, L"Arial");
  CFont* previous = dc->SelectObject(&m_overlayFont);
  dc->SetBkMode(TRANSPARENT);
  const bool showTime = !timeText.IsEmpty() && IsOption(PLAYBACK_OPTION_TIME);
  RECT temperature{m_thermometer.width + 6, h - 18, 153, h - 2};
  // Black one pixel right and down, then white.
  dc->SetTextColor(RGB(0, 0, 0));
  if (showTime) dc->TextOut(3, 1, timeText);
  if (!m_temperatureText.IsEmpty()) dc->DrawText(m_temperatureText, &temperature, DT_BOTTOM | DT_SINGLELINE);
  dc->SetTextColor(RGB(255, 255, 255));
  if (showTime) dc->TextOut(2, 0, timeText);
  if (!m_temperatureText.IsEmpty()) {
    temperature = RECT{temperature.left - 1, temperature.top - 1, temperature.right - 1, temperature.bottom - 1};
    dc->DrawText(m_temperatureText, &temperature, DT_BOTTOM | DT_SINGLELINE);
    if (IsOption(PLAYBACK_OPTION_THERMOMETER)) DrawViewIcon(dc, m_thermometer, 2, h - m_thermometer.height - 2);
  }
  if (m_eventMask != 0 && IsOption(PLAYBACK_OPTION_EVENT_ICONS)) {
    for (int i = 0; i < 4; ++i)
      if (m_eventMask & (1 << i))
        DrawViewIcon(dc, m_lamp, w - m_lamp.width - 3, h - (m_lamp.height + 3) * (i + 1) - m_motion.height - 3);
    if (m_eventMask & 0x20) DrawViewIcon(dc, m_motion, w - m_motion.width - 3, h - m_motion.height - 3);
  }
  dc->SelectObject(previous);
}

int CPlaybackWnd::SaveSnapshot() {
  m_snapshotRequest = 1;
  if (GetSafeHwnd()) {
    CClientDC dc(this);
    CRect rect;
    GetClientRect(&rect);
    DrawPicture(&dc, rect);
  }
  m_snapshotRequest = 0;
  if (!m_snapshot) return 0;
  SaveSnapshotFile(GetSafeHwnd(), L"bmp",
                   [this](const CString& path) { return m_snapshot->SaveBmpFile(path) == kDibSuccess; });
  return 0;
}
