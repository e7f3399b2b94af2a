// The recorder's index of one day and the search block that holds it: for
// every ten-second slot of the day the recorder's block position, the kind
// of recording and its frame count, plus the recorded days of the selected
// month. Read from the recorder's fixed-size records (little-endian) in the
// two layouts the recorders use.
//
// Threads: the playback page fills the block on its UI thread; the playback
// views' threads read the position and kind arrays while they play, without
// a lock (whole 32-bit values).
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/base/wintypes.h"

constexpr int DAY_HOURS = 24;
constexpr int SLOTS_PER_HOUR = 360;
constexpr int SLOT_SECONDS = 10;
constexpr int DAY_SLOTS = DAY_HOURS * SLOTS_PER_HOUR;

// Record sizes of the first ("nph-dbcmd.cgi") and the second
// ("nph-2dbcmd.cgi") recorder protocol.
constexpr int DAY_RECORD_DB_SIZE = 44288;
constexpr int DAY_RECORD_2DB_SIZE = 51844;
constexpr int CLOCK_RECORD_DB_SIZE = 4;
constexpr int CLOCK_RECORD_2DB_SIZE = 8;
constexpr int MONTH_RECORD_SIZE = 128;
constexpr int DAY_RAW_BYTES = 1080;

// The recorder kind of a video recorder (its clock answer's second word).
constexpr int32_t RECORDER_KIND_VIDEO = 2;

enum SlotKind : int32_t {
  SLOT_NONE = 0,
  SLOT_RECORDED = 1,         // flag bit 7 clear
  SLOT_RECORDED_MARKED = 3,  // flag bit 7 set
};

struct DayIndexHour {
  int32_t position[SLOTS_PER_HOUR];  // the recorder's block position, 0 = none
  int32_t kind[SLOTS_PER_HOUR];      // SlotKind
  int32_t flags[SLOTS_PER_HOUR];     // low seven bits of the flag byte: the slot's frame count
};

// Slot j of hour h covers h:00:00 + 10 j seconds to 10 seconds later.
struct DayIndex {
  DayIndexHour hours[DAY_HOURS];
};

struct PlaybackSearchBlock {
  DayIndex Table;
  BYTE RawDayBytes[DAY_RAW_BYTES];  // first-protocol day records only; nothing reads them
  int32_t HourKinds[DAY_HOURS];     // OR of the hour's slot kinds
  // Entry d (1 to 31): UTC start of day d of the selected month when the
  // recorder reported it, else 0. Entry 0: the last day record's header word.
  int32_t MonthDayStarts[32];
  int32_t Reserved;
};

int DayRecordSize(bool secondProtocol);
int ClockRecordSize(bool secondProtocol);

// The kind of a slot from its flag byte: 0 when the low seven bits are 0,
// else 1 or 3 by bit 7.
int32_t SlotKindOfFlags(BYTE flags);
// The timeline value of a kind: 1 gives 50, 3 gives 100, others 0.
int GraphValueOfKind(int32_t kind);

// Clears the whole block.
void ClearSearchBlock(PlaybackSearchBlock& block);
// Clears the table part (slots, raw bytes, hour kinds) and the header word.
void ClearDayTable(PlaybackSearchBlock& block);

// Reads a day record of `size` bytes into the table part: only a record of
// exactly the protocol's size is taken (false otherwise, the block
// untouched).
bool ReadDayRecord(PlaybackSearchBlock& block, const BYTE* data, std::size_t size, bool secondProtocol);

// Reads the 32 times of a month record: every time that falls in `year` and
// `month` (UTC) sets the day's entry. False for a record shorter than 128
// bytes (nothing read).
bool ReadMonthRecord(PlaybackSearchBlock& block, const BYTE* data, std::size_t size, int year, int month);

// Reads a clock record: the time, and under the second protocol the
// recorder kind (left as it is under the first). False when `size` is not
// the protocol's.
bool ReadClockRecord(const BYTE* data, std::size_t size, bool secondProtocol, int32_t& time, int32_t& kind);

// The last recorded slot of the day (kind above 0), searched from 23:59:50
// backwards. False when the day has none.
bool FindNewestSlot(const DayIndex& table, int& hour, int& slot);

// The first non-zero value of `values` at slot `slot`, else searching
// forward to slot 359, then backward to slot 0: the found slot, -1 for none.
int FindRecordedSlot(const int32_t (&values)[SLOTS_PER_HOUR], int slot);
