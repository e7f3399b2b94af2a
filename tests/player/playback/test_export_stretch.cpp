// The export's stretch of the day, its request and its file name.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "player/playback/export_request.h"
#include "player/playback/export_stretch.h"
#include "player/playback/parsers/utc_time.h"

namespace {

constexpr int32_t kDay = 1709596800;  // 2024-03-05 00:00:00 UTC

SYSTEMTIME At(int hour, int minute, int second) { return UtcSystemTime(kDay + hour * 3600 + minute * 60 + second); }

// A day recorded from `fromHour`:`fromSlot` to `toHour`:`toSlot` (inclusive),
// `frames` frames a slot.
std::unique_ptr<DayIndex> Recorded(int fromHour, int fromSlot, int toHour, int toSlot, int frames = 5) {
  auto table = std::make_unique<DayIndex>();
  for (int at = fromHour * SLOTS_PER_HOUR + fromSlot; at <= toHour * SLOTS_PER_HOUR + toSlot; ++at) {
    DayIndexHour& hour = table->hours[at / SLOTS_PER_HOUR];
    hour.position[at % SLOTS_PER_HOUR] = at + 1;
    hour.kind[at % SLOTS_PER_HOUR] = SLOT_RECORDED;
    hour.flags[at % SLOTS_PER_HOUR] = frames;
  }
  return table;
}

TEST(ExportStretch, EndsAndTotalsFollowTheChosenMinutesAndTheRecordedDay) {
  struct Case {
    const char* name;
    SYSTEMTIME start;
    int minutes;
    int endHour, endSlot, lengthSeconds, totalFrames;
    const wchar_t* text;
  };
  const auto wholeDay = Recorded(0, 0, 23, 359);
  const Case cases[] = {
      // 10:59:30 to 10:59:50 (3 slots) and 11:00:00 to 11:09:20 (57 slots).
      {"across an hour", At(10, 59, 30), 10, 11, 57, 600, 60 * 5, L"10:59:30 ~ 11:09:30"},
      {"clamped to the end of the day", At(23, 55, 0), 10, 24, 0, 300, 30 * 5, L"23:55:00 ~ 24:00:00"},
      {"a whole hour", At(0, 0, 0), 60, 1, 0, 3600, 360 * 5, L"00:00:00 ~ 01:00:00"},
      {"a typed number above the choice", At(0, 0, 0), 500, 1, 0, 3600, 360 * 5, L"00:00:00 ~ 01:00:00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExportStretch stretch;
    ASSERT_TRUE(ComputeStretch(*wholeDay, c.start, c.minutes, stretch));
    EXPECT_EQ(stretch.endHour, c.endHour);
    EXPECT_EQ(stretch.endSlot, c.endSlot);
    EXPECT_EQ(StretchSeconds(stretch), c.lengthSeconds);
    EXPECT_EQ(stretch.totalFrames, c.totalFrames);
    EXPECT_EQ(std::wstring(StretchText(L"%02d:%02d:%02d ~ %02d:%02d:%02d", c.start, stretch).GetString()), c.text);
  }
}

TEST(ExportStretch, EndsAtTheLastRecordedSlotAndFailsWithoutFramesOrAfterTheEnd) {
  ExportStretch stretch;
  const auto morning = Recorded(8, 0, 8, 59);  // 08:00:00 to 08:09:50
  ASSERT_TRUE(ComputeStretch(*morning, At(8, 5, 0), 10, stretch));
  EXPECT_EQ(stretch.endHour, 8);
  EXPECT_EQ(stretch.endSlot, 59);  // the last recorded slot is where it ends
  EXPECT_EQ(stretch.totalFrames, 29 * 5);
  EXPECT_FALSE(ComputeStretch(*morning, At(9, 0, 0), 10, stretch));   // start after the end
  EXPECT_FALSE(ComputeStretch(*morning, At(7, 0, 0), 10, stretch));   // nothing recorded in it
  EXPECT_FALSE(ComputeStretch(*morning, At(8, 0, 0), 0, stretch));    // no length
  EXPECT_FALSE(ComputeStretch(*morning, At(8, 0, 0), -5, stretch));   // a typed negative number
}

TEST(ExportRequest, TheRecordersUrlOrTheRelayBodyFromARecordedStart) {
  const auto day = Recorded(8, 0, 8, 59);
  CameraRecord camera;
  camera.MacAddress = L"00:11:22:33:44:55";
  const SYSTEMTIME start = At(8, 0, 30);
  const int32_t time = kDay + 8 * 3600 + 30;
  EXPECT_EQ(std::wstring(BuildExportRequest(*day, start, camera, L"127.0.0.1:8080", L"nph-2dbcmd.cgi", L"u", L"p")
                             .GetString()),
            L"http://127.0.0.1:8080/user/nph-2dbcmd.cgi?cmd=get_images&time=" + std::to_wstring(time) + L"&type=1");
  EXPECT_TRUE(BuildExportRequest(*day, At(9, 0, 0), camera, L"h", L"c", L"u", L"p").IsEmpty());
  camera.UseStreamingServer = L"yes";
  camera.RelayEnabled = L"true";
  const std::wstring body(BuildExportRequest(*day, start, camera, L"h", L"c", L"admin", L"secret").GetString());
  for (const std::wstring& member : std::initializer_list<std::wstring>{L"\"APP\" : \"orvocms\"", L"\"CAMID\" : \"00:11:22:33:44:55\"",
                                     L"\"DATETIME\" : " + std::to_wstring(time), L"\"ID\" : \"admin\"",
                                     L"\"PW\" : \"secret\""}) {
    EXPECT_NE(body.find(member), std::wstring::npos) << member;
  }
}

TEST(ExportRequest, CameraNamesBecomeOneFileNameInsideTheFolder) {
  const SYSTEMTIME start = At(8, 5, 7);
  struct Case {
    const wchar_t* caption;
    const wchar_t* name;
  };
  const Case cases[] = {
      {L"Gate 1", L"Gate 1_2024-03-05 08-05-07.avi"},
      {L"../../etc/cron", L"______etc_cron_2024-03-05 08-05-07.avi"},
      {L"a\\b:c*?\"<>|\x01", L"a_b_c________2024-03-05 08-05-07.avi"},
      {L"..", L"___2024-03-05 08-05-07.avi"},
  };
  for (const Case& c : cases) {
    const CString name = ExportFileName(c.caption, start);
    EXPECT_EQ(std::wstring(name.GetString()), c.name);
    EXPECT_EQ(std::wstring(ExportFilePath(L"/home/u/Records", name).GetString()), L"/home/u/Records/" + std::wstring(c.name));
  }
  EXPECT_TRUE(ExportFilePath(L"/home/u/Records", L"../x.avi").IsEmpty());
  EXPECT_TRUE(ExportFilePath(L"", L"x.avi").IsEmpty());
}

}  // namespace
