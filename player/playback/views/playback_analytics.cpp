/*
 * Reads the analytics records of a frame's SEI blocks into a report and swaps them into the view's
 * store. ReadIvaRecords walks one block's records, while StoreFrameAnalytics finds the blocks and
 * resets the store before filling it.
 */
#include "player/playback/views/playback_analytics.h"

#include <climits>

#include "player/video/parsers/sei_metadata.h"

namespace {

// Little-endian: the bytes 0x34, 0x12 give 0x1234.
uint16_t Half(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t Word(const uint8_t* p) { return static_cast<uint32_t>(Half(p)) | static_cast<uint32_t>(Half(p + 2)) << 16; }

constexpr std::size_t kObjectBytes = 12;
constexpr std::size_t kLineBytes = 16;

}  // namespace

void ReadIvaRecords(const uint8_t* data, std::size_t length, IvaReport& report) {
  std::size_t at = 0;
  // The loop runs while a whole two-byte record header is left; a lone trailing byte is ignored.
  while (at + 2 <= length) {
    const uint8_t type = data[at];
    const std::size_t count = data[at + 1];
    at += 2;
    if (type == 1) {
      // The whole run of boxes must fit in what is left, else reading stops with the boxes read so
      // far kept.
      if (count * kObjectBytes > length - at) return;
      for (std::size_t i = 0; i < count; ++i, at += kObjectBytes) {
        const uint8_t* entry = data + at;
        IvaObject object;
        object.id = static_cast<int32_t>(Word(entry));
        object.bBoxLeftCol = Half(entry + 4);
        object.bBoxTopCol = Half(entry + 6);
        object.bBoxWidth = Half(entry + 8);
        object.bBoxHeight = Half(entry + 10);
        // A box with zero width or height is read past but not kept.
        if (object.bBoxWidth != 0 && object.bBoxHeight != 0) report.objects.push_back(object);
      }
    } else if (type == 3) {
      if (kLineBytes > length - at) return;
      const uint8_t* line = data + at;
      report.in = static_cast<int32_t>(Word(line));
      report.out = static_cast<int32_t>(Word(line + 4));
      report.lineCrossStartX = Half(line + 8);
      report.lineCrossStartY = Half(line + 10);
      report.lineCrossEndX = Half(line + 12);
      report.lineCrossEndY = Half(line + 14);
      at += kLineBytes;
    }
  }
}

void StoreFrameAnalytics(const uint8_t* frame, std::size_t size, IvaMetadataStore& store) {
  IvaReport report;
  // WalkSeiMetadata takes an int length, so sizes above INT_MAX are clamped.
  WalkSeiMetadata(frame, size > INT_MAX ? INT_MAX : static_cast<int>(size), [&report](const SeiMetadataBlock& block) {
    if (block.tag == kSeiTagAnalytics && block.length > 0)
      ReadIvaRecords(reinterpret_cast<const uint8_t*>(block.payload), static_cast<std::size_t>(block.length), report);
  });
  {
    // Counters this frame does not carry are unset, not the last frame's.
    orvo::platform::RecursiveMutexLock guard(store.lock);
    store.ResetCounters();
  }
  store.ReplaceWithReport(report);
}
