/*
 * Makes DCs over a copy of the primary screen or over a window's client area, and hands them out
 * by handle. ReleaseDC and DeleteDC free one by deleting the CDC its handle maps back to.
 */
#include "platform/ui/gdi/screen_dc.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <cwchar>
#include <new>

#include "platform/ui/gdi/window_dc.h"

CScreenDC::CScreenDC() {
  QImage shown;
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    shown = screen->grabWindow(0).toImage();
    // A failed grab still gives a black picture of the screen's size. With no primary screen at
    // all, the DC gets no target.
    if (shown.isNull()) {
      shown = QImage(screen->geometry().size(), QImage::Format_RGB32);
      shown.fill(0xFF000000u);
    }
  }
  if (!shown.isNull()) SetTarget(std::make_shared<QImage>(shown.convertToFormat(QImage::Format_RGB32)));
}

HDC GetDC(HWND window) {
  CDC* dc = window ? static_cast<CDC*>(new (std::nothrow) CClientDC(window)) : new (std::nothrow) CScreenDC;
  return dc ? dc->GetSafeHdc() : nullptr;
}

int ReleaseDC(HWND, HDC dc) {
  if (!dc) return 0;
  delete CDC::FromHandle(dc);
  return 1;
}

HDC CreateDCW(LPCWSTR driver, LPCWSTR, LPCWSTR, const void*) {
  if (!driver || std::wcscmp(driver, L"DISPLAY") != 0) return nullptr;
  return GetDC(nullptr);
}

BOOL DeleteDC(HDC dc) { return ReleaseDC(nullptr, dc); }
