/*
 * Holds a packed device-independent bitmap in one global memory block: header, colour table or bit
 * masks, then pixel rows. The first DWORD tells the layout: a BITMAPINFOHEADER size means an info
 * header, and any other value is read as a core header. A CDib owns its block: Replace, the
 * destructor and assignment free it, and Detach hands it to the caller. Blocks come from Create,
 * from an HBITMAP read through GetDIBits, or from a copy. ConvertTo24Bit goes through a device
 * bitmap, and WriteBmpImage prefixes a BITMAPFILEHEADER to produce a .bmp file image. Locked and
 * PaletteOnDc hold a lock or a selected palette for a scope.
 */
#include "player/controls/dib.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/ui/gdi/dib_format.h"
#include "platform/ui/gdi/screen_dc.h"

namespace {

constexpr DWORD kInfoHeaderSize = sizeof(BITMAPINFOHEADER);
constexpr DWORD kFileHeaderSize = sizeof(BITMAPFILEHEADER);

bool IsInfoHeader(const void* header) { return *static_cast<const DWORD*>(header) == kInfoHeaderSize; }

const BITMAPINFOHEADER* Info(const void* header) { return static_cast<const BITMAPINFOHEADER*>(header); }
const BITMAPCOREHEADER* Core(const void* header) { return static_cast<const BITMAPCOREHEADER*>(header); }

// The locked block of a DIB for the length of a scope.
class Locked {
 public:
  explicit Locked(HGLOBAL block) : block_(block), data_(static_cast<BYTE*>(GlobalLock(block))) {
    // Shorter than a core header: nothing to read a layout from.
    if (data_ && GlobalSize(block) < sizeof(BITMAPCOREHEADER)) {
      GlobalUnlock(block_);
      data_ = nullptr;
    }
  }
  ~Locked() {
    if (data_) GlobalUnlock(block_);
  }
  Locked(const Locked&) = delete;
  Locked& operator=(const Locked&) = delete;
  BYTE* data() const { return data_; }
  explicit operator bool() const { return data_ != nullptr; }

 private:
  HGLOBAL block_;
  BYTE* data_;
};

// Selects and realises a palette on a DC for a scope, restoring the
// previous one after.
class PaletteOnDc {
 public:
  PaletteOnDc(HDC dc, HPALETTE palette, BOOL background) : dc_(dc) {
    if (palette) {
      // A null palette leaves the DC untouched. If selection fails, previous_ stays null and the
      // destructor does nothing.
      previous_ = SelectPalette(dc, palette, background);
      RealizePalette(dc);
    }
  }
  ~PaletteOnDc() {
    if (previous_) {
      SelectPalette(dc_, previous_, TRUE);
      RealizePalette(dc_);
    }
  }

