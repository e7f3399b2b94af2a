/*
 * Writes device-independent pictures into an AVI file through the AVIFile calls. The constructor
 * sets ok_ false when the library version test fails. The first picture written fixes the width
 * and height, recreates the file, opens a raw video stream, settles the compression options and
 * wraps the raw stream in a compressed one whose format is the picture's header plus colour table.
 * Later pictures must match the first one's size and go in at the next sample index. Once a write
 * fails, ok_ stays false and every Add call returns 0.
 */
#include "platform/media/avifile/avi_file.h"

#include <vector>

#include "platform/sys/files.h"

namespace {

constexpr DWORD kVersionWithFileCalls = 0x0109FFFF;

// Bytes of the colour table that follows a DIB header.
DWORD ColourTableBytes(const BITMAPINFOHEADER& header) {
  // Above 8 bits there is no palette; BI_BITFIELDS adds three DWORD masks, which makes 12 bytes.
  // At 8 bits with biClrUsed 0 the table is 256 entries of 4 bytes, 1024 bytes in all.
  if (header.biBitCount > 8) return header.biCompression == BI_BITFIELDS ? 12 : 0;
  const DWORD colours = header.biClrUsed ? header.biClrUsed : 1u << header.biBitCount;
  return colours * sizeof(RGBQUAD);
}

DWORD PictureBytes(const BITMAPINFOHEADER& header) {
  const LONG height = header.biHeight < 0 ? -header.biHeight : header.biHeight;
  // Rows are padded to 4 bytes: width 10 at 24 bits gives (240 + 31) / 32 = 8 words, so 32 bytes a
  // row, times the height. The absolute height is used because a negative height only marks a
  // top-down picture.
  return DWORD(((header.biWidth * header.biBitCount + 31) / 32) * 4) * DWORD(height);
}

}  // namespace

CAVIFile::CAVIFile(const CString& fileName, int frameRate) : fileName_(fileName), frameRate_(frameRate) {
  // The destructor repeats the same version test before AVIFileExit, so Init and Exit always come
  // in pairs.
  if (VideoForWindowsVersion() > kVersionWithFileCalls) {
    AVIFileInit();
  } else {
    ok_ = false;
  }
}

CAVIFile::~CAVIFile() {
  // The compressed stream is released before the raw stream it wraps, and both are released before
  // the file.
  if (compressed_) AVIStreamRelease(compressed_);
  if (stream_) AVIStreamRelease(stream_);
  if (file_) AVIFileRelease(file_);
  if (VideoForWindowsVersion() > kVersionWithFileCalls) AVIFileExit();
}

// Both arguments are ignored. Setting optionsChosen_ here keeps StartFile from calling
// AVISaveOptions.
BOOL CAVIFile::CreateStream(int, int) {
  options_ = {};
  options_.fccType = streamtypeVIDEO;
  options_.fccHandler = mmioFOURCC('M', 'S', 'V', 'C');
  options_.dwKeyFrameEvery = 30;
  options_.dwQuality = 8000;
  options_.dwFlags = AVICOMPRESSF_KEYFRAMES | AVICOMPRESSF_VALID;
  optionsChosen_ = true;
  return TRUE;
}

