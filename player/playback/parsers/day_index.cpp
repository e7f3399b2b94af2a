/*
 * Decodes the recorder's fixed-size day, month and clock records into a PlaybackSearchBlock, and
 * searches its slot arrays. Day records come in two layouts: the first protocol has a header word
 * at offset 0, raw bytes from offset 4, a position word per slot from 1088 and a separate flag
 * byte per slot after them. The second packs each slot into one word from offset 4, with the
 * position in the upper 24 bits and the flag byte in the low 8. Slots are numbered hour by hour,
 * 360 per hour.
 */
#include "player/playback/parsers/day_index.h"

#include <cstring>

#include "player/playback/parsers/utc_time.h"

namespace {

constexpr std::size_t kDbPositionsAt = 1088;
// The flag bytes follow the 8640 position words: 1088 + 34560 = 35648, and their 8640 bytes end at
// 44288, the record's size.
constexpr std::size_t kDbFlagsAt = kDbPositionsAt + 4 * DAY_SLOTS;
constexpr std::size_t k2dbSlotsAt = 4;

uint32_t ReadLE32(const BYTE* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

int32_t ReadSigned(const BYTE* p) { return static_cast<int32_t>(ReadLE32(p)); }

}  // namespace

int DayRecordSize(bool secondProtocol) { return secondProtocol ? DAY_RECORD_2DB_SIZE : DAY_RECORD_DB_SIZE; }

int ClockRecordSize(bool secondProtocol) { return secondProtocol ? CLOCK_RECORD_2DB_SIZE : CLOCK_RECORD_DB_SIZE; }

int32_t SlotKindOfFlags(BYTE flags) {
  if ((flags & 0x7F) == 0) return SLOT_NONE;
  // Setting bit 6 maps the top two bits to 1 or 3: 0x05 gives 0x45 >> 6 = 1, and 0x85 gives 0xC5
  // >> 6 = 3.
  return (flags | 0x40) >> 6;
}

int GraphValueOfKind(int32_t kind) {
  if (kind == SLOT_RECORDED) return 50;
  if (kind == SLOT_RECORDED_MARKED) return 100;
  return 0;
}

void ClearSearchBlock(PlaybackSearchBlock& block) { std::memset(&block, 0, sizeof block); }

void ClearDayTable(PlaybackSearchBlock& block) {
  std::memset(&block.Table, 0, sizeof block.Table);
  std::memset(block.RawDayBytes, 0, sizeof block.RawDayBytes);
  std::memset(block.HourKinds, 0, sizeof block.HourKinds);
  block.MonthDayStarts[0] = 0;
}

bool ReadDayRecord(PlaybackSearchBlock& block, const BYTE* data, std::size_t size, bool secondProtocol) {
  // The size is checked before anything is cleared, so a rejected record leaves the block as it
  // was.
  if (!data || size != static_cast<std::size_t>(DayRecordSize(secondProtocol))) return false;
  ClearDayTable(block);
  for (int h = 0; h < DAY_HOURS; ++h) {
    DayIndexHour& hour = block.Table.hours[h];
    for (int j = 0; j < SLOTS_PER_HOUR; ++j) {
      // Hour 1, slot 2 is slot 362; under the first protocol its position is at 1088 + 1448.
      const std::size_t i = static_cast<std::size_t>(h) * SLOTS_PER_HOUR + j;
      int32_t position;
      BYTE flags;
      if (secondProtocol) {
        const uint32_t word = ReadLE32(data + k2dbSlotsAt + 4 * i);
        // The word 0x00012385 gives position 0x123, and flag byte 0x85, which means kind 3 and a
        // frame count of 5.
        position = static_cast<int32_t>(word >> 8);
        flags = static_cast<BYTE>(word & 0xFF);
      } else {
        position = ReadSigned(data + kDbPositionsAt + 4 * i);
        flags = data[kDbFlagsAt + i];
      }
      hour.flags[j] = flags & 0x7F;
      hour.kind[j] = SlotKindOfFlags(flags);
      hour.position[j] = position;
      // Because the kinds are ORed, one marked slot (3) makes the hour 3 whatever its other slots
      // are.
      block.HourKinds[h] |= hour.kind[j];
    }
  }
  // The header word is read under both protocols, but the raw bytes are kept only under the first.
  if (!secondProtocol) std::memcpy(block.RawDayBytes, data + 4, DAY_RAW_BYTES);
  block.MonthDayStarts[0] = ReadSigned(data);
  return true;
}

bool ReadMonthRecord(PlaybackSearchBlock& block, const BYTE* data, std::size_t size, int year, int month) {
  if (!data || size < static_cast<std::size_t>(MONTH_RECORD_SIZE)) return false;
  for (int i = 0; i < 32; ++i) {
    const int32_t time = ReadSigned(data + 4 * i);
    const SYSTEMTIME day = UtcSystemTime(time);
    // Entries for days the record does not name keep their earlier value, and when two times fall
    // on the same day, the later word wins.
    if (day.wYear == year && day.wMonth == month) block.MonthDayStarts[day.wDay] = time;
  }
  return true;
}

bool ReadClockRecord(const BYTE* data, std::size_t size, bool secondProtocol, int32_t& time, int32_t& kind) {
  if (!data || size != static_cast<std::size_t>(ClockRecordSize(secondProtocol))) return false;
  time = ReadSigned(data);
  // Under the first protocol, kind keeps whatever the caller passed in.
  if (secondProtocol) kind = ReadSigned(data + 4);
  return true;
}

bool FindNewestSlot(const DayIndex& table, int& hour, int& slot) {
  for (int h = DAY_HOURS - 1; h >= 0; --h) {
    for (int j = SLOTS_PER_HOUR - 1; j >= 0; --j) {
      if (table.hours[h].kind[j] > 0) {
        hour = h;
        slot = j;
        return true;
      }
    }
  }
  return false;
}

// The start slot is tested by both loops. With only slot 5 non-zero and a search from slot 10, the
// forward search finds nothing up to 359, and the backward one returns 5.
int FindRecordedSlot(const int32_t (&values)[SLOTS_PER_HOUR], int slot) {
  if (slot < 0 || slot >= SLOTS_PER_HOUR) return -1;
  for (int j = slot; j < SLOTS_PER_HOUR; ++j)
    if (values[j] != 0) return j;
  for (int j = slot; j >= 0; --j)
    if (values[j] != 0) return j;
  return -1;
}
