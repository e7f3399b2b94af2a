// CDib: one packed device-independent bitmap (header, colour table, pixel
// rows) in a movable memory block, with the operations that make one from
// a device bitmap, convert it to 24 bits, lay it out as a BMP file, read
// and save BMP files, paint it, capture the screen into it and put it on
// the clipboard.
#pragma once

#include <cstddef>

#include "platform/sys/global_memory.h"
#include "platform/ui/gdi/dib.h"

// Result codes of the write and read operations; 0 is also success.
enum DibError : WORD {
  kDibNotDib = 0,
  kDibNoMemory = 1,
  kDibReadError = 2,
  kDibLockError = 3,
  kDibOpenError = 4,
  kDibPaletteError = 5,
  kDibNoDc = 6,
  kDibNoDeviceBitmap = 7,
  kDibFileNotFound = 19,
  kDibInvalidHandle = 20,
  kDibGeneralError = 21,
};
constexpr WORD kDibSuccess = 0;

class CDib {
 public:
  CDib() = default;
  // Takes the block over.
  explicit CDib(HGLOBAL dib);
  CDib(CDib&& other) noexcept;
  CDib& operator=(CDib&& other) noexcept;
  // Copies the other object's block.
  CDib& operator=(const CDib& other);
  CDib(const CDib&) = delete;
  virtual ~CDib();

  // A DIB of the bitmap's pixels at `bitCount` bits (0: the bitmap's own)
  // with `compression` (BI_RGB, or BI_BITFIELDS at 16 or 32 bits). Returns
  // the block, also held here; null on failure (the object then holds no
  // DIB, or is unchanged when the bitmap cannot be read).
  HGLOBAL CreateFromBitmap(HBITMAP bitmap, HPALETTE palette, WORD bitCount, DWORD compression);
  // A 24-bit copy; it holds no DIB when the conversion fails.
  CDib ConvertTo24Bit() const;
  // Replaces this object's DIB by a copy of `dib` (which stays its owner's).
  void AttachCopy(HGLOBAL dib);
  // The BMP file image (file header, then the DIB) into `buffer` of
  // `capacity` bytes. kDibInvalidHandle without a DIB, kDibLockError when
  // the block cannot be locked, kDibGeneralError when the buffer is smaller
  // than BmpImageSize() or the DIB has no 40-byte header; the buffer is
  // untouched on every error.
  WORD WriteBmpImage(BYTE* buffer, std::size_t capacity);
  // Bytes of that image (the file size); 0 when none can be written.
  DWORD BmpImageSize() const;

  // A zeroed DIB with a 40-byte header; the bit count is rounded up to 1,
  // 4, 8 or 24 (above 24: 24). Replaces this object's block.
  HGLOBAL Create(int width, int height, WORD bitCount);
  // Takes a block over without reading its header; Detach gives it back.
  void Attach(HGLOBAL dib);
  HGLOBAL Detach();
  HGLOBAL GetHandle() const { return dib_; }
  BOOL IsEmpty() const { return dib_ == nullptr; }

  int GetWidth() const { return width_; }
  int GetHeight() const { return height_; }
  WORD GetBitCount() const;
  WORD GetNumColors() const;
  // Colour table bytes, the bit-field masks of a BI_BITFIELDS DIB included.
  DWORD GetColorTableSize() const;
  BYTE* Lock() const;
  void Unlock() const;
  // Address of the pixel rows in a locked block.
  BYTE* GetBits(BYTE* locked) const;

  // A device bitmap of the DIB (null on failure).
  HBITMAP CreateDeviceBitmap(HPALETTE palette = nullptr) const;

  // BMP files. Reading replaces the DIB and returns it; after any failure
  // the object holds none, null is returned and `error` tells why (a code
  // of 0 is then "not a DIB file"). Saving creates or truncates the file
  // and returns kDibSuccess or an error code; a file that could not be
  // written whole is removed.
  HGLOBAL ReadBmpFile(LPCWSTR path, WORD* error = nullptr);
  WORD SaveBmpFile(LPCWSTR path);

  // Paints the source part of the DIB into the destination rectangle,
  // stretched when the sizes differ. FALSE on failure.
  BOOL Paint(HDC dc, LPCRECT destination, LPCRECT source) const;
  BOOL Paint(HDC dc, POINT at) const;
  BOOL PaintToScreen(POINT at) const;

  // Screen pictures as device bitmaps: a screen rectangle (clipped to the
  // screen), scaled to width x height in the second form, or a window
  // (mode 1 the whole window, mode 2 its client area). Null when nothing
  // is left to copy.
  static HBITMAP CaptureScreenRect(const RECT& rect);
  static HBITMAP CaptureScreenRect(const RECT& rect, int width, int height);
  static HBITMAP CaptureWindow(HWND window, int mode);
  // The same pictures made into this object's DIB; null on failure.
  HGLOBAL CaptureScreen(const RECT& rect);
  HGLOBAL CaptureWindowToDib(HWND window, int mode);

  // Puts the DIB (and a device bitmap of it) on the clipboard; always 1.
  int CopyToClipboard(HWND owner) const;

  static const wchar_t* ErrorText(int code);
  // The text in a message box with the default caption and an error icon.
  static void ShowError(int code);

 private:
  // Whether the block holds the whole picture its header describes (the
  // header, colour table and every row), so that drawing it reads nothing
  // past the block.
  bool HoldsWholePicture() const;
  HGLOBAL TakeCapture(HBITMAP bitmap);
  void Replace(HGLOBAL dib);
  void ReadSize();

  HGLOBAL dib_ = nullptr;
  int width_ = 0;
  int height_ = 0;
};

namespace orvo::dib {
// Layout rules of a packed DIB header (info or core header).
DWORD ColorTableSize(const void* header);
WORD NumColors(const void* header);
DWORD RowBytes(int bitCount, int width);
}  // namespace orvo::dib
