// What a camera's analytics report carries: object boxes, analytics events
// and the line-crossing counters. Plain records, read from the camera's
// reports and kept by the view's analytics store.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

// One analytics box; coordinates in 1/65535 of the picture.
struct IvaObject {
  int32_t id = 0;
  int32_t bBoxLeftCol = 0;
  int32_t bBoxTopCol = 0;
  int32_t bBoxWidth = 0;
  int32_t bBoxHeight = 0;
  wchar_t distance[4] = {};  // at most 3 characters
  IvaObject* next = nullptr;
};

struct IvaEvent {
  int32_t type = 0;
  int32_t unused = 0;
  int32_t objectId = 0;
  wchar_t description[32] = {};  // at most 31 characters
  IvaEvent* next = nullptr;
};

// What one complete analytics report carries; counters it does not carry
// stay unset.
struct IvaReport {
  std::vector<IvaObject> objects;
  std::vector<IvaEvent> events;
  std::optional<int32_t> in, out;
  std::optional<int32_t> lineCrossStartX, lineCrossStartY, lineCrossEndX, lineCrossEndY;
};
