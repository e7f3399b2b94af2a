// The analytics results of one camera: object boxes, analytics events and
// the line-crossing counter, filled by a reader thread of the view and
// drawn by the overlay renderer. The one record these share across
// threads, so it carries its own lock: hold `lock` (a RecursiveMutexLock)
// while reading or changing the lists and counters (GUARDED_BY).
// ReplaceWithReport builds a report's lists before it takes the lock and
// frees the lists they replace after letting it go, so the renderer, which
// takes the lock for every picture, waits only for the heads to change,
// however many entries a camera reports. The store lives in what the view
// shares with its threads, so it goes when the last of them lets go.
#pragma once

#include <atomic>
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
  // The six counters back to -1.
  void ResetCounters() REQUIRES(lock);

  // A whole report at once: readers see either the lists before it or both
  // of its lists, in arrival order; the counters the report carries are set
  // with them. Takes `lock` itself, only to put the new lists in place.
  void ReplaceWithReport(const IvaReport& report);

  // Links written or followed while building reports' lists, so a test can
  // tell a list built in one pass from one walked again for every entry.
  long ListStepsForTesting() const { return listSteps_.load(std::memory_order_relaxed); }

 private:
  std::atomic<long> listSteps_{0};
};
