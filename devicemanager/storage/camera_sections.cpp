/*
 * Writes a linked list of devices into numbered sections (Camera1, Camera2 and so on) of a
 * settings file, with one key per device field. Passwords are enciphered with DES under two keys
 * and stored as Base64. Control characters are removed from every value before it is written.
 */
#include "devicemanager/storage/camera_sections.h"

#include <cwctype>
#include <vector>

#include "devicemanager/storage/des_cipher.h"
#include "devicemanager/storage/text_encodings.h"
#include "platform/base/textconv.h"
#include "platform/sys/profile.h"

namespace {

// Removes control characters such as line breaks, which would otherwise split a value across lines
// of the settings file.
CString WithoutControls(const CString& text) {
  CString clean;
  for (int i = 0; i < text.GetLength(); ++i) {
    const wchar_t c = text.GetAt(i);
    if (!std::iswcntrl(static_cast<wint_t>(c))) clean += c;
  }
  return clean;
}

CString EncipheredPassword(const CString& password, const CString& key1, const CString& key2) {
  // An empty password and a failed encryption both give an empty value.
  if (password.IsEmpty()) return CString();
  std::vector<BYTE> enciphered;
  if (!DesEncryptText(orvo::platform::WideToNarrow(password.str()), enciphered, key1, key2)) return CString();
  return CString(Base64Encode(enciphered.data(), enciphered.size()).c_str());
}

}  // namespace

void SaveCameraSections(const CString& settingsPath, DeviceRecord* const* head, int count, int flags,
                        const CString& key1, const CString& key2) {
  CString section;
  // Only with SECTIONS_DELETE_OLD are sections 1 to count emptied first; otherwise, sections
  // beyond the list's length keep what they held.
  if (flags == SECTIONS_DELETE_OLD) {
    for (int n = 1; n <= count; ++n) {
      section.Format(L"Camera%d", n);
      WritePrivateProfileSectionW(section, L"\0", settingsPath);
    }
  }
  int n = 1;
  // n advances with the list from 1, so the head is written to Camera1.
  for (const DeviceRecord* d = *head; d; d = d->Next, ++n) {
    section.Format(L"Camera%d", n);
    // PresetSupport is true only when PresetNo is exactly 10, and ConnectTo is sserver only when
    // UseStreamingServer reads as true.
    const std::pair<const wchar_t*, CString> keys[] = {
        {L"CameraName", d->Name},
        {L"Address", d->Url},
        {L"Port", d->Port},
        {L"RtspPort", d->RtspPort},
        {L"ID", d->UserId},
        {L"Password", EncipheredPassword(d->Password, key1, key2)},
        {L"DefaultVideoFormat", d->VideoFormat},
        {L"DefaultStream", d->DefaultResolution},
        {L"PanTiltSupport", d->PanTiltSupport},
        {L"ZoomSupport", d->ZoomSupport},
        {L"PresetSupport", d->PresetNo == L"10" ? L"true" : L"false"},
        {L"ConnectTo", IsTrueText(d->UseStreamingServer) ? L"sserver" : L"device"},
        {L"SServerAddress", d->StreamingServerIP},
        {L"MacAddress", d->MacAddress},
    };
    for (const auto& [key, value] : keys) WritePrivateProfileStringW(section, key, WithoutControls(value), settingsPath);
  }
}
