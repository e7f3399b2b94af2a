// Both command-line readers and the record rules they feed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "player/core/camera_command_line.h"
#include "player/core/camera_record.h"

namespace {

// Collects the records the parsers hand over into a list it owns and frees on destruction; At and
// Count wrap the list functions so tests can read records by position.
class ListBuilder : public CameraListBuilder {
 public:
  ~ListBuilder() override { FreeCameraList(&head); }
  void AppendCamera(const CString (&fields)[kCameraFieldCount], const CString& relayEnabled) override {
    AppendCameraRecord(&head, NewCameraRecord(fields, relayEnabled));
  }
  CameraRecord* At(int n) { return GetCameraRecordAt(&head, n); }
  int Count() { return CountCameraRecords(&head); }
  CameraListHead head = nullptr;
};

// NUM_CAMERAS says 5 while the array holds 2, the boolean words come in mixed case, and several
// fields hold 0, so the record rules below all have something to act on.
const char* kTwoCameras = R"({"NUM_CAMERAS": 5, "Language": "kr", "Cameras": [
  {"Name": "Gate", "URL": "10.0.0.5", "Port": "0", "RtspPort": "554", "ID": "admin", "Password": "pw",
   "DeviceType": "05", "DefaultResolution": "Secondary", "StreamingServerIP": "0", "StreamingServerPort": "9000",
   "AudioSupport": "FALSE", "IOSupport": "false", "PanTiltSupport": "TRUE", "ZoomSupport": "True",
   "FocusSupport": "true", "AuxSupport": "true", "PresetNo": "0", "PlaybackSupport": "true",
   "MacAddress": "00:AA:BB:CC:DD:EE", "UseStreamingServer": "YeS"},
  {"Name": "0", "URL": "cam2"}]})";

}  // namespace

TEST(PlayerCommandLine, JsonCamerasBecomeRecordsWithTheRecordRules) {
  ListBuilder list;
  CString language = L"jp";
  // A JSON text parses to 1, and its Language replaces the code passed in.
  ASSERT_EQ(ParsePlayerCommandLine(CString(kTwoCameras), &list, &language), 1);
  EXPECT_EQ(language, L"kr");
  ASSERT_EQ(list.Count(), 2);  // The array decides, not NUM_CAMERAS.
  const CameraRecord& gate = *list.At(0);
  EXPECT_EQ(gate.Name, L"Gate");
  EXPECT_EQ(gate.Url, L"10.0.0.5");
  EXPECT_EQ(gate.Port, L"");       // "0" becomes empty in address fields...
  EXPECT_EQ(gate.PresetNo, L"0");  // ...but not in the preset count...
  EXPECT_EQ(gate.StreamingServerIP, L"");
  EXPECT_EQ(gate.StreamingServerPort, L"9000");
  EXPECT_EQ(gate.DeviceType, L"05");  // ...and device type and profile keep their own sources.
  EXPECT_EQ(gate.DefaultResolution, L"Secondary");
  // Fields absent from the JSON get defaults: H264 for the format, an empty Reserved and true for
  // relay.
  EXPECT_EQ(gate.VideoFormat, L"H264");
  EXPECT_EQ(gate.Reserved, L"");
  EXPECT_EQ(gate.RelayEnabled, L"true");
  // Boolean-like words are stored lower-cased, so FALSE, True and YeS become false, true and yes.
  EXPECT_EQ(gate.AudioSupport, L"false");
  EXPECT_EQ(gate.PanTiltSupport, L"true");
  EXPECT_EQ(gate.ZoomSupport, L"true");
  EXPECT_EQ(gate.UseStreamingServer, L"yes");
  EXPECT_TRUE(IsYes(gate.UseStreamingServer));
  EXPECT_EQ(gate.MacAddress, L"00:AA:BB:CC:DD:EE");
  const CameraRecord& second = *list.At(1);
  EXPECT_EQ(second.Name, L"0");  // The name keeps "0".
  EXPECT_EQ(second.Url, L"cam2");
  EXPECT_EQ(second.VideoFormat, L"H264");
  EXPECT_EQ(second.RelayEnabled, L"true");
  EXPECT_EQ(second.PlaybackSupport, L"");
}

TEST(PlayerCommandLine, JsonLiteralsTrueAndFalseReadAsTheirWords) {
  ListBuilder list;
  const char* text = R"({"Language": null, "Cameras": [{"Name": "Yard", "PanTiltSupport": true,
      "AudioSupport": false, "UseStreamingServer": true, "PlaybackSupport": true, "URL": null}]})";
  CString language = L"jp";
  ASSERT_EQ(ParsePlayerCommandLine(CString(text), &list, &language), 1);
  // A null Language leaves the code as it was, and a null URL reads as empty.
  EXPECT_EQ(language, L"jp");
  ASSERT_EQ(list.Count(), 1);
  const CameraRecord& yard = *list.At(0);
  EXPECT_EQ(yard.PanTiltSupport, L"true");
  EXPECT_EQ(yard.AudioSupport, L"false");
  EXPECT_EQ(yard.UseStreamingServer, L"true");
  // IsYes accepts true as well as yes.
  EXPECT_TRUE(IsYes(yard.UseStreamingServer));
  EXPECT_EQ(yard.PlaybackSupport, L"true");
  EXPECT_EQ(yard.Url, L"");
}

