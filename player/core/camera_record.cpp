/*
 * Functions over the singly linked camera list, always reached through its head cell, plus the
 * conversion of command-line fields into a record. Lookups walk from the head and stop at the
 * first record whose Name equals the given text exactly. Appending goes through CameraListTail,
 * which finds the null link at the end, and AppendCameraAtTail, which fills it. A process-wide
 * count of the links CameraListTail follows lets tests see how often the list was walked.
 */
#include "player/core/camera_record.h"

#include <atomic>

namespace {

// Only ever added to by CameraListTail and read by the testing accessor, so relaxed ordering is
// enough for a plain counter.
std::atomic<long> g_linksWalked{0};

}  // namespace

void CameraRecord::CopyTextsFrom(const CameraRecord& other) {
  // The defaulted assignment copies Next too, so the record's own link is saved first and restored
  // after, keeping it in place on its own list.
  CameraRecord* const next = Next;
  *this = other;
  Next = next;
}

bool IsYes(const CString& flag) { return flag == L"true" || flag == L"yes"; }

void FreeCameraList(CameraListHead* head) {
  if (!head) return;
  CameraRecord* record = *head;
  while (record) {
    // The successor is read before the delete, since the record's memory is gone afterwards.
    CameraRecord* next = record->Next;
    delete record;
    record = next;
  }
  *head = nullptr;
}

CameraRecord* GetPlaybackCameraAt(CameraListHead* head, int n) {
  if (!head || n < 0) return nullptr;
  for (CameraRecord* r = *head; r; r = r->Next) {
    if (!IsYes(r->PlaybackSupport)) continue;
    // n counts playback records only: for A(no), B(yes), C(yes) and n=1, B takes n from 1 to 0
    // without matching and C returns.
    if (n-- == 0) return r;
  }
  return nullptr;
}

void AppendCameraRecord(CameraListHead* head, CameraRecord* record) {
  if (!head || !record) return;
  // Each call walks the whole list from the head.
  AppendCameraAtTail(CameraListTail(head), record);
}

CameraRecord** CameraListTail(CameraRecord** link) {
  long walked = 0;
  // An empty list returns the head cell itself and adds 0 to the count.
  for (; *link; ++walked) link = &(*link)->Next;
  g_linksWalked.fetch_add(walked, std::memory_order_relaxed);
  return link;
}

CameraRecord** AppendCameraAtTail(CameraRecord** tail, CameraRecord* record) {
  // Cleared so the record ends the list even if it still held a link.
  record->Next = nullptr;
  *tail = record;
  return &record->Next;
}

long CameraListLinksWalkedForTesting() { return g_linksWalked.load(std::memory_order_relaxed); }

void RemoveCameraRecord(CameraListHead* head, const wchar_t* name) {
  if (!head || !name) return;
  // link is the cell pointing at the current record (the head cell or the previous record's Next),
  // so unlinking the first record and a later one is the same step; only the first match goes.
  for (CameraRecord** link = head; *link; link = &(*link)->Next) {
    if ((*link)->Name == name) {
      CameraRecord* gone = *link;
      *link = gone->Next;
      DeleteCameraRecord(gone);
      return;
    }
  }
}

void DeleteCameraRecord(CameraRecord* record) { delete record; }

void UpdateCameraRecord(CameraListHead* head, const CameraRecord* record, const wchar_t* name) {
  if (!head || !record || !name) return;
  for (CameraRecord* r = *head; r; r = r->Next) {
    if (r->Name == name) {
      // CopyTextsFrom keeps r's Next, so the record stays where it is; only the first record with
      // that name changes.
      r->CopyTextsFrom(*record);
      return;
    }
  }
}

CameraRecord* GetCameraRecordAt(CameraListHead* head, int n) {
  if (!head || n < 0) return nullptr;
  for (CameraRecord* r = *head; r; r = r->Next) {
    if (n-- == 0) return r;
  }
  return nullptr;
}

int FindCameraIndex(CameraListHead* head, const wchar_t* name) {
  if (!head || !name) return -1;
  int index = 0;
  // Every record counts, so the index matches GetCameraRecordAt, not GetPlaybackCameraAt.
  for (CameraRecord* r = *head; r; r = r->Next, ++index) {
    if (r->Name == name) return index;
  }
  return -1;
}

int CountCameraRecords(CameraListHead* head) {
  int count = 0;
  for (CameraRecord* r = head ? *head : nullptr; r; r = r->Next) ++count;
  return count;
}

namespace {

// "0" on the command line means no value.
CString ZeroIsEmpty(const CString& text) { return text == L"0" ? CString() : text; }

CString Lower(CString text) { return text.MakeLower(); }

}  // namespace

CameraRecord* NewCameraRecord(const CString (&f)[20], const CString& relayEnabled) {
  auto* r = new CameraRecord();
  r->Name = f[0];
  r->Url = ZeroIsEmpty(f[1]);
  r->Port = ZeroIsEmpty(f[2]);
  r->RtspPort = ZeroIsEmpty(f[3]);
  r->UserId = ZeroIsEmpty(f[4]);
  r->Password = ZeroIsEmpty(f[5]);
  r->VideoFormat = L"H264";
  // The stream profile is the eighth field and the device type the seventh:
  // the record keeps them in the opposite order.
  r->DefaultResolution = ZeroIsEmpty(f[7]);
  r->DeviceType = ZeroIsEmpty(f[6]);
  r->StreamingServerIP = ZeroIsEmpty(f[8]);
  r->StreamingServerPort = ZeroIsEmpty(f[9]);
  r->AudioSupport = Lower(f[10]);
  r->IOSupport = Lower(f[11]);
  r->PanTiltSupport = Lower(f[12]);
  r->ZoomSupport = Lower(f[13]);
  r->FocusSupport = Lower(f[14]);
  r->AuxSupport = Lower(f[15]);
  // Kept exactly as given: neither lower-cased nor emptied on "0", like Name.
  r->PresetNo = f[16];
  r->PlaybackSupport = Lower(f[17]);
  r->MacAddress = f[18];
  r->UseStreamingServer = Lower(f[19]);
  r->RelayEnabled = Lower(relayEnabled);
  return r;
}
