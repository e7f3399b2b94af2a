#include "player/video/iva_metadata_store.h"

namespace {

template <class Entry>
void FreeList(Entry*& head) {
  while (head) {
    Entry* next = head->next;
    delete head;
    head = next;
  }
}

template <class Entry>
void AppendCopy(Entry*& head, const Entry& entry) {
  Entry** tail = &head;
  while (*tail) tail = &(*tail)->next;
  *tail = new Entry(entry);
  (*tail)->next = nullptr;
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

void IvaMetadataStore::AppendObject(const IvaObject& object) { AppendCopy(objects, object); }
void IvaMetadataStore::AppendEvent(const IvaEvent& event) { AppendCopy(events, event); }

void IvaMetadataStore::ResetCounters() {
  in = out = -1;
  lineCrossStartX = lineCrossStartY = lineCrossEndX = lineCrossEndY = -1;
}

void IvaMetadataStore::ReplaceWithReport(const IvaReport& report) {
  orvo::platform::RecursiveMutexLock guard(lock);
  FreeLists();
  for (const IvaObject& object : report.objects) AppendObject(object);
  for (const IvaEvent& event : report.events) AppendEvent(event);
  if (report.in) in = *report.in;
  if (report.out) out = *report.out;
  if (report.lineCrossStartX) lineCrossStartX = *report.lineCrossStartX;
  if (report.lineCrossStartY) lineCrossStartY = *report.lineCrossStartY;
  if (report.lineCrossEndX) lineCrossEndX = *report.lineCrossEndX;
  if (report.lineCrossEndY) lineCrossEndY = *report.lineCrossEndY;
}
