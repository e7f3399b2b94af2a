// The device form's checks, the search tool's report, the device sections
// and the closing of running players.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <vector>

#include "devicemanager/account/parsers/device_list_reply.h"
#include "devicemanager/devices/records/device_form.h"
#include "devicemanager/programs/parsers/search_tool_report.h"
#include "devicemanager/resources/devmgr_resources.h"
#include "devicemanager/storage/camera_sections.h"
#include "devicemanager/storage/des_cipher.h"
#include "devicemanager/storage/text_encodings.h"
#include "devicemanager/windows/register_device_dlg.h"
#include "peers/fake_account_service.h"
#include "platform/base/textconv.h"
#include "platform/sys/profile.h"
#include "rigs/test_window.h"
#include "tests/devicemanager/device_manager_fixture.h"
#include "tests/support/program_folder.h"

namespace {

// Owns a device list built by ParseDeviceList and frees it through ClearDeviceList when the test
// leaves, including an ASSERT's early return.
struct DeviceList {
  DeviceRecord* head = nullptr;
  ~DeviceList() { ClearDeviceList(&head); }
};

// Sets only the name and address. The test relies on every other default passing CheckDeviceForm,
// so each case below fails on the one change it makes.
DeviceFormValues ValidForm() {
  DeviceFormValues f;
  f.name = L"Cam";
  f.address = L"10.0.0.1";
  return f;
}

// A search tool report: address, ports and a UTF-16LE name.
std::vector<BYTE> Report(const std::string& address, int web, int rtsp, const std::u16string& name, bool terminate = true) {
  // The header is 86 zero bytes. The address sits at offset 12, cut at 68 bytes so it ends before
  // offset 80. Each port follows big-endian: 8080 is 0x1F90, so byte 80 takes 0x1F and byte 81
  // takes 0x90. Bytes 84 and 85 stay zero, and the name starts at 86.
  std::vector<BYTE> block(86, 0);
  std::memcpy(block.data() + 12, address.data(), std::min<std::size_t>(address.size(), 68));
  block[80] = static_cast<BYTE>(web >> 8);
  block[81] = static_cast<BYTE>(web);
  block[82] = static_cast<BYTE>(rtsp >> 8);
  block[83] = static_cast<BYTE>(rtsp);
  // Each UTF-16 unit goes in low byte first. A character outside the basic plane is already two
  // units in the u16string, so it becomes four bytes.
  for (char16_t c : name) {
    block.push_back(static_cast<BYTE>(c));
    block.push_back(static_cast<BYTE>(c >> 8));
  }
  // Two zero bytes end the name. Passing false leaves the name unterminated for the refusal cases.
  if (terminate) block.insert(block.end(), {0, 0});
  return block;
}

}  // namespace

// Each case starts from a valid form, so the problem reported is the first check that the changed
// form fails. Both its text and the control given focus are compared.
TEST(DeviceForm, TheNineChecksInOrder) {
  RegisterDeviceManagerResources();
  struct Case {
    void (*change)(DeviceFormValues&);
    const wchar_t* message;
    int focus;
  };
  const Case cases[] = {
      {[](DeviceFormValues& f) { f.name = L""; }, L"Camera Name can not be empty.", IDC_DEVICE_NAME},
      {[](DeviceFormValues& f) { f.address = L""; }, L"Address can not be empty.", IDC_DEVICE_ADDRESS},
      {[](DeviceFormValues& f) { f.webPort = L""; }, L"Web port can not be empty.", IDC_WEB_PORT},
      {[](DeviceFormValues& f) { f.webPort = L"0"; },
       L"Invalid web port number. Enter a value between 1 and 65535.", IDC_WEB_PORT},
      {[](DeviceFormValues& f) { f.webPort = L"70000"; },
       L"Invalid web port number. Enter a value between 1 and 65535.", IDC_WEB_PORT},
      {[](DeviceFormValues& f) { f.rtspPort = L""; }, L"RTSP port can not be empty.", IDC_RTSP_PORT},
      {[](DeviceFormValues& f) { f.rtspPort = L"65536"; },
       L"Invalid RTSP port number. Enter a value between 1 and 65535.", IDC_RTSP_PORT},
      {[](DeviceFormValues& f) { f.connectTo = 1; }, L"Address can not be empty.", IDC_SERVER_ADDRESS},
      {[](DeviceFormValues& f) { f.connectTo = 1; f.serverAddress = L"relay"; }, L"MAC address can not be empty.",
       IDC_MAC_ADDRESS},
      {[](DeviceFormValues& f) { f.connectTo = 1; f.serverAddress = L"relay"; f.macAddress = L"00:11:22:33:44:55"; },
       L"Invalid MAC address. Enter a value without ':' or '-'.", IDC_MAC_ADDRESS},
      {[](DeviceFormValues& f) { f.macAddress = L"00-11"; },
       L"Invalid MAC address. Enter a value without ':' or '-'.", IDC_MAC_ADDRESS},
      // Streaming-server mode needs no device address, but its ports are
      // still checked.
      {[](DeviceFormValues& f) { f.connectTo = 1; f.address = L""; f.serverAddress = L"r"; f.macAddress = L"0011";
                                 // Here the address is empty, yet no address problem is reported.
                                 // An empty web port gives the range text rather than the
                                 // empty-port text.
                                 f.webPort = L""; },
       L"Invalid web port number. Enter a value between 1 and 65535.", IDC_WEB_PORT},
  };
  EXPECT_FALSE(CheckDeviceForm(ValidForm()));
  for (const auto& c : cases) {
    DeviceFormValues f = ValidForm();
    c.change(f);
    const auto problem = CheckDeviceForm(f);
    ASSERT_TRUE(problem) << c.message;
    // The label passed in is the text that the name check's message begins with.
    EXPECT_EQ(DeviceFormProblemText(*problem, L"Camera Name"), c.message);
    EXPECT_EQ(problem->focus, c.focus) << c.message;
  }
}

