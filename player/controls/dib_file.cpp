// BMP files of a CDib.
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "platform/base/textconv.h"
#include "platform/ui/gdi/dib_format.h"
#include "player/controls/dib.h"

namespace {

using File = std::unique_ptr<FILE, int (*)(FILE*)>;

File Open(LPCWSTR path, const char* mode) {
  return File(path ? std::fopen(orvo::platform::WideToNarrow(path).c_str(), mode) : nullptr, &std::fclose);
}

bool ReadExactly(FILE* file, void* into, std::size_t bytes) { return std::fread(into, 1, bytes, file) == bytes; }

// The length of an open regular file; none for anything else.
std::optional<std::size_t> FileLength(FILE* file) {
  struct stat status {};
  if (fstat(fileno(file), &status) != 0 || !S_ISREG(status.st_mode) || status.st_size < 0) return std::nullopt;
  return static_cast<std::size_t>(status.st_size);
}

}  // namespace

HGLOBAL CDib::ReadBmpFile(LPCWSTR path, WORD* error) {
  WORD ignored;
  WORD& code = error ? *error : ignored;
  Replace(nullptr);
  width_ = height_ = 0;
  File file = Open(path, "rb");
  if (!file) return code = kDibFileNotFound, nullptr;
  BITMAPFILEHEADER fileHeader{};
  if (!ReadExactly(file.get(), &fileHeader, sizeof fileHeader)) return code = kDibReadError, nullptr;
  if (fileHeader.bfType != kBitmapFileType) return code = kDibNotDib, nullptr;
  // The info header and, for bit fields, the three masks after it.
  BYTE head[sizeof(BITMAPINFOHEADER) + 12] = {};
  if (!ReadExactly(file.get(), head, sizeof(BITMAPINFOHEADER))) return code = kDibReadError, nullptr;
  BITMAPINFOHEADER header;
  std::memcpy(&header, head, sizeof header);
  if (header.biSize != sizeof(BITMAPINFOHEADER)) return code = kDibNotDib, nullptr;
  const std::size_t masks = header.biCompression == BI_BITFIELDS ? 12 : 0;
  if (masks && !ReadExactly(file.get(), head + sizeof header, masks)) return code = kDibReadError, nullptr;
  // Size, bit count, compression and colour count are checked before
  // anything is allocated from what the file says.
  const DWORD table = orvo::dib::ColorTableSize(&header);
  std::vector<BYTE> probe(sizeof(BITMAPINFOHEADER) + table);
  std::memcpy(probe.data(), head, sizeof(BITMAPINFOHEADER) + masks);
  orvo::gdi::DibLayout layout;
  if (!orvo::gdi::ReadDibLayout(probe.data(), probe.size(), &layout)) return code = kDibNotDib, nullptr;
  header.biSizeImage = static_cast<DWORD>(layout.imageBytes);
  std::memcpy(head, &header, sizeof header);
  const std::size_t headerPart = sizeof(BITMAPINFOHEADER) + table;
  // The file must hold what its header claims before a block that size is
  // made: a short file claiming a huge picture costs nothing.
  const std::size_t pixelsAt = fileHeader.bfOffBits != 0 ? fileHeader.bfOffBits : sizeof fileHeader + headerPart;
  const std::optional<std::size_t> length = FileLength(file.get());
  if (!length || pixelsAt > *length || layout.imageBytes > *length - pixelsAt ||
      sizeof fileHeader + headerPart > *length) {
    return code = kDibReadError, nullptr;
  }
  HGLOBAL block = GlobalAlloc(GHND, headerPart + layout.imageBytes);
  if (!block) return code = kDibNoMemory, nullptr;
  BYTE* data = static_cast<BYTE*>(GlobalLock(block));
  std::memcpy(data, head, sizeof(BITMAPINFOHEADER) + masks);
  bool read = ReadExactly(file.get(), data + sizeof(BITMAPINFOHEADER) + masks, table - masks);
  if (read && fileHeader.bfOffBits != 0) read = std::fseek(file.get(), fileHeader.bfOffBits, SEEK_SET) == 0;
  read = read && ReadExactly(file.get(), data + headerPart, layout.imageBytes);
  GlobalUnlock(block);
  if (!read) {
    GlobalFree(block);
    return code = kDibReadError, nullptr;
  }
  dib_ = block;
  ReadSize();
  code = kDibSuccess;
  return block;
}

WORD CDib::SaveBmpFile(LPCWSTR path) {
  if (!dib_) return kDibInvalidHandle;
  const DWORD size = BmpImageSize();
  if (size == 0) return kDibGeneralError;
  std::unique_ptr<BYTE[]> image(new (std::nothrow) BYTE[size]);
  if (!image) return kDibNoMemory;
  const WORD laidOut = WriteBmpImage(image.get(), size);
  if (laidOut != kDibSuccess) return laidOut;
  File file = Open(path, "wb");
  if (!file) return kDibOpenError;
  struct stat status {};
  // Only a file of our own is removed after a failure, never a device.
  const bool regular = fstat(fileno(file.get()), &status) == 0 && S_ISREG(status.st_mode);
  bool written = std::fwrite(image.get(), 1, size, file.get()) == size;
  written = std::fclose(file.release()) == 0 && written;
  if (!written) {
    if (regular) std::remove(orvo::platform::WideToNarrow(path).c_str());
    return kDibOpenError;
  }
  return kDibSuccess;
}
