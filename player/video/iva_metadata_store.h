// The analytics results of one camera: object boxes, analytics events and
// the line-crossing counter, filled by a reader thread of the view and
// drawn by the overlay renderer. The one record these share across
// threads, so it carries its own lock: hold `lock` (a RecursiveMutexLock)
// while reading or changing the lists and counters (GUARDED_BY).
#pragma once

#include <cstdint>

#include "platform/base/mutex.h"
#include "player/video/parsers/iva_report.h"

class IvaMetadataStore {
 public:
  IvaMetadataStore() = default;
  ~IvaMetadataStore();
  IvaMetadataStore(const IvaMetadataStore&) = delete;
  IvaMetadataStore& operator=(const IvaMetadataStore&) = delete;

  orvo::platform::RecursiveMutex lock;
  IvaObject* objects GUARDED_BY(lock) = nullptr;  // arrival order
  IvaEvent* events GUARDED_BY(lock) = nullptr;    // arrival order
  int32_t in GUARDED_BY(lock) = -1;
  int32_t out GUARDED_BY(lock) = -1;
  int32_t lineCrossStartX GUARDED_BY(lock) = -1;
  int32_t lineCrossStartY GUARDED_BY(lock) = -1;
  int32_t lineCrossEndX GUARDED_BY(lock) = -1;
  int32_t lineCrossEndY GUARDED_BY(lock) = -1;

  // The following expect the caller to hold `lock`.
  // Frees every entry of both lists.
  void FreeLists() REQUIRES(lock);
  // Appends copies at the tails (their `next` is ignored).
  void AppendObject(const IvaObject& object) REQUIRES(lock);
  void AppendEvent(const IvaEvent& event) REQUIRES(lock);
  // The six counters back to -1.
  void ResetCounters() REQUIRES(lock);

  // A whole report under the lock: the lists are replaced, and the counters
  // the report carries are set.
  void ReplaceWithReport(const IvaReport& report);
};