TEST(PlayerCommandLine, ShapesThatAreNotACameraSet) {
  struct Case {
    const char* text;
    int parsed;
    int cameras;
    const wchar_t* language;
  };
  // 1200 opening brackets, nested deeper than the reader allows.
  const std::string deep(1200, '[');
  const Case cases[] = {
      {R"({"Language": ""})", 1, 0, L"jp"},                // empty language keeps the code
      {R"({"Language": 7, "Cameras": {}})", 1, 0, L"jp"},  // wrong types read as empty
      {R"({"Cameras": [{"Name": 5, "Port": [1], "URL": {"a": 1}}]})", 1, 1, L"jp"},
      {R"({"Cameras": [null, 3]})", 1, 2, L"jp"},
      {"42", 0, 0, L"jp"},  // a root that is no object
      {R"(["a", "b"])", 0, 0, L"jp"},
      {"Lobby^10.0.0.1^80", 0, 0, L"jp"},  // not JSON at all
      {R"({"Cameras": [)", 0, 0, L"jp"},
      {deep.c_str(), 0, 0, L"jp"},  // nested past the reader's limit
  };
  for (const auto& c : cases) {
    ListBuilder list;
    CString language = L"jp";
    // Any object root parses to 1, even when its members have the wrong types. Other roots, text
    // that is not JSON, and cut-off or too-deep input give 0. The language stays jp throughout.
    EXPECT_EQ(ParsePlayerCommandLine(CString(c.text), &list, &language), c.parsed) << c.text;
    EXPECT_EQ(list.Count(), c.cameras) << c.text;
    EXPECT_EQ(language, c.language) << c.text;
    // Every record made from a malformed entry, even null or a number, has an empty name.
    for (int i = 0; i < list.Count(); ++i) EXPECT_EQ(list.At(i)->Name, L"") << c.text;
  }
}

TEST(PlayerCameraLines, FieldsLinesAndSeparatorRuns) {
  struct Case {
    const wchar_t* text;
    std::vector<std::vector<const wchar_t*>> cameras;  // Name, Url, Port of each record
  };
  // Fields are split on ^, with a run of separators counting as one, and lines on newlines, with
  // blank lines skipped. Lobby^^80 thus puts 80 in Url, and lines of separators alone make no
  // record.
  const Case cases[] = {
      {L"Lobby^10.0.0.1^80", {{L"Lobby", L"10.0.0.1", L"80"}}},
      {L"Lobby^^80", {{L"Lobby", L"80", L""}}},  // consecutive separators count as one
      {L"A^h1^1\nB^h2^2\n\nC^h3^3\n", {{L"A", L"h1", L"1"}, {L"B", L"h2", L"2"}, {L"C", L"h3", L"3"}}},
      {L"just a name", {{L"just a name", L"", L""}}},
      {L"^^\n\n^", {}},
      {L"", {}},
  };
  for (const auto& c : cases) {
    ListBuilder list;
    ParsePlayerCameraLines(CString(c.text), &list);
    ASSERT_EQ(list.Count(), static_cast<int>(c.cameras.size())) << CStringA(c.text).GetString();
    for (size_t i = 0; i < c.cameras.size(); ++i) {
      const CameraRecord& r = *list.At(static_cast<int>(i));
      EXPECT_EQ(r.Name, c.cameras[i][0]);
      EXPECT_EQ(r.Url, c.cameras[i][1]);
      EXPECT_EQ(r.Port, c.cameras[i][2]);
      // Records read from lines get the same defaults as JSON ones.
      EXPECT_EQ(r.VideoFormat, L"H264");
      EXPECT_EQ(r.RelayEnabled, L"true");
    }
  }
}

TEST(CameraList, OperationsOnTheHeadCell) {
  ListBuilder list;
  ParsePlayerCameraLines(CString(L"A^a\nB^b\nC^c"), &list);
  // Only A and C are marked for playback, with yes and true, so playback index 1 is C and index 2
  // is past the end.
  list.At(0)->PlaybackSupport = L"yes";
  list.At(2)->PlaybackSupport = L"true";
  EXPECT_EQ(GetPlaybackCameraAt(&list.head, 0)->Name, L"A");
  EXPECT_EQ(GetPlaybackCameraAt(&list.head, 1)->Name, L"C");
  EXPECT_EQ(GetPlaybackCameraAt(&list.head, 2), nullptr);
  EXPECT_EQ(GetPlaybackCameraAt(&list.head, -1), nullptr);
  EXPECT_EQ(GetCameraRecordAt(&list.head, 3), nullptr);
  EXPECT_EQ(FindCameraIndex(&list.head, L"C"), 2);
  EXPECT_EQ(FindCameraIndex(&list.head, L"Z"), -1);

  CameraRecord replacement;
  replacement.Name = L"B2";
  replacement.Url = L"b2";
  // The record named B takes the replacement's fields but keeps its own Next link.
  UpdateCameraRecord(&list.head, &replacement, L"B");
  EXPECT_EQ(list.At(1)->Name, L"B2");
  EXPECT_EQ(list.At(1)->Next, list.At(2));  // The link is kept.

  RemoveCameraRecord(&list.head, L"A");
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(list.At(0)->Name, L"B2");
  // Freeing sets the head to null, so the list reads as empty and the destructor finds nothing
  // left to free.
  FreeCameraList(&list.head);
  EXPECT_EQ(list.head, nullptr);
  EXPECT_EQ(FindCameraIndex(&list.head, L"B2"), -1);
}
