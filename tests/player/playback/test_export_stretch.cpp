// The export's stretch of the day, its request and its file name.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>

#include "platform/base/textconv.h"
#include "player/playback/export_request.h"
#include "player/playback/export_stretch.h"
#include "player/playback/parsers/utc_time.h"

namespace {

constexpr int32_t kDay = 1709596800;  // 2024-03-05 00:00:00 UTC

// At turns a time of day into a SYSTEMTIME by adding its seconds to kDay, so At(10, 59, 30)
// converts kDay + 39570 through UtcSystemTime.
SYSTEMTIME At(int hour, int minute, int second) { return UtcSystemTime(kDay + hour * 3600 + minute * 60 + second); }

// A day recorded from `fromHour`:`fromSlot` to `toHour`:`toSlot` (inclusive),
// `frames` frames a slot.
std::unique_ptr<DayIndex> Recorded(int fromHour, int fromSlot, int toHour, int toSlot, int frames = 5) {
  // Slots are numbered across the whole day as hour * SLOTS_PER_HOUR + slot, so one loop can cross
  // hour boundaries; each recorded slot gets a rising position (at + 1), and its flags hold the
  // slot's frame count, which the stretch totals add up.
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
  // Every slot of the day is recorded, so in these cases only the minutes or the day's end decide
  // where the stretch stops.
  const auto wholeDay = Recorded(0, 0, 23, 359);
  // The end slot is exclusive and counts 10-second slots: 11:09:30 is slot 57 of hour 11, and the
  // stretch runs 3 + 57 = 60 slots, or 300 frames at 5 a slot; an end past midnight is hour 24,
  // slot 0.
  const Case cases[] = {
      // 10:59:30 to 10:59:50 (3 slots) and 11:00:00 to 11:09:20 (57 slots).
      {"across an hour", At(10, 59, 30), 10, 11, 57, 600, 60 * 5, L"10:59:30 ~ 11:09:30"},
      {"clamped to the end of the day", At(23, 55, 0), 10, 24, 0, 300, 30 * 5, L"23:55:00 ~ 24:00:00"},
      {"a whole hour", At(0, 0, 0), 60, 1, 0, 3600, 360 * 5, L"00:00:00 ~ 01:00:00"},
      // The minutes box is editable: a typed number counts as it is, and
      // no number is too large for the arithmetic.
      {"a typed number above the list", At(0, 0, 0), 90, 1, 180, 5400, 540 * 5, L"00:00:00 ~ 01:30:00"},
      {"the largest typed number", At(10, 0, 0), INT_MAX, 24, 0, 14 * 3600, 14 * 360 * 5, L"10:00:00 ~ 24:00:00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExportStretch stretch;
    // ComputeStretch fills the stretch from the day index, the start and the minutes, and reports
    // whether the stretch holds anything.
    ASSERT_TRUE(ComputeStretch(*wholeDay, c.start, c.minutes, stretch));
    EXPECT_EQ(stretch.endHour, c.endHour);
    EXPECT_EQ(stretch.endSlot, c.endSlot);
    EXPECT_EQ(StretchSeconds(stretch), c.lengthSeconds);
    EXPECT_EQ(stretch.totalFrames, c.totalFrames);
    // StretchText formats the start and the computed end with the given pattern, so an end at hour
    // 24 prints as 24:00:00.
    EXPECT_EQ(std::wstring(StretchText(L"%02d:%02d:%02d ~ %02d:%02d:%02d", c.start, stretch).GetString()), c.text);
  }
}

TEST(ExportStretch, EndsAtTheLastRecordedSlotAndFailsWithoutFramesOrBeforeTheStart) {
  ExportStretch stretch;
  // Only slots 0 to 59 of hour 8 are recorded.
  const auto morning = Recorded(8, 0, 8, 59);  // 08:00:00 to 08:09:50
  // The start 08:05:00 is slot 30. Ten minutes would reach slot 90, but the end stops at slot 59,
  // so slots 30 to 58 count: 29 slots of 5 frames.
  ASSERT_TRUE(ComputeStretch(*morning, At(8, 5, 0), 10, stretch));
  EXPECT_EQ(stretch.endHour, 8);
  EXPECT_EQ(stretch.endSlot, 59);  // the last recorded slot is where it ends
  EXPECT_EQ(stretch.totalFrames, 29 * 5);
  EXPECT_FALSE(ComputeStretch(*morning, At(9, 0, 0), 10, stretch));  // start after the end
  EXPECT_FALSE(ComputeStretch(*morning, At(7, 0, 0), 10, stretch));  // nothing recorded in it
  // No minutes, or fewer: the end lies before the start (or is the start).
  const auto wholeDay = Recorded(0, 0, 23, 359);
  // At 23:59:50, the day's last slot, with the whole day recorded, the failure can come only from
  // the minutes; the list reaches INT_MIN, the most negative value.
  for (const int minutes : {0, -1, -5, -400000000, INT_MIN}) {
    SCOPED_TRACE(minutes);
    EXPECT_FALSE(ComputeStretch(*wholeDay, At(23, 59, 50), minutes, stretch));
  }
}

TEST(ExportStretch, TypedMinutesReadAsTheNumberTheyBeginWithWithinADay) {
  struct Case {
    const wchar_t* typed;
    int minutes;
  };
  // Leading spaces are skipped and trailing text is ignored. Empty or non-numeric text gives 0,
  // and a number too long for any integer is clamped to plus or minus kExportMinutesBound.
  const Case cases[] = {
      {L"10", 10}, {L"90", 90}, {L" 15", 15}, {L"15 min", 15}, {L"0", 0}, {L"-5", -5}, {L"", 0}, {L"none", 0},
      {L"99999999999999999999", kExportMinutesBound}, {L"-99999999999999999999", -kExportMinutesBound},
  };
  // The typed text is converted to narrow characters so it can appear in a failure message.
  for (const Case& c : cases) EXPECT_EQ(TypedMinutes(c.typed), c.minutes) << orvo::platform::WideToNarrow(c.typed);
}

TEST(ExportRequest, TheRecordersUrlOrTheRelayBodyFromARecordedStart) {
  const auto day = Recorded(8, 0, 8, 59);
  CameraRecord camera;
  camera.MacAddress = L"00:11:22:33:44:55";
  const SYSTEMTIME start = At(8, 0, 30);
  // The request carries the start's own second, not the start of its slot.
  const int32_t time = kDay + 8 * 3600 + 30;
  EXPECT_EQ(std::wstring(
                BuildExportRequest(*day, start, camera, L"127.0.0.1:8080", L"nph-2dbcmd.cgi", L"u", L"p").GetString()),
            L"http://127.0.0.1:8080/user/nph-2dbcmd.cgi?cmd=get_images&time=" + std::to_wstring(time) + L"&type=1");
  // With no recorded slot at or after 09:00, no request is built.
  EXPECT_TRUE(BuildExportRequest(*day, At(9, 0, 0), camera, L"h", L"c", L"u", L"p").IsEmpty());
  // These two camera fields switch the result from a recorder URL to a relay body. Each member is
  // looked for as a substring, so the order of members and any other members don't matter.
  camera.UseStreamingServer = L"yes";
  camera.RelayEnabled = L"true";
  const std::wstring body(BuildExportRequest(*day, start, camera, L"h", L"c", L"admin", L"secret").GetString());
  for (const std::wstring& member : std::initializer_list<std::wstring>{
           L"\"APP\" : \"orvocms\"", L"\"CAMID\" : \"00:11:22:33:44:55\"", L"\"DATETIME\" : " + std::to_wstring(time),
           L"\"ID\" : \"admin\"", L"\"PW\" : \"secret\""}) {
    EXPECT_NE(body.find(member), std::wstring::npos) << member;
  }
}

TEST(ExportRequest, CameraNamesBecomeOneFileNameInsideTheFolder) {
  const SYSTEMTIME start = At(8, 5, 7);
  struct Case {
    const wchar_t* caption;
    const wchar_t* name;
  };
  // Every character outside the allowed set, including '.', '/' and control characters, becomes
  // '_'. Then '_' and the start's date and time with hyphens follow, so ".." yields three
  // underscores before the date.
  const Case cases[] = {
      {L"Gate 1", L"Gate 1_2024-03-05 08-05-07.avi"},
      {L"../../etc/cron", L"______etc_cron_2024-03-05 08-05-07.avi"},
      {L"a\\b:c*?\"<>|\x01", L"a_b_c________2024-03-05 08-05-07.avi"},
      {L"..", L"___2024-03-05 08-05-07.avi"},
  };
  for (const Case& c : cases) {
    const CString name = ExportFileName(c.caption, start);
    EXPECT_EQ(std::wstring(name.GetString()), c.name);
    EXPECT_EQ(std::wstring(ExportFilePath(L"/home/u/Records", name).GetString()),
              L"/home/u/Records/" + std::wstring(c.name));
  }
  // A number other than 1 goes in parentheses before the extension; the final check shows that 1
  // adds nothing.
  EXPECT_EQ(std::wstring(ExportFileName(L"Gate 1", start, 2).GetString()), L"Gate 1_2024-03-05 08-05-07 (2).avi");
  // A path comes back empty when the name holds a path part or the folder is empty.
  EXPECT_TRUE(ExportFilePath(L"/home/u/Records", L"../x.avi").IsEmpty());
  EXPECT_TRUE(ExportFilePath(L"", L"x.avi").IsEmpty());
}

// A long camera name is cut between characters so the whole file name,
// with its number, fits the file system's limit.
TEST(ExportRequest, LongCameraNamesAreCutToFitTheFileNameLimit) {
  const SYSTEMTIME start = At(8, 5, 7);
  struct Case {
    const char* name;
    std::wstring caption;
    int number;
    std::wstring rest;
  };
  const Case cases[] = {
      {"one-byte characters", std::wstring(300, L'a'), 1, L"_2024-03-05 08-05-07.avi"},
      {"two-byte characters", std::wstring(300, L'\u00e9'), 1, L"_2024-03-05 08-05-07.avi"},
      {"three-byte characters, numbered", std::wstring(300, L'\u6c34'), 12, L"_2024-03-05 08-05-07 (12).avi"},
      {"four-byte characters", std::wstring(300, L'\U0001F3A5'), 999, L"_2024-03-05 08-05-07 (999).avi"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::wstring name(ExportFileName(c.caption.c_str(), start, c.number).GetString());
    // NAME_MAX is checked against the byte length of the narrow form, so wider characters leave
    // room for fewer of them.
    const std::string bytes = orvo::platform::WideToNarrow(name);
    EXPECT_LE(bytes.size(), static_cast<std::size_t>(NAME_MAX));
    const std::size_t charBytes = orvo::platform::WideToNarrow(c.caption.substr(0, 1)).size();
    // Together with the check above, this shows the cut is as late as it can be, one character
    // short of overflowing.
    EXPECT_GT(bytes.size() + charBytes, static_cast<std::size_t>(NAME_MAX));  // no whole character more fits
    ASSERT_GE(name.size(), c.rest.size());
    EXPECT_EQ(name.substr(name.size() - c.rest.size()), c.rest);
    const std::wstring kept = name.substr(0, name.size() - c.rest.size());
    // The kept part must be a prefix of the caption, so the cut falls only between whole
    // characters.
    EXPECT_EQ(kept, c.caption.substr(0, kept.size()));  // whole characters of the caption
  }
  EXPECT_EQ(std::wstring(ExportFileName(L"Gate", start, 1).GetString()), L"Gate_2024-03-05 08-05-07.avi");
}

}  // namespace
