// DCs on the screen: a copy of what the primary screen shows, taken when
// the DC is made (the source of screen captures), and the DC lookup by
// window.
#pragma once

#include "platform/ui/gdi/dc.h"

class CScreenDC : public CDC {
 public:
  CScreenDC();
};

// Null window: a new screen DC; else a client DC of the window. Give it
// back with ReleaseDC.
HDC GetDC(HWND window);
int ReleaseDC(HWND window, HDC dc);
// "DISPLAY": a new screen DC, freed with DeleteDC; other drivers: null.
HDC CreateDCW(LPCWSTR driver, LPCWSTR device, LPCWSTR output, const void* mode);
BOOL DeleteDC(HDC dc);
