// The analytics results of one camera: object boxes, analytics events and
// the line-crossing counter, filled by a reader thread of the view and
// drawn by the overlay renderer. The one record these share across
// threads, so it carries its own lock: hold `lock` while reading or
// changing the lists and counters.
#pragma once

#include <cstdint>

#include "platform/base/thread.h"
#include "player/video/parsers/iva_report.h"

class IvaMetadataStore {
 public:
  IvaMetadataStore() = default;
  ~IvaMetadataStore();
  IvaMetadataStore(const IvaMetadataStore&) = delete;
  IvaMetadataStore& operator=(const IvaMetadataStore&) = delete;

  IvaObject* objects = nullptr;  // arrival order
  IvaEvent* events = nullptr;    // arrival order
  int32_t in = -1;
  int32_t out = -1;
  int32_t lineCrossStartX = -1;
  int32_t lineCrossStartY = -1;
  int32_t lineCrossEndX = -1;
  int32_t lineCrossEndY = -1;
  CCriticalSection lock;

  // The following expect the caller to hold `lock`.
  // Frees every entry of both lists.
  void FreeLists();
  // Appends copies at the tails (their `next` is ignored).
  void AppendObject(const IvaObject& object);
  void AppendEvent(const IvaEvent& event);
  // The six counters back to -1.
  void ResetCounters();

  // A whole report under the lock: the lists are replaced, and the counters
  // the report carries are set.
  void ReplaceWithReport(const IvaReport& report);
};
