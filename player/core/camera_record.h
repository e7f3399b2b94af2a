// One camera of the player and the singly linked camera list that the main
// dialog owns. Views copy records for their texts; only the main dialog
// frees the list.
#pragma once

#include "platform/base/cstring.h"

struct CameraRecord {
  CameraRecord() = default;
  CameraRecord(const CameraRecord& other) = default;
  CameraRecord& operator=(const CameraRecord& other) = default;
  ~CameraRecord() = default;

  // Copies the 23 texts of `other`, not its link.
  void CopyTextsFrom(const CameraRecord& other);

  CString Name;
  CString Url;
  CString Port;
  CString RtspPort;
  CString UserId;
  CString Password;
  CString VideoFormat;
  CString Reserved;
  CString DefaultResolution;
  CString DeviceType;
  CString StreamingServerIP;
  CString StreamingServerPort;
  CString AudioSupport;
  CString IOSupport;
  CString PanTiltSupport;
  CString ZoomSupport;
  CString FocusSupport;
  CString AuxSupport;
  CString PresetNo;
  CString PlaybackSupport;
  CString MacAddress;
  CString UseStreamingServer;
  CString RelayEnabled;
  CameraRecord* Next = nullptr;
};

// The list is reached through its head cell: a pointer to the first record,
// null when the list is empty.
using CameraListHead = CameraRecord*;

void FreeCameraList(CameraListHead* head);
CameraRecord* GetPlaybackCameraAt(CameraListHead* head, int n);
void AppendCameraRecord(CameraListHead* head, CameraRecord* record);
// The null link after the list's last record, walked to from `link` (the
// head cell, or a link already known to lie on the list).
CameraRecord** CameraListTail(CameraRecord** link);
// Links `record` (not null) at `tail` (the list's end) and returns the new
// end, the record's own link. A caller that appends many records walks the
// list once instead of once per record: a camera set may hold tens of
// thousands.
CameraRecord** AppendCameraAtTail(CameraRecord** tail, CameraRecord* record);
// Links CameraListTail has followed in this process, so a test can tell a
// list built by one walk from one walked again for every record.
long CameraListLinksWalkedForTesting();
void RemoveCameraRecord(CameraListHead* head, const wchar_t* name);
void DeleteCameraRecord(CameraRecord* record);
void UpdateCameraRecord(CameraListHead* head, const CameraRecord* record, const wchar_t* name);
CameraRecord* GetCameraRecordAt(CameraListHead* head, int n);
// -1 for an empty list and for a name the list does not hold.
int FindCameraIndex(CameraListHead* head, const wchar_t* name);
int CountCameraRecords(CameraListHead* head);

// True when a camera's text flag says yes ("true" or "yes", compared
// exactly: the records store these flags lower-cased).
bool IsYes(const CString& flag);

// A new record from the 20 command-line fields (in command-line order) and
// the relay-enabled text: "0" becomes empty in the address fields, the yes/no
// flags are lower-cased, the video format is always "H264".
CameraRecord* NewCameraRecord(const CString (&fields)[20], const CString& relayEnabled);