 private:
  HDC dc_;
  HPALETTE previous_ = nullptr;
};

// A logical palette of the DIB's colour table; null when it has none.
HPALETTE PaletteOf(const BYTE* dib) {
  const WORD count = orvo::dib::NumColors(dib);
  if (count == 0) return nullptr;
  const bool core = !IsInfoHeader(dib);
  // The colour table starts right after the header, whose size is its first DWORD. Core entries
  // are 3-byte RGBTRIPLEs and info entries 4-byte RGBQUADs; for an 8-bit info DIB, entry i sits at
  // 40 + 4i.
  const BYTE* table = dib + *reinterpret_cast<const DWORD*>(dib);
  std::vector<BYTE> storage(sizeof(LOGPALETTE) + sizeof(PALETTEENTRY) * count);
  auto* logical = reinterpret_cast<LOGPALETTE*>(storage.data());
  logical->palVersion = 0x300;
  logical->palNumEntries = count;
  for (WORD i = 0; i < count; ++i) {
    const BYTE* entry = table + static_cast<size_t>(i) * (core ? 3 : 4);
    // The entries are stored blue, green, red in memory and are swapped into PALETTEENTRY's red,
    // green, blue order.
    logical->palPalEntry[i] = PALETTEENTRY{entry[2], entry[1], entry[0], 0};
  }
  return CreatePalette(logical);
}

// Reads the bitmap into a new block: header, colour table room and rows.
HGLOBAL PackBitmap(HDC dc, HBITMAP bitmap, BITMAPINFOHEADER header) {
  const DWORD table = orvo::dib::ColorTableSize(&header);
  // Allocated with room for the header and colour table only, so the first GetDIBits call can
  // write both.
  HGLOBAL block = GlobalAlloc(GHND, kInfoHeaderSize + table);
  if (!block) return nullptr;
  {
    Locked locked(block);
    std::memcpy(locked.data(), &header, kInfoHeaderSize);
    // With no bits buffer, this call only completes the header (for example, biSizeImage), which
    // is then copied back into `header`.
    if (!GetDIBits(dc, bitmap, 0, static_cast<UINT>(header.biHeight), nullptr,
                   reinterpret_cast<BITMAPINFO*>(locked.data()), DIB_RGB_COLORS)) {
      GlobalFree(block);
      return nullptr;
    }
    std::memcpy(&header, locked.data(), kInfoHeaderSize);
  }
  if (header.biSizeImage == 0)
    header.biSizeImage = orvo::dib::RowBytes(header.biBitCount, header.biWidth) * std::abs(header.biHeight);
  if (!GlobalReAlloc(block, kInfoHeaderSize + table + header.biSizeImage, GHND)) {
    GlobalFree(block);
    return nullptr;
  }
  Locked locked(block);
  // The second call writes the rows after the colour table. If it returns 0 rows, the whole block
  // is freed.
  const int rows =
      GetDIBits(dc, bitmap, 0, static_cast<UINT>(std::abs(header.biHeight)), locked.data() + kInfoHeaderSize + table,
                reinterpret_cast<BITMAPINFO*>(locked.data()), DIB_RGB_COLORS);
  if (rows == 0) {
    GlobalFree(block);
    return nullptr;
  }
  return block;
}

}  // namespace

namespace orvo::dib {

DWORD RowBytes(int bitCount, int width) {
  // Bits per row rounded up to a whole 32-bit word. For example, 1 bit and width 10 give 4 bytes,
  // and 24 bits and width 101 give 304. The product is taken in long long so a wide row does not
  // overflow int.
  return static_cast<DWORD>(((static_cast<long long>(bitCount) * width + 31) / 32) * 4);
}

DWORD ColorTableSize(const void* header) {
  if (!IsInfoHeader(header)) {
    switch (Core(header)->bcBitCount) {
      case 1:
        return 2 * 3;
      case 4:
        return 16 * 3;
      case 8:
        return 256 * 3;
      default:
        return 0;
    }
  }
  const BITMAPINFOHEADER* info = Info(header);
  // The three masks of a bit-field DIB sit where a colour table would.
  const DWORD masks = info->biCompression == BI_BITFIELDS ? 12 : 0;
  // A non-zero biClrUsed decides the table size, read as a WORD. Otherwise 1, 4 and 8 bits give
  // full tables (8, 64 and 1024 bytes), and deeper formats give only the 12 mask bytes under
  // BI_BITFIELDS, or 0.
  if (info->biClrUsed != 0) return masks + 4 * static_cast<WORD>(info->biClrUsed);
  switch (info->biBitCount) {
    case 1:
      return 2 * 4;
    case 4:
      return 16 * 4;
    case 8:
      return 256 * 4;
    default:
      return masks;
  }
}

WORD NumColors(const void* header) {
  // Formats deeper than 8 bits with no biClrUsed give 0, so PaletteOf builds no palette for them.
  if (IsInfoHeader(header) && Info(header)->biClrUsed != 0) return static_cast<WORD>(Info(header)->biClrUsed);
  const WORD bits = IsInfoHeader(header) ? Info(header)->biBitCount : Core(header)->bcBitCount;
  switch (bits) {
    case 1:
      return 2;
    case 4:
      return 16;
    case 8:
      return 256;
    default:
      return 0;
  }
}

}  // namespace orvo::dib

