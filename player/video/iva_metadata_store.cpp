#include "player/video/iva_metadata_store.h"

#include <utility>
#include <vector>

namespace {

template <class Entry>
void FreeList(Entry*& head) {
  while (head) {
    Entry* next = head->next;
    delete head;
    head = next;
  }
}

// Copies of the entries in their order (their `next` is ignored), linked at
// a kept end: a camera's report can carry tens of thousands of entries.
template <class Entry>
Entry* BuildList(const std::vector<Entry>& entries, std::atomic<long>& steps) {
  Entry* head = nullptr;
  Entry** tail = &head;
  for (const Entry& entry : entries) {
    *tail = new Entry(entry);
    (*tail)->next = nullptr;
    tail = &(*tail)->next;
    steps.fetch_add(1, std::memory_order_relaxed);
  }
  return head;
}

}  // namespace

IvaMetadataStore::~IvaMetadataStore() {
  orvo::platform::RecursiveMutexLock guard(lock);
  FreeLists();
}

void IvaMetadataStore::FreeLists() {
  FreeList(objects);
  FreeList(events);
}

void IvaMetadataStore::ResetCounters() {
  in = out = -1;
  lineCrossStartX = lineCrossStartY = lineCrossEndX = lineCrossEndY = -1;
}

void IvaMetadataStore::ReplaceWithReport(const IvaReport& report) {
  IvaObject* newObjects = BuildList(report.objects, listSteps_);
  IvaEvent* newEvents = BuildList(report.events, listSteps_);
  {
    orvo::platform::RecursiveMutexLock guard(lock);
    std::swap(objects, newObjects);
    std::swap(events, newEvents);
    if (report.in) in = *report.in;
    if (report.out) out = *report.out;
    if (report.lineCrossStartX) lineCrossStartX = *report.lineCrossStartX;
    if (report.lineCrossStartY) lineCrossStartY = *report.lineCrossStartY;
    if (report.lineCrossEndX) lineCrossEndX = *report.lineCrossEndX;
    if (report.lineCrossEndY) lineCrossEndY = *report.lineCrossEndY;
  }
  // The replaced lists, freed outside the lock for the same reason.
  FreeList(newObjects);
  FreeList(newEvents);
}
