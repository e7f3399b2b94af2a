#include "platform/media/h264/annexb.h"

namespace UMC::detail {
namespace {

// Index of the first byte after the next start code at or after `from`,
// or `size` when there is none.
size_t NextPayload(const uint8_t* data, size_t size, size_t from, size_t* codeStart) {
  for (size_t i = from; i + 2 < size; ++i) {
    if (data[i] == 0 && data[i + 1] == 0 && data[i + 2] == 1) {
      *codeStart = (i > from && data[i - 1] == 0) ? i - 1 : i;
      return i + 3;
    }
  }
  *codeStart = size;
  return size;
}

}  // namespace

std::vector<NalUnit> SplitAnnexB(const uint8_t* data, size_t size) {
  std::vector<NalUnit> units;
  if (!data) return units;
  size_t codeStart = 0;
  size_t begin = NextPayload(data, size, 0, &codeStart);
  while (begin < size) {
    size_t nextCode = 0;
    const size_t next = NextPayload(data, size, begin, &nextCode);
    size_t end = nextCode;
    while (end > begin && data[end - 1] == 0) --end;  // trailing zero bytes
    if (end > begin) units.push_back({data + begin, end - begin, data[begin] & 0x1F});
    begin = next;
  }
  return units;
}

}  // namespace UMC::detail