CDib::CDib(HGLOBAL dib) : dib_(dib) { ReadSize(); }

CDib::CDib(CDib&& other) noexcept : dib_(other.dib_), width_(other.width_), height_(other.height_) {
  other.dib_ = nullptr;
  other.width_ = other.height_ = 0;
}

// Replace frees the block held here and takes the other's, and Detach leaves the other empty.
CDib& CDib::operator=(CDib&& other) noexcept {
  if (this != &other) {
    Replace(other.Detach());
    width_ = std::exchange(other.width_, 0);
    height_ = std::exchange(other.height_, 0);
  }
  return *this;
}

CDib& CDib::operator=(const CDib& other) {
  // Assignment from another CDib makes a deep copy of its block, never a shared handle.
  if (this != &other) AttachCopy(other.dib_);
  return *this;
}

CDib::~CDib() { Replace(nullptr); }

void CDib::Replace(HGLOBAL dib) {
  // Replacing with the handle already held does not free it.
  if (dib_ && dib_ != dib) GlobalFree(dib_);
  dib_ = dib;
}

void CDib::ReadSize() {
  width_ = height_ = 0;
  Locked locked(dib_);
  if (!locked) return;
  // An info header is read only when the block is at least that long. Core sizes are WORDs. An
  // info height may be negative for a top-down DIB.
  if (IsInfoHeader(locked.data()) && GlobalSize(dib_) >= kInfoHeaderSize) {
    width_ = Info(locked.data())->biWidth;
    height_ = Info(locked.data())->biHeight;
  } else if (!IsInfoHeader(locked.data())) {
    width_ = Core(locked.data())->bcWidth;
    height_ = Core(locked.data())->bcHeight;
  }
}

HGLOBAL CDib::CreateFromBitmap(HBITMAP bitmap, HPALETTE palette, WORD bitCount, DWORD compression) {
  BITMAP description;
  if (!bitmap || !GetObject(bitmap, sizeof description, &description)) return nullptr;
  // With no palette given, the stock default palette is realised on the screen DC.
  if (!palette) palette = GetStockPalette(DEFAULT_PALETTE);
  BITMAPINFOHEADER header{};
  header.biSize = kInfoHeaderSize;
  header.biWidth = description.bmWidth;
  header.biHeight = description.bmHeight;
  header.biPlanes = 1;
  // A bit count of 0 takes the bitmap's own depth: planes times bits per pixel.
  header.biBitCount = bitCount ? bitCount : static_cast<WORD>(description.bmPlanes * description.bmBitsPixel);
  header.biCompression = compression;
  HDC screen = GetDC(nullptr);
  HGLOBAL block;
  {
    PaletteOnDc selected(screen, palette, FALSE);
    block = PackBitmap(screen, bitmap, header);
  }
  ReleaseDC(nullptr, screen);
  // The new block replaces any held one, even when packing failed and `block` is null.
  Replace(block);
  ReadSize();
  return block;
}

// Leaves this DIB unchanged and returns a new 24-bit BI_RGB copy. The copy is made by drawing into
// a device bitmap with the DIB's palette realised, then packing that bitmap. Any failure yields an
// empty CDib.
CDib CDib::ConvertTo24Bit() const {
  HPALETTE palette;
  {
    Locked source(dib_);
    if (!source) return CDib();
    palette = PaletteOf(source.data());
  }
  HBITMAP bitmap = CreateDeviceBitmap(palette);
  HGLOBAL block = nullptr;
  if (bitmap) {
    BITMAP description;
    GetObject(bitmap, sizeof description, &description);
    BITMAPINFOHEADER header{};
    header.biSize = kInfoHeaderSize;
    header.biWidth = description.bmWidth;
    header.biHeight = description.bmHeight;
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = BI_RGB;
    HDC screen = GetDC(nullptr);
    {
      PaletteOnDc selected(screen, palette, FALSE);
      block = PackBitmap(screen, bitmap, header);
    }
    ReleaseDC(nullptr, screen);
    DeleteObject(bitmap);
  }
  // The palette and the device bitmap are both deleted here; only the packed block survives in the
  // result.
  if (palette) DeleteObject(palette);
  return CDib(block);
}