// DeviceFormFromRecord reads "yes" as the streaming-server choice and a preset number of 10 as
// checked. ApplyDeviceForm writes flags back as "true" or "false", upper-cases the MAC and writes
// PresetNo "0" for an unchecked preset.
TEST(DeviceForm, EditRoundTripsThroughTheRecord) {
  DeviceRecord d;
  d.Name = L"Cam";
  d.UseStreamingServer = L"yes";
  d.PanTiltSupport = L"true";
  d.ZoomSupport = L"false";
  d.PresetNo = L"10";
  DeviceFormValues f = DeviceFormFromRecord(d);
  EXPECT_EQ(f.connectTo, 1);
  EXPECT_EQ(f.panTilt, 1);
  EXPECT_EQ(f.preset, 1);
  f.macAddress = L"00aabb";
  f.zoom = 1;
  f.preset = 0;
  ApplyDeviceForm(f, d);
  EXPECT_EQ(d.MacAddress, L"00AABB");
  EXPECT_EQ(d.UseStreamingServer, L"true");
  EXPECT_EQ(d.ZoomSupport, L"true");
  // AuxSupport is never set on the record, yet it comes back "true" after the apply.
  EXPECT_EQ(d.AuxSupport, L"true");
  EXPECT_EQ(d.PresetNo, L"0");
}

// "Cam" and "Cam (2)" are already listed, so the reported "Cam" is given the next free number,
// "Cam (3)".
TEST(SearchToolReport, FillsTheOpenFormWithAUniqueName) {
  DeviceList list;
  ParseDeviceList("{\"camera_list\":[{\"name\":\"Cam\"},{\"name\":\"Cam (2)\"}]}", &list.head);
  std::vector<BYTE> block = Report("192.168.0.7", 8080, 554, u"Cam");
  // The fields are the message kind, the byte count and the data, as WM_COPYDATA carries them.
  COPYDATASTRUCT copy{COPYDATA_SEARCH_DEVICE, static_cast<DWORD>(block.size()), block.data()};
  DeviceFormValues form;
  EXPECT_EQ(TakeSearchToolDevice(&copy, &list.head, &form), 1);
  EXPECT_EQ(form.name, L"Cam (3)");
  EXPECT_EQ(form.address, L"192.168.0.7");
  EXPECT_EQ(form.webPort, L"8080");
  EXPECT_EQ(form.rtspPort, L"554");

  SearchToolDevice device;
  // A name holding a surrogate pair must come back whole as the same wide text.
  const std::vector<BYTE> emoji = Report("a", 1, 2, u"\U0001F4F7x");
  ASSERT_TRUE(ParseSearchToolDevice(emoji.data(), emoji.size(), device));
  EXPECT_EQ(device.name, L"\U0001F4F7x");

  // Refused: no form, another dwData, short block, unterminated texts.
  DeviceFormValues untouched;
  // Each refusal returns 0; without a form there is nothing to fill.
  EXPECT_EQ(TakeSearchToolDevice(&copy, &list.head, nullptr), 0);
  COPYDATASTRUCT other = copy;
  other.dwData = 2;
  EXPECT_EQ(TakeSearchToolDevice(&other, &list.head, &untouched), 0);
  const std::vector<BYTE> noName = Report("a", 1, 2, u"Cam", false);
  EXPECT_FALSE(ParseSearchToolDevice(noName.data(), noName.size(), device));
  // 87 bytes end inside the name's first unit, so no terminator is in range and the block is
  // refused.
  EXPECT_FALSE(ParseSearchToolDevice(block.data(), 87, device));
  // 68 address bytes fill offsets 12 to 79 with no zero among them, so the address text has no
  // end.
  std::vector<BYTE> longAddress = Report(std::string(68, 'x'), 1, 2, u"n");
  EXPECT_FALSE(ParseSearchToolDevice(longAddress.data(), longAddress.size(), device));
  // None of the refused calls wrote to this form.
  EXPECT_EQ(untouched.name, L"");
}

