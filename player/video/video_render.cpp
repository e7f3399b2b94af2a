/*
 * Implements the renderer base's class-name tests and its overlay setters. Each setter takes
 * overlayLock_, writes one part of the shared overlay record and returns, and OverlaySnapshot
 * copies the whole record under the same lock, so a draw works from a copy that no setter can
 * change halfway. Icon setters store the handle together with the size read from the bitmap.
 * Pointers set here (the motion area mask, the motion map, the analytics store) are stored as
 * given; only the address is kept.
 */
#include "player/video/video_render.h"

#include <cstring>
#include <string_view>

#include "platform/base/textconv.h"

namespace UMC {
namespace {

// Reads the size from the bitmap object. A null handle or a failed GetObject keeps the handle but
// leaves width and height as OverlayBitmap default-constructs them.
OverlayBitmap DescribeBitmap(HBITMAP bitmap) {
  OverlayBitmap icon;
  icon.bitmap = bitmap;
  BITMAP info;
  if (bitmap && GetObject(bitmap, sizeof(info), &info)) {
    icon.width = info.bmWidth;
    icon.height = info.bmHeight;
  }
  return icon;
}

}  // namespace

// A null name answers false before a string_view is built, since a string_view cannot be made from
// a null pointer.
bool MediaReceiver::IsClass(const char* name) const { return name && std::string_view(name) == "MediaReceiver"; }
bool MediaReceiver::IsKindOf(const char* name) const { return IsClass(name); }
// True for VideoRender's own name or for any name the base accepts, so "MediaReceiver" matches as
// well.
bool VideoRender::IsKindOf(const char* name) const {
  return (name && std::string_view(name) == "VideoRender") || MediaReceiver::IsKindOf(name);
}

Status VideoRender::SetTemperatureIcon(HBITMAP bitmap) {
  orvo::platform::MutexLock lock(overlayLock_);
  overlay_.temperatureIcon = DescribeBitmap(bitmap);
  return kStatusOk;
}

Status VideoRender::SetMotionIcon(HBITMAP bitmap) {
  orvo::platform::MutexLock lock(overlayLock_);
  overlay_.motionIcon = DescribeBitmap(bitmap);
  return kStatusOk;
}

Status VideoRender::SetAlarmIcon(HBITMAP bitmap) {
  orvo::platform::MutexLock lock(overlayLock_);
  overlay_.alarmIcon = DescribeBitmap(bitmap);
  return kStatusOk;
}

Status VideoRender::SetBatteryIcons(HBITMAP battery, HBITMAP charge) {
  orvo::platform::MutexLock lock(overlayLock_);
  overlay_.batteryIcon = DescribeBitmap(battery);
  overlay_.chargeIcon = DescribeBitmap(charge);
  return kStatusOk;
}

// Flags are numbered 1 to 32 and map to bits 0 to 31. For example, n = 3 sets or clears bit 2
// (value 4). An out-of-range n fails before the lock is taken, which also keeps the shift below
// 32.
Status VideoRender::SetOverlayFlag(int n, int on) {
  if (n < 1 || n > 32) return kStatusFailed;
  orvo::platform::MutexLock lock(overlayLock_);
  if (on) overlay_.overlayFlags |= 1u << (n - 1);
  else overlay_.overlayFlags &= ~(1u << (n - 1));
  return kStatusOk;
}

// No range check is made here; any true result of Flag is folded to 1.
int VideoRender::GetOverlayFlag(int n) {
  orvo::platform::MutexLock lock(overlayLock_);
  return overlay_.Flag(n) ? 1 : 0;
}

Status VideoRender::SetOverlayFont(int height, int weight) {
  orvo::platform::MutexLock lock(overlayLock_);
  overlay_.fontHeight = height;
  overlay_.fontWeight = weight;
  return kStatusOk;
}

Status VideoRender::SetMotionAreaMask(const uint8_t* mask) {
  orvo::platform::MutexLock lock(overlayLock_);
  overlay_.motionAreaMask = mask;
  return kStatusOk;
}

Status VideoRender::SetSelected(uint8_t selected) {
  orvo::platform::MutexLock lock(overlayLock_);
  overlay_.selected = selected;
  return kStatusOk;
}

Status VideoRender::SetMotionMap(const uint32_t* map) {
  orvo::platform::MutexLock lock(overlayLock_);
  overlay_.motionMap = map;
  return kStatusOk;
}

// The line is stored as four ints in x1, y1, x2, y2 order, and exactly that many bytes are copied
// into countingLine.
Status VideoRender::SetCrossingLine(int x1, int y1, int x2, int y2) {
  orvo::platform::MutexLock lock(overlayLock_);
  const int line[4] = {x1, y1, x2, y2};
  std::memcpy(overlay_.countingLine, line, sizeof(line));
  return kStatusOk;
}

// Stored in left, top, right, bottom order, like the crossing line.
Status VideoRender::SetZoomRect(int left, int top, int right, int bottom) {
  orvo::platform::MutexLock lock(overlayLock_);
  const int rect[4] = {left, top, right, bottom};
  std::memcpy(overlay_.zoomRect, rect, sizeof(rect));
  return kStatusOk;
}

Status VideoRender::EnableZoom(uint8_t zoom) {
  orvo::platform::MutexLock lock(overlayLock_);
  overlay_.zoom = zoom;
  return kStatusOk;
}

// Indices outside 0 to kOverlayTextLines - 1 are ignored. A null text copies an empty string, so
// the line is cleared rather than left as it was.
void VideoRender::SetTextLine(int n, const wchar_t* text) {
  if (n < 0 || n >= kOverlayTextLines) return;
  orvo::platform::MutexLock lock(overlayLock_);
  orvo::platform::CopyWide(overlay_.textLine[n], kOverlayTextCapacity, text ? text : L"");
}

void VideoRender::SetFaceName(const wchar_t* face) {
  orvo::platform::MutexLock lock(overlayLock_);
  orvo::platform::CopyWide(overlay_.faceName, kOverlayTextCapacity, face ? face : L"");
}

void VideoRender::SetEventWord(uint32_t word) {
  orvo::platform::MutexLock lock(overlayLock_);
  overlay_.eventWord = word;
}

void VideoRender::SetBatteryState(int level, int charging) {
  orvo::platform::MutexLock lock(overlayLock_);
  overlay_.batteryLevel = level;
  overlay_.charging = charging;
}

void VideoRender::SetAnalyticsStore(IvaMetadataStore* store) {
  orvo::platform::MutexLock lock(overlayLock_);
  overlay_.analyticsStore = store;
}

// Because the record is returned by value, a later setter call never changes a draw's copy.
// Pointer members in the copy still refer to the caller's data.
RenderOverlayState VideoRender::OverlaySnapshot() {
  orvo::platform::MutexLock lock(overlayLock_);
  return overlay_;
}

}  // namespace UMC