void CDib::AttachCopy(HGLOBAL dib) {
  Replace(nullptr);
  width_ = height_ = 0;
  const std::size_t size = GlobalSize(dib);
  // A null or zero-sized source leaves this object empty.
  HGLOBAL copy = size ? GlobalAlloc(GHND, size) : nullptr;
  if (!copy) return;
  {
    Locked from(dib);
    Locked to(copy);
    if (!from || !to) {
      GlobalFree(copy);
      return;
    }
    std::memcpy(to.data(), from.data(), size);
  }
  dib_ = copy;
  ReadSize();
}

DWORD CDib::BmpImageSize() const {
  Locked locked(dib_);
  if (!locked || !IsInfoHeader(locked.data()) || GlobalSize(dib_) < kInfoHeaderSize) return 0;
  const BITMAPINFOHEADER* h = Info(locked.data());
  const bool rle = h->biCompression == BI_RLE8 || h->biCompression == BI_RLE4;
  // RLE images keep their stored biSizeImage; others are sized from padded rows. For example,
  // 24-bit 100 by 50 gives 15000, plus 40 for the header and 0 for the colour table, plus 14 for
  // the file header, making 15054.
  const DWORD image = rle ? h->biSizeImage : orvo::dib::RowBytes(h->biBitCount, h->biWidth) * std::abs(h->biHeight);
  const std::size_t dibPart = kInfoHeaderSize + orvo::dib::ColorTableSize(h) + static_cast<std::size_t>(image);
  // A block shorter than its header says cannot be written out.
  if (dibPart > GlobalSize(dib_)) return 0;
  return static_cast<DWORD>(kFileHeaderSize + dibPart);
}

WORD CDib::WriteBmpImage(BYTE* buffer, std::size_t capacity) {
  if (!dib_) return kDibInvalidHandle;
  const DWORD fileSize = BmpImageSize();
  Locked locked(dib_);
  if (!locked) return kDibLockError;
  // Only info-header DIBs with a complete block produce a non-zero size, and the buffer must hold
  // the whole file image.
  if (fileSize == 0 || !buffer || capacity < fileSize) return kDibGeneralError;
  auto* header = reinterpret_cast<BITMAPINFOHEADER*>(locked.data());
  if (header->biCompression != BI_RLE8 && header->biCompression != BI_RLE4)
    header->biSizeImage = fileSize - kFileHeaderSize - kInfoHeaderSize - orvo::dib::ColorTableSize(header);
  BITMAPFILEHEADER file{};
  file.bfType = kBitmapFileType;
  file.bfSize = fileSize;
  // The pixels in the file start after the file header, info header and colour table, the same
  // order as in the block.
  file.bfOffBits = kFileHeaderSize + kInfoHeaderSize + orvo::dib::ColorTableSize(header);
  std::memcpy(buffer, &file, kFileHeaderSize);
  // The block's header, table and rows are copied straight after the file header, in one piece.
  std::memcpy(buffer + kFileHeaderSize, locked.data(), fileSize - kFileHeaderSize);
  return kDibSuccess;
}

