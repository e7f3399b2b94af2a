// libFuzzer target: the recorder's day, month and clock records fed with
// arbitrary bytes. The first byte chooses the record; the rest, padded with
// zeros to the record's size when shorter, is the record (so short inputs
// still reach every slot), or taken as it is when the second byte is odd.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "player/playback/parsers/day_index.h"
#include "player/playback/parsers/utc_time.h"

namespace {

void CheckTable(const PlaybackSearchBlock& block) {
  for (int h = 0; h < DAY_HOURS; ++h) {
    int32_t hourKind = 0;
    for (int j = 0; j < SLOTS_PER_HOUR; ++j) {
      const int32_t kind = block.Table.hours[h].kind[j];
      if (kind != SLOT_NONE && kind != SLOT_RECORDED && kind != SLOT_RECORDED_MARKED) std::abort();
      if (block.Table.hours[h].flags[j] < 0 || block.Table.hours[h].flags[j] > 0x7F) std::abort();
      hourKind |= kind;
    }
    if (hourKind != block.HourKinds[h]) std::abort();
  }
  int hour = -1;
  int slot = -1;
  if (FindNewestSlot(block.Table, hour, slot) && block.Table.hours[hour].kind[slot] == 0) std::abort();
  for (int j = 0; j < SLOTS_PER_HOUR; j += 37) {
    const int found = FindRecordedSlot(block.Table.hours[0].position, j);
    if (found >= SLOTS_PER_HOUR || (found >= 0 && block.Table.hours[0].position[found] == 0)) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const int choice = data[0] % 4;
  const bool asIs = data[1] & 1;
  std::vector<BYTE> record(data + 2, data + size);
  static PlaybackSearchBlock block;
  ClearSearchBlock(block);
  switch (choice) {
    case 0:
    case 1: {
      const bool second = choice == 0;
      if (!asIs && record.size() < static_cast<std::size_t>(DayRecordSize(second)))
        record.resize(static_cast<std::size_t>(DayRecordSize(second)), 0);
      const bool read = ReadDayRecord(block, record.data(), record.size(), second);
      if (read != (record.size() == static_cast<std::size_t>(DayRecordSize(second)))) std::abort();
      CheckTable(block);
      break;
    }
    case 2: {
      if (!asIs && record.size() < MONTH_RECORD_SIZE) record.resize(MONTH_RECORD_SIZE, 0);
      const int year = 1970 + data[1] % 100;
      const int month = 1 + data[1] % 12;
      ReadMonthRecord(block, record.data(), record.size(), year, month);
      // Only days of the asked month are entered, each at its own day.
      for (int d = 1; d <= 31; ++d) {
        if (block.MonthDayStarts[d] == 0) continue;
        const SYSTEMTIME day = UtcSystemTime(block.MonthDayStarts[d]);
        if (day.wYear != year || day.wMonth != month || day.wDay != d) std::abort();
      }
      break;
    }
    default: {
      int32_t time = 0;
      int32_t kind = 0;
      ReadClockRecord(record.data(), record.size(), true, time, kind);
      ReadClockRecord(record.data(), record.size(), false, time, kind);
      break;
    }
  }
  return 0;
}