// The first save writes three Camera sections. The second save, with one device and
// SECTIONS_DELETE_OLD, is expected to leave only Camera1.
TEST(CameraSections, EveryDeviceInListOrderWithItsPasswordEnciphered) {
  orvo::test::ProgramFolder folder;
  const CString path(orvo::platform::NarrowToWide(folder.path() + "/EnvInfo.ini"));
  DeviceList list;
  ParseDeviceList(
      "{\"camera_list\":[{\"name\":\"A\\r\\n[General]\\u0007\",\"pw\":\"s3cret\",\"connect_to\":\"stserver\","
      "\"pan_tilt\":\"Y\",\"zoom\":\"Y\",\"mac\":\"00AA\"},{\"name\":\"B\"},{\"name\":\"C\"}]}",
      &list.head);
  SaveCameraSections(path, &list.head, 3, SECTIONS_DELETE_OLD, L"keyA", L"keyB");
  // ParseDeviceList appends to the list it is given, so the old devices are freed and the head
  // reset before the next reply.
  ClearDeviceList(&list.head);
  ParseDeviceList("{\"camera_list\":[{\"name\":\"C\"}]}", &list.head);
  SaveCameraSections(path, &list.head, 3, SECTIONS_DELETE_OLD, L"keyA", L"keyB");

  auto read = [&](const wchar_t* section, const wchar_t* key) {
    wchar_t value[256] = {};
    // "(none)" comes back when the key is absent. This tells a removed section apart from a stored
    // empty value.
    GetPrivateProfileStringW(section, key, L"(none)", value, 256, path);
    return CString(value);
  };
  EXPECT_EQ(read(L"Camera1", L"CameraName"), L"C");
  // C has no password in the reply, so an empty value is stored rather than left out.
  EXPECT_EQ(read(L"Camera1", L"Password"), L"");
  EXPECT_EQ(read(L"Camera2", L"CameraName"), L"(none)");
  EXPECT_EQ(read(L"Camera3", L"CameraName"), L"(none)");

  ClearDeviceList(&list.head);
  ParseDeviceList(
      "{\"camera_list\":[{\"name\":\"A\\r\\n[General]\\u0007\",\"pw\":\"s3cret\",\"connect_to\":\"stserver\","
      "\"pan_tilt\":\"Y\",\"zoom\":\"Y\",\"mac\":\"00AA\"}]}",
      &list.head);
  SaveCameraSections(path, &list.head, 1, SECTIONS_KEEP_OLD, L"keyA", L"keyB");
  // The CR, LF and control character are dropped from the stored name, so "[General]" stays inside
  // the value and never starts a line of its own.
  EXPECT_EQ(read(L"Camera1", L"CameraName"), L"A[General]");
  EXPECT_EQ(read(L"General", L"Language"), L"(none)");  // no section was injected
  EXPECT_EQ(read(L"Camera1", L"ConnectTo"), L"sserver");
  // Neither the preset support nor the video format appears in the reply; the saved values come
  // from the record.
  EXPECT_EQ(read(L"Camera1", L"PresetSupport"), L"true");
  EXPECT_EQ(read(L"Camera1", L"DefaultVideoFormat"), L"H264");
  // The stored password is Base64 text of DES ciphertext. Decoding it and deciphering with the
  // same two keys must give back the reply's password.
  const std::string stored = Base64Decode(orvo::platform::WideToNarrow(read(L"Camera1", L"Password").str()));
  CString password;
  ASSERT_TRUE(DesDecryptText(reinterpret_cast<const BYTE*>(stored.data()), stored.size(), password, L"keyA", L"keyB"));
  EXPECT_EQ(password, L"s3cret");
}

// The fixture captures diagnostic lines, so the failure to start can be checked as text.
TEST(SearchTool, StartsFromTheProgramFolderOrSaysWhyNot) {
  orvo::test::DeviceManagerFixture f;
  const std::string folder = f.program.path() + "/";
  const CString programFolder(orvo::platform::NarrowToWide(folder));
  // The tool is not installed: the operator's log says so.
  EXPECT_FALSE(StartSearchTool(programFolder));
  // Exactly one line is expected, even at debug level.
  ASSERT_EQ(f.lines.size(), 1u);
  // The line gives the full path tried, the program folder plus Kembrall, and then the system's
  // reason.
  EXPECT_EQ(f.lines[0], L"[Orvo Device Manager] the search tool cannot be started, " +
                            orvo::platform::NarrowToWide(folder) + L"Kembrall, No such file or directory\n");

  // Installed: started with no arguments.
  f.program.WriteFile("Kembrall", "#!/bin/sh\necho \"$#\" > '" + folder + ".args' && mv '" + folder + ".args' '" +
                                      folder + "args'\n");
  // owner_all makes the script executable for its owner, so the second start can succeed.
  std::filesystem::permissions(folder + "Kembrall", std::filesystem::perms::owner_all);
  EXPECT_TRUE(StartSearchTool(programFolder));
  // The script runs apart from the test and renames .args to args only once it is written. The
  // test therefore pumps until args exists.
  ASSERT_TRUE(orvo::test::PumpUntil([&] { return std::filesystem::exists(folder + "args"); }));
  // "0" is the script's $#, so the tool was started with no arguments.
  EXPECT_EQ(orvo::test::DeviceManagerFixture::ReadAll(folder + "args"), "0\n");
}
