// The day index read from both record layouts, the month and clock records,
// the slot searches and the frame rate the configuration gives.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "player/playback/parsers/day_index.h"
#include "player/playback/parsers/utc_time.h"
#include "player/playback/record_config.h"

namespace {

// Overwrites four bytes in place with the low byte first, so the string must already reach at + 4.
void PutWord(std::string& bytes, std::size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// flags is the raw byte the recorder stores, and kind and frames are what the reader must make of
// it.
struct SlotCase {
  int hour;
  int slot;
  uint32_t position;
  BYTE flags;
  int32_t kind;
  int32_t frames;
};

// The flag bytes of the recorders: bit 7 marks, the low seven bits count
// frames; a slot without frames is not recorded, whatever bit 7 says.
const SlotCase kSlots[] = {
    {0, 0, 17, 0x80, SLOT_NONE, 0},
    {0, 1, 18, 0x01, SLOT_RECORDED, 1},
    {5, 200, 19, 0x81, SLOT_RECORDED_MARKED, 1},
    {12, 359, 20, 0x41, SLOT_RECORDED, 0x41},
    {23, 359, 291, 0x45, SLOT_RECORDED, 0x45},
};

std::string SecondProtocolRecord(const std::vector<SlotCase>& slots, uint32_t header) {
  // Only the slot words are zeroed below, so any byte read past them would show up as 0xEE.
  std::string record(DAY_RECORD_2DB_SIZE, '\xEE');  // the unread tail is noise
  PutWord(record, 0, header);
  for (int i = 0; i < DAY_SLOTS; ++i) PutWord(record, 4 + 4 * i, 0);
  // Each slot word holds the position above an 8-bit flag byte; slot 5:200 is index 5 * 360 + 200
  // = 2000 at offset 8004, holding 19 << 8 | 0x81 = 0x1381.
  for (const SlotCase& s : slots) PutWord(record, 4 + 4 * (s.hour * 360 + s.slot), s.position << 8 | s.flags);
  return record;
}

std::string FirstProtocolRecord(const std::vector<SlotCase>& slots, uint32_t header) {
  std::string record(DAY_RECORD_DB_SIZE, '\0');
  PutWord(record, 0, header);
  // Byte i holds i * 7, so RawDayBytes[3] must read 21. Positions start at 1088 and the one-byte
  // flags at 1088 + 4 * 8640 = 35648.
  for (int i = 0; i < DAY_RAW_BYTES; ++i) record[4 + i] = static_cast<char>(i * 7);
  PutWord(record, 1084, 0xDEADBEEF);  // not read
  for (const SlotCase& s : slots) {
    PutWord(record, 1088 + 4 * (s.hour * 360 + s.slot), s.position);
    record[35648 + s.hour * 360 + s.slot] = static_cast<char>(s.flags);
  }
  return record;
}

const BYTE* Bytes(const std::string& s) { return reinterpret_cast<const BYTE*>(s.data()); }

TEST(DayIndex, BothRecordLayoutsGiveTheSameSlots) {
  const std::vector<SlotCase> slots(std::begin(kSlots), std::end(kSlots));
  for (const bool second : {true, false}) {
    SCOPED_TRACE(second ? "second protocol" : "first protocol");
    const std::string record = second ? SecondProtocolRecord(slots, 1709596800) : FirstProtocolRecord(slots, 1709596800);
    PlaybackSearchBlock block{};
    // Set before reading, to check that reading a day keeps the month's day starts.
    block.MonthDayStarts[5] = 1709596800;
    ASSERT_TRUE(ReadDayRecord(block, Bytes(record), record.size(), second));
    for (const SlotCase& s : slots) {
      SCOPED_TRACE(testing::Message() << "slot " << s.hour << ":" << s.slot);
      EXPECT_EQ(block.Table.hours[s.hour].position[s.slot], static_cast<int32_t>(s.position));
      EXPECT_EQ(block.Table.hours[s.hour].kind[s.slot], s.kind);
      EXPECT_EQ(block.Table.hours[s.hour].flags[s.slot], s.frames);
    }
    // A slot missing from kSlots keeps position 0.
    EXPECT_EQ(block.Table.hours[0].position[2], 0);
    // Hour 0 counts as recorded through slot 0:1, since slot 0:0 has no frames; hour 5 holds only
    // the marked slot 5:200.
    EXPECT_EQ(block.HourKinds[0], SLOT_RECORDED);
    EXPECT_EQ(block.HourKinds[5], SLOT_RECORDED_MARKED);
    EXPECT_EQ(block.HourKinds[1], SLOT_NONE);
    EXPECT_EQ(block.MonthDayStarts[0], 1709596800);
    EXPECT_EQ(block.MonthDayStarts[5], 1709596800);  // the month's days stay
    // The second layout carries no raw bytes, so the field stays 0.
    EXPECT_EQ(block.RawDayBytes[3], second ? 0 : 21);
  }
}

TEST(DayIndex, ARecordOfTheOtherLayoutIsNotRead) {
  const std::vector<SlotCase> slots(std::begin(kSlots), std::end(kSlots));
  // Each case pairs a record with the wrong layout flag, or is one byte short of the second
  // layout's size.
  struct Case {
    std::string record;
    bool secondProtocol;
  } cases[] = {
      {SecondProtocolRecord(slots, 1), false},
      {FirstProtocolRecord(slots, 1), true},
      {SecondProtocolRecord(slots, 1).substr(0, DAY_RECORD_2DB_SIZE - 1), true},
  };
  for (const Case& c : cases) {
    PlaybackSearchBlock block{};
    // A refused record must leave this preset kind as it is.
    block.Table.hours[3].kind[4] = SLOT_RECORDED;
    EXPECT_FALSE(ReadDayRecord(block, Bytes(c.record), c.record.size(), c.secondProtocol));
    EXPECT_EQ(block.Table.hours[3].kind[4], SLOT_RECORDED);  // untouched
  }
}

TEST(DayIndex, MonthTimesOutsideTheMonthAreLeftOutAndARepeatedDayOverwrites) {
  // Each word is a time; with year 2024 and month 3 only March times are kept, keyed by their day.
  std::string record(MONTH_RECORD_SIZE, '\0');
  PutWord(record, 0, 1709251200);   // 2024-03-01 00:00
  PutWord(record, 4, 1709164800);   // 2024-02-29: another month
  PutWord(record, 8, 1709596800);   // 2024-03-05 00:00
  PutWord(record, 12, 1709640000);  // 2024-03-05 12:00: the same day again
  PutWord(record, 16, 1711929600);  // 2024-04-01
  PlaybackSearchBlock block{};
  ASSERT_TRUE(ReadMonthRecord(block, Bytes(record), record.size(), 2024, 3));
  std::vector<int> days;
  for (int d = 1; d <= 31; ++d)
    if (block.MonthDayStarts[d]) days.push_back(d);
  EXPECT_EQ(days, (std::vector<int>{1, 5}));
  EXPECT_EQ(block.MonthDayStarts[5], 1709640000);
  EXPECT_EQ(block.MonthDayStarts[29], 0);
  // A record one byte short of MONTH_RECORD_SIZE is refused.
  EXPECT_FALSE(ReadMonthRecord(block, Bytes(record), MONTH_RECORD_SIZE - 1, 2024, 3));
}

TEST(DayIndex, ClockRecordsOfFourAndEightBytes) {
  // A clock record is a time word followed by a recorder kind. The second protocol requires all 8
  // bytes, the first only 4, and any other size is refused.
  std::string record(8, '\0');
  PutWord(record, 0, 1709648700);
  PutWord(record, 4, RECORDER_KIND_VIDEO);
  int32_t time = 0;
  int32_t kind = 9;
  ASSERT_TRUE(ReadClockRecord(Bytes(record), 8, true, time, kind));
  EXPECT_EQ(time, 1709648700);
  EXPECT_EQ(kind, RECORDER_KIND_VIDEO);
  kind = 9;
  ASSERT_TRUE(ReadClockRecord(Bytes(record), 4, false, time, kind));
  EXPECT_EQ(kind, 9);  // the first protocol reports no kind
  EXPECT_FALSE(ReadClockRecord(Bytes(record), 4, true, time, kind));
  EXPECT_FALSE(ReadClockRecord(Bytes(record), 8, false, time, kind));
}

TEST(DayIndex, SlotSearches) {
  DayIndex table{};
  int hour = -1;
  int slot = -1;
  // An empty table yields no slot.
  EXPECT_FALSE(FindNewestSlot(table, hour, slot));
  table.hours[3].kind[10] = SLOT_RECORDED;
  table.hours[3].kind[200] = SLOT_RECORDED_MARKED;
  table.hours[1].kind[359] = SLOT_RECORDED;
  // Slot 3:200 wins over 1:359 because its hour is later, and over 3:10 because its slot is later.
  ASSERT_TRUE(FindNewestSlot(table, hour, slot));
  EXPECT_EQ(hour, 3);
  EXPECT_EQ(slot, 200);

  // At the slot, else the next one after it, else the last one before it.
  const struct {
    int from;
    int found;
  } cases[] = {{10, 10}, {0, 10}, {11, 200}, {200, 200}, {201, 200}, {359, 200}, {-1, -1}, {360, -1}};
  // Hour 3 has slots 10 and 200 recorded: from 0 the next is 10, from 11 it is 200, and from 201
  // nothing follows, so the last one before, 200, is returned. -1 and 360 are out of range and
  // give -1.
  for (const auto& c : cases) EXPECT_EQ(FindRecordedSlot(table.hours[3].kind, c.from), c.found) << c.from;
  // An hour with no recorded slot gives -1 from any start.
  EXPECT_EQ(FindRecordedSlot(table.hours[4].kind, 100), -1);
}

TEST(DayIndex, UtcDatesOfRecorderTimes) {
  const SYSTEMTIME t = UtcSystemTime(1709648710);  // 2024-03-05 14:25:10
  EXPECT_EQ(t.wYear, 2024);
  EXPECT_EQ(t.wMonth, 3);
  EXPECT_EQ(t.wDay, 5);
  EXPECT_EQ(t.wHour, 14);
  EXPECT_EQ(t.wMinute, 25);
  EXPECT_EQ(t.wSecond, 10);
  // UtcSeconds turns the date back into the same count of seconds.
  EXPECT_EQ(UtcSeconds(t), 1709648710);
}

TEST(RecordConfig, TheRecordedStreamChoosesTheFrameRate) {
  const struct {
    const wchar_t* record;
    const wchar_t* video;
    int rate;
  } cases[] = {
      // The first stream's rate in thousandths when its own key is empty.
      {L"r_mode_r=normal&r_vs_r=h2640&r_fr_s=7", L"v_c1m1_fps_s=\nv_w_fps_s=15000\n", 15},
      {L"r_mode_r=normal&r_vs_r=mpeg0", L"v_c1m1_fps_s=12&v_w_fps_s=15000", 12},
      {L"r_mode_r=normal&r_vs_r=h2641", L"v_c1m2_fps_s=\nv_m_fps_s=8000\n", 8},
      {L"r_mode_r=normal&r_vs_r=jpeg1&r_fr_s=3", L"", 3},
      // No rate for the recorded stream, another mode, another stream: kept.
      {L"r_mode_r=normal&r_vs_r=h2641", L"v_c1m1_fps_s=12", 5},
      {L"r_mode_r=event&r_vs_r=h2640", L"v_c1m1_fps_s=12", 5},
      {L"r_mode_r=normal&r_vs_r=h2642", L"v_c1m1_fps_s=12", 5},
  };
  // A fresh config for each case, so no key from an earlier case carries over.
  for (const auto& c : cases) {
    RecordConfig config;
    ReadRecordCfg(c.record, config);
    ReadVideoCfg(c.video, config);
    // In these cases r_vs_r ending in 0 reads the c1m1 key and ending in 1 reads the c1m2 key. The
    // video text may separate its keys with & or newlines, and 5 is the rate returned when no key
    // applies.
    EXPECT_EQ(ChooseRecordFrameRate(config, 5), c.rate) << CStringA(c.record).GetString();
  }
}

}  // namespace
