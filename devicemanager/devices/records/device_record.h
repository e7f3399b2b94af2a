// The device list of the device manager: heap nodes linked from a head cell
// that the window owns. All text comparisons are exact.
#pragma once

#include "platform/base/cstring.h"

struct DeviceRecord {
  CString Name;
  CString Url;
  CString Port;
  CString RtspPort;
  CString UserId;
  CString Password;
  CString VideoFormat;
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
  CString ProbeStatus;  // "ON", "OFF", or empty before the first answer
  DeviceRecord* Next = nullptr;
};

// The 21 texts a node is built from, in the order of the player's camera
// members: Name, URL, Port, RtspPort, ID, Password, DeviceType,
// DefaultResolution, StreamingServerIP, StreamingServerPort, AudioSupport,
// IOSupport, PanTiltSupport, ZoomSupport, FocusSupport, AuxSupport, PresetNo,
// PlaybackSupport, MacAddress, UseStreamingServer, relay flag.
struct DeviceTexts {
  CString values[21];
};

// Builds a node ("0" becomes empty for the address, port and account
// texts; the flags are lower-cased; VideoFormat is "H264") and appends it.
DeviceRecord* AppendDeviceToList(DeviceRecord** head, const DeviceTexts& texts);
// The null link after the list's last node.
DeviceRecord** DeviceListTail(DeviceRecord** head);
// Builds a node as AppendDeviceToList does and links it at `tail` (the
// list's end); returns the new end, the node's own link. A caller that
// appends many nodes walks the list once instead of once per node: a reply
// holds tens of thousands.
DeviceRecord** AppendDeviceAtTail(DeviceRecord** tail, const DeviceTexts& texts);
// Links DeviceListTail has followed in this process, so a test can tell a
// list built by one walk from one walked again for every node.
long DeviceListLinksWalkedForTesting();
void ClearDeviceList(DeviceRecord** head);
int CountDevices(DeviceRecord* const* head);
DeviceRecord* DeviceAt(DeviceRecord* const* head, int index);
// Index of a node by identity; -1 when it is not in the list.
int DeviceIndexOf(DeviceRecord* const* head, const DeviceRecord* node);
// Unlinks and frees the first node named like `record`.
void RemoveDeviceByName(DeviceRecord** head, const DeviceRecord* record);
// Unlinks and frees exactly `node`; false when it is not in the list.
bool RemoveDevice(DeviceRecord** head, DeviceRecord* node);
int FindDeviceIndexByName(DeviceRecord* const* head, const CString& name);
// The first node with that MAC address; an empty address matches nothing.
DeviceRecord* FindDeviceByMac(DeviceRecord* const* head, const CString& mac);
// 1 when every text but ProbeStatus is equal.
int DeviceRecordsEqual(const DeviceRecord& a, const DeviceRecord& b);
// Copies every text but ProbeStatus (and not the link).
void CopyDeviceRecord(const DeviceRecord& from, DeviceRecord& to);
// True for "true" and "yes", exactly.
bool IsTrueText(const CString& text);
