/*
 * Page arithmetic for the device list: how many pages there are, where the page buttons start and
 * which devices a page shows.
 */
#include "devicemanager/devices/device_pages.h"

#include <algorithm>
#include <cmath>

int PageCount(int devices) {
  const int pages = static_cast<int>(std::ceil(static_cast<double>(devices) / DEVICES_PER_PAGE));
  // No devices still give one page.
  return std::clamp(pages, 1, MAX_PAGES);
}

int PageButtonsLeft(int pages, int buttonWidth, int windowWidth) {
  // Centres the buttons with 10-pixel gaps. Example: 3 buttons 80 wide in a window 500 wide give
  // (500 − 270 + 10) × 0.5 = 120.
  return static_cast<int>((windowWidth - pages * (buttonWidth + 10) + 10) * 0.5);
}

std::vector<DeviceRecord*> DevicesOfPage(DeviceRecord* const* head, int page) {
  std::vector<DeviceRecord*> devices;
  DeviceRecord* d = DeviceAt(head, DeviceIndexOfRow(page, 0));
  for (int row = 0; d && row < DEVICES_PER_PAGE; ++row, d = d->Next) devices.push_back(d);
  return devices;
}

bool IsReachedDirectly(const DeviceRecord& device) { return !IsTrueText(device.UseStreamingServer); }