bool CAVIFile::StartFile(const BITMAPINFO* info, int rate, DWORD pictureBytes) {
  DeleteFileW(fileName_);
  const BITMAPINFOHEADER& header = info->bmiHeader;
  const LONG height = header.biHeight < 0 ? -header.biHeight : header.biHeight;
  info_ = {};
  info_.fccType = streamtypeVIDEO;
  info_.dwScale = 1;
  // Pictures per second are the rate over a scale of 1; a rate of zero or less becomes 1.
  info_.dwRate = rate > 0 ? rate : 1;
  info_.dwSuggestedBufferSize = pictureBytes;
  info_.rcFrame = RECT{0, 0, header.biWidth, height};
  if (AVIFileOpenW(&file_, fileName_, OF_CREATE | OF_WRITE, nullptr) != AVIERR_OK ||
      AVIFileCreateStreamW(file_, &stream_, &info_) != AVIERR_OK) {
    return false;
  }
  // When CreateStream was never called, AVISaveOptions supplies the options; if it fails, the file
  // is not started.
  if (!optionsChosen_) {
    AVICOMPRESSOPTIONS* chosen[1] = {&options_};
    if (!AVISaveOptions(nullptr, 0, 1, &stream_, chosen)) return false;
    optionsChosen_ = true;
  }
  if (AVIMakeCompressedStream(&compressed_, stream_, &options_, nullptr) != AVIERR_OK) return false;
  // The stream format is the header plus its colour table, for example 40 + 1024 bytes for an
  // 8-bit picture with biClrUsed 0.
  const LONG formatBytes = static_cast<LONG>(header.biSize + ColourTableBytes(header));
  return AVIStreamSetFormat(compressed_, 0, const_cast<BITMAPINFO*>(info), formatBytes) == AVIERR_OK;
}

int CAVIFile::WritePicture(const BITMAPINFO* info, const BYTE* bits) {
  const BITMAPINFOHEADER& header = info->bmiHeader;
  const int height = header.biHeight < 0 ? -header.biHeight : header.biHeight;
  // Only the first picture starts the file. A later picture of another size returns 0 and leaves
  // ok_ set.
  if (count_ == 0) {
    width_ = header.biWidth;
    height_ = height;
    // The frame rate is pictures a second: the stream's rate over scale 1.
    if (!StartFile(info, frameRate_, PictureBytes(header))) {
      ok_ = false;
      return 0;
    }
  } else if (header.biWidth != width_ || height != height_) {
    return 0;
  }
  // count_ is the sample index, and every picture is written as a keyframe.
  if (AVIStreamWrite(compressed_, count_, 1, const_cast<BYTE*>(bits), static_cast<LONG>(PictureBytes(header)),
                     AVIIF_KEYFRAME, nullptr, nullptr) != AVIERR_OK) {
    ok_ = false;
    return 0;
  }
  ++count_;
  return 1;
}

int CAVIFile::AddFrameDib(HWND, BITMAPINFO* info, BYTE* bits) {
  if (!ok_ || !info || !bits) return 0;
  return WritePicture(info, bits);
}

int CAVIFile::AddPackedDib(BITMAPINFO* packed) {
  if (!ok_ || !packed) return 0;
  const BITMAPINFOHEADER& header = packed->bmiHeader;
  const int height = header.biHeight < 0 ? -header.biHeight : header.biHeight;
  // A size mismatch here answers -1, unlike the 0 of the other failures.
  if (count_ > 0 && (header.biWidth != width_ || height != height_)) return -1;
  // In a packed DIB the pixels follow the header and its colour table.
  const BYTE* bits = reinterpret_cast<const BYTE*>(packed) + header.biSize + ColourTableBytes(header);
  return WritePicture(packed, bits);
}

int CAVIFile::AddFrameBitmap(HBITMAP bitmap) {
  if (!ok_ || !bitmap) return 0;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  BITMAP picture{};
  if (!GetObject(bitmap, sizeof picture, &picture)) return 0;
  info.bmiHeader.biWidth = picture.bmWidth;
  info.bmiHeader.biHeight = picture.bmHeight;
  info.bmiHeader.biPlanes = 1;
  // The bitmap is fetched as a 24-bit DIB with a positive height, which means bottom-up rows.
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  std::vector<BYTE> bits(PictureBytes(info.bmiHeader));
  if (!GetDIBits(nullptr, bitmap, 0, picture.bmHeight, bits.data(), &info, DIB_RGB_COLORS)) return 0;
  const int saved = frameRate_;
  // The rate only matters when count_ is 0, because StartFile runs only for the first picture; the
  // caller's rate is restored afterwards.
  if (count_ == 0) frameRate_ = 15;  // bitmaps are always written at 15 a second
  const int result = WritePicture(&info, bits.data());
  frameRate_ = saved;
  return result;
}
