// The device list shows sixteen devices to a page and at most ten pages.
#pragma once

#include <vector>

#include "devicemanager/devices/records/device_record.h"

constexpr int DEVICES_PER_PAGE = 16;
constexpr int MAX_PAGES = 10;

// ceil(devices / 16), limited to 1 to 10.
int PageCount(int devices);
// Left edge of the first page button: (W - pages x (w + 10) + 10) / 2,
// truncated, for buttons of width w in a window W wide.
int PageButtonsLeft(int pages, int buttonWidth, int windowWidth);
// Device index of a row of the shown page.
inline int DeviceIndexOfRow(int page, int row) { return page * DEVICES_PER_PAGE + row; }
// The devices of a page, in row order.
std::vector<DeviceRecord*> DevicesOfPage(DeviceRecord* const* head, int page);
// Whether a device is asked directly (and so probed): its
// UseStreamingServer is neither "true" nor "yes".
bool IsReachedDirectly(const DeviceRecord& device);
