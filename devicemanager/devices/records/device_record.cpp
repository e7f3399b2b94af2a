/*
 * Builds, searches, edits and frees the singly linked device list that hangs from a head cell.
 * Nodes are allocated with new and freed by RemoveDevice, RemoveDeviceByName and ClearDeviceList.
 * Lookups walk from the head and report positions as zero-based device indexes. kTexts lists the
 * texts that are compared and copied, and leaves out ProbeStatus and Next.
 */
#include "devicemanager/devices/records/device_record.h"

#include <atomic>

namespace {

// The counter only accumulates a total for tests, so relaxed ordering is enough.
std::atomic<long> g_linksWalked{0};

// The texts of a node in one place, so comparison and copying cannot miss
// one.
constexpr CString DeviceRecord::*kTexts[] = {
    &DeviceRecord::Name,
    &DeviceRecord::Url,
    &DeviceRecord::Port,
    &DeviceRecord::RtspPort,
    &DeviceRecord::UserId,
    &DeviceRecord::Password,
    &DeviceRecord::VideoFormat,
    &DeviceRecord::DefaultResolution,
    &DeviceRecord::DeviceType,
    &DeviceRecord::StreamingServerIP,
    &DeviceRecord::StreamingServerPort,
    &DeviceRecord::AudioSupport,
    &DeviceRecord::IOSupport,
    &DeviceRecord::PanTiltSupport,
    &DeviceRecord::ZoomSupport,
    &DeviceRecord::FocusSupport,
    &DeviceRecord::AuxSupport,
    &DeviceRecord::PresetNo,
    &DeviceRecord::PlaybackSupport,
    &DeviceRecord::MacAddress,
    &DeviceRecord::UseStreamingServer,
    &DeviceRecord::RelayEnabled,
};

// Only the exact text "0" is emptied; "00" or " 0" stay as they are.
CString EmptyForZero(const CString& text) { return text == L"0" ? CString() : text; }

CString Lower(CString text) { return text.MakeLower(); }

}  // namespace

DeviceRecord* AppendDeviceToList(DeviceRecord** head, const DeviceTexts& texts) {
  // This walks the whole list on every call, so n appends cost about n*n/2 link steps;
  // AppendDeviceAtTail avoids that.
  DeviceRecord** tail = DeviceListTail(head);
  AppendDeviceAtTail(tail, texts);
  return *tail;
}

DeviceRecord** DeviceListTail(DeviceRecord** head) {
  DeviceRecord** link = head;
  long walked = 0;
  // For a list of three nodes the loop follows three links and returns the address of the third
  // node's Next.
  for (; *link; ++walked) link = &(*link)->Next;
  g_linksWalked.fetch_add(walked, std::memory_order_relaxed);
  return link;
}

long DeviceListLinksWalkedForTesting() { return g_linksWalked.load(std::memory_order_relaxed); }

DeviceRecord** AppendDeviceAtTail(DeviceRecord** tail, const DeviceTexts& t) {
  const CString* v = t.values;
  auto* node = new DeviceRecord;
  node->Name = v[0];
  node->Url = EmptyForZero(v[1]);
  node->Port = EmptyForZero(v[2]);
  node->RtspPort = EmptyForZero(v[3]);
  node->UserId = EmptyForZero(v[4]);
  node->Password = EmptyForZero(v[5]);
  // Inputs 6 and 7 are DeviceType and DefaultResolution, the reverse of their order in
  // DeviceRecord.
  node->DeviceType = EmptyForZero(v[6]);
  node->DefaultResolution = EmptyForZero(v[7]);
  node->StreamingServerIP = EmptyForZero(v[8]);
  node->StreamingServerPort = EmptyForZero(v[9]);
  node->AudioSupport = Lower(v[10]);
  node->IOSupport = Lower(v[11]);
  node->PanTiltSupport = Lower(v[12]);
  node->ZoomSupport = Lower(v[13]);
  node->FocusSupport = Lower(v[14]);
  node->AuxSupport = Lower(v[15]);
  node->PresetNo = v[16];
  node->PlaybackSupport = Lower(v[17]);
  node->MacAddress = v[18];
  node->UseStreamingServer = Lower(v[19]);
  node->RelayEnabled = Lower(v[20]);
  // VideoFormat is not among the 21 inputs, so it is always set to "H264".
  node->VideoFormat = L"H264";
  *tail = node;
  // Returning the new node's own link lets the next call append without walking the list.
  return &node->Next;
}

void ClearDeviceList(DeviceRecord** head) {
  // Each node is unlinked before it is freed, so the head never points at a freed node, and it
  // ends null.
  while (DeviceRecord* node = *head) {
    *head = node->Next;
    delete node;
  }
}

int CountDevices(DeviceRecord* const* head) {
  int n = 0;
  for (const DeviceRecord* d = *head; d; d = d->Next) ++n;
  return n;
}

DeviceRecord* DeviceAt(DeviceRecord* const* head, int index) {
  if (index < 0) return nullptr;
  DeviceRecord* d = *head;
  // A negative index or one past the end gives null.
  for (; d && index > 0; --index) d = d->Next;
  return d;
}

int DeviceIndexOf(DeviceRecord* const* head, const DeviceRecord* node) {
  int i = 0;
  for (const DeviceRecord* d = *head; d; d = d->Next, ++i) {
    if (d == node) return i;
  }
  return -1;
}

bool RemoveDevice(DeviceRecord** head, DeviceRecord* node) {
  for (DeviceRecord** link = head; *link; link = &(*link)->Next) {
    if (*link != node) continue;
    *link = node->Next;
    delete node;
    return true;
  }
  return false;
}

void RemoveDeviceByName(DeviceRecord** head, const DeviceRecord* record) {
  const int index = FindDeviceIndexByName(head, record->Name);
  // The list is walked twice, once for the index and once for the node. Only the first node with
  // that name is removed.
  if (index >= 0) RemoveDevice(head, DeviceAt(head, index));
}

int FindDeviceIndexByName(DeviceRecord* const* head, const CString& name) {
  int i = 0;
  for (const DeviceRecord* d = *head; d; d = d->Next, ++i) {
    if (d->Name == name) return i;
  }
  return -1;
}

DeviceRecord* FindDeviceByMac(DeviceRecord* const* head, const CString& mac) {
  if (mac.IsEmpty()) return nullptr;
  for (DeviceRecord* d = *head; d; d = d->Next) {
    if (d->MacAddress == mac) return d;
  }
  return nullptr;
}

int DeviceRecordsEqual(const DeviceRecord& a, const DeviceRecord& b) {
  for (const auto member : kTexts) {
    if (a.*member != b.*member) return 0;
  }
  return 1;
}

void CopyDeviceRecord(const DeviceRecord& from, DeviceRecord& to) {
  for (const auto member : kTexts) to.*member = from.*member;
}

// Case matters, so "True" or "YES" gives false. AppendDeviceAtTail lower-cases the flags so that
// they compare.
bool IsTrueText(const CString& text) { return text == L"true" || text == L"yes"; }
