// The "Camera%d" sections of the settings file: one per device of the list,
// numbered from 1 in list order. Nothing reads them back.
#pragma once

#include "devicemanager/devices/records/device_record.h"

constexpr int SECTIONS_DELETE_OLD = 2;  // delete "Camera1".."Camera<count>" first
constexpr int SECTIONS_KEEP_OLD = 4;

// Writes every device's section. The "Password" key holds the password
// enciphered under the key texts and Base64-encoded (empty when there is
// none). Control characters of the values are dropped, so a name from the
// service cannot break the file's lines.
void SaveCameraSections(const CString& settingsPath, DeviceRecord* const* head, int count, int flags,
                        const CString& key1, const CString& key2);
