// The overlay record of the video renderer: what the views ask it to draw
// over every picture. The renderer keeps it under a lock of its own and
// hands the driver a copy for each picture.
#pragma once

#include <cstdint>

#include "platform/ui/gdi/gdi_objects.h"

class IvaMetadataStore;

struct OverlayBitmap {
  HBITMAP bitmap = nullptr;
  int width = 0;
  int height = 0;
};

constexpr int kOverlayTextLines = 6;
constexpr int kOverlayTextCapacity = 128;  // 127 characters and a terminator

struct RenderOverlayState {
  // 0 top left (flag 1); 1 not drawn; 2 top right (flag 2); 3 bottom right,
  // red (flag 4); 4 bottom line, 18-pixel font (flag 4); 5 centred message
  // in a dark box (flag 6).
  wchar_t textLine[kOverlayTextLines][kOverlayTextCapacity] = {};
  wchar_t faceName[kOverlayTextCapacity] = L"Arial";
  uint32_t eventWord = 0;      // bit 5 (0x20): motion
  uint32_t overlayFlags = 0;   // flag n is bit n-1
  const uint8_t* motionAreaMask = nullptr;  // 2 bytes; replaces all other overlays
  int fontHeight = 20;
  int fontWeight = 400;
  uint8_t selected = 0;
  IvaMetadataStore* analyticsStore = nullptr;
  const uint32_t* motionMap = nullptr;  // 24 words of 32 cells
  int countingLine[4] = {-1, -1, -1, -1};  // x1, y1, x2, y2 in 1/65535 of the picture
  int zoomRect[4] = {-1, -1, -1, -1};      // left, top, right, bottom in window client pixels
  uint8_t zoom = 0;
  int batteryLevel = -1;
  int charging = 0;
  OverlayBitmap temperatureIcon, alarmIcon, motionIcon, batteryIcon, chargeIcon;

  bool Flag(int n) const { return n >= 1 && n <= 32 && (overlayFlags & (1u << (n - 1))) != 0; }
};