HGLOBAL CDib::Create(int width, int height, WORD bitCount) {
  if (width <= 0 || height == 0) return nullptr;
  // The depth is rounded up to 1, 4, 8 or 24. For example, 2 becomes 4, and 16 or 32 becomes 24.
  const WORD bits = bitCount <= 1 ? 1 : bitCount <= 4 ? 4 : bitCount <= 8 ? 8 : 24;
  BITMAPINFOHEADER header{};
  header.biSize = kInfoHeaderSize;
  header.biWidth = width;
  header.biHeight = height;
  header.biPlanes = 1;
  header.biBitCount = bits;
  const std::size_t image =
      static_cast<std::size_t>(orvo::dib::RowBytes(bits, width)) * static_cast<std::size_t>(std::abs(height));
  // GHND zero-fills the block, so the colour table and every pixel start at zero; only the header
  // is written.
  HGLOBAL block = GlobalAlloc(GHND, kInfoHeaderSize + orvo::dib::ColorTableSize(&header) + image);
  if (!block) return nullptr;
  {
    Locked locked(block);
    std::memcpy(locked.data(), &header, kInfoHeaderSize);
  }
  Replace(block);
  ReadSize();
  return block;
}

void CDib::Attach(HGLOBAL dib) { Replace(dib); }

// The caller takes ownership of the returned block and must free it.
HGLOBAL CDib::Detach() {
  HGLOBAL dib = dib_;
  dib_ = nullptr;
  width_ = height_ = 0;
  return dib;
}

WORD CDib::GetBitCount() const {
  Locked locked(dib_);
  if (!locked) return 0;
  return IsInfoHeader(locked.data()) ? Info(locked.data())->biBitCount : Core(locked.data())->bcBitCount;
}

WORD CDib::GetNumColors() const {
  Locked locked(dib_);
  return locked ? orvo::dib::NumColors(locked.data()) : 0;
}

DWORD CDib::GetColorTableSize() const {
  Locked locked(dib_);
  return locked ? orvo::dib::ColorTableSize(locked.data()) : 0;
}

// Each Lock must be paired with an Unlock; GetBits expects the pointer Lock returns.
BYTE* CDib::Lock() const { return static_cast<BYTE*>(GlobalLock(dib_)); }

void CDib::Unlock() const { GlobalUnlock(dib_); }

BYTE* CDib::GetBits(BYTE* locked) const {
  if (!locked) return nullptr;
  // The offset is the header size plus the colour table size; for an 8-bit info DIB, that is 40 +
  // 1024 = 1064.
  return locked + *reinterpret_cast<const DWORD*>(locked) + orvo::dib::ColorTableSize(locked);
}

bool CDib::HoldsWholePicture() const {
  Locked locked(dib_);
  if (!locked) return false;
  const std::size_t size = GlobalSize(dib_);
  orvo::gdi::DibLayout layout;
  if (!orvo::gdi::ReadDibLayout(locked.data(), size, &layout)) return false;
  const std::size_t bitsOffset = static_cast<std::size_t>(GetBits(locked.data()) - locked.data());
  // The pixels must fit in the block from whichever offset is larger, the colour table's end or
  // the header size reported by ReadDibLayout. If they do not, CreateDeviceBitmap gives null
  // instead of reading past the block.
  return std::max(bitsOffset, layout.headerBytes) + layout.imageBytes <= size;
}

HBITMAP CDib::CreateDeviceBitmap(HPALETTE palette) const {
  if (!HoldsWholePicture()) return nullptr;
  Locked locked(dib_);
  if (!locked) return nullptr;
  HDC screen = GetDC(nullptr);
  HBITMAP bitmap;
  {
    PaletteOnDc selected(screen, palette, FALSE);
    // CBM_INIT fills the device bitmap from the block's pixels while the given palette is
    // realised; the caller owns and deletes the bitmap returned.
    bitmap = CreateDIBitmap(screen, reinterpret_cast<const BITMAPINFOHEADER*>(locked.data()), CBM_INIT,
                            GetBits(locked.data()), reinterpret_cast<const BITMAPINFO*>(locked.data()), DIB_RGB_COLORS);
  }
  ReleaseDC(nullptr, screen);
  return bitmap;
}
