// AVI files written stream by stream, with the AVIFile calls of the desktop
// video library: open, create a stream, make a compressed stream, set its
// picture format, write pictures, release. Built on libavformat's AVI
// muxer; "MSVC" compression goes through libavcodec's Video-1 encoder, a
// stream without a codec handler keeps the DIB rows as they are.
//
// Threads: one file and its streams are used by one thread at a time.
// Releasing the file writes the index and frees its streams.
#pragma once

#include "platform/base/wintypes.h"
#include "platform/sys/files.h"

struct AviFileState;
struct AviStreamState;
using PAVIFILE = AviFileState*;
using PAVISTREAM = AviStreamState*;

constexpr DWORD mmioFOURCC(char a, char b, char c, char d) {
  return DWORD(BYTE(a)) | DWORD(BYTE(b)) << 8 | DWORD(BYTE(c)) << 16 | DWORD(BYTE(d)) << 24;
}
constexpr DWORD streamtypeVIDEO = mmioFOURCC('v', 'i', 'd', 's');
constexpr UINT OF_WRITE = 0x0001;
constexpr UINT OF_CREATE = 0x1000;
constexpr DWORD AVIIF_KEYFRAME = 0x10;
constexpr DWORD AVICOMPRESSF_KEYFRAMES = 0x04;
constexpr DWORD AVICOMPRESSF_VALID = 0x08;
constexpr HRESULT AVIERR_OK = 0;
constexpr HRESULT AVIERR_ERROR = static_cast<HRESULT>(0x80044074);

struct AVISTREAMINFOW {
  DWORD fccType;
  DWORD fccHandler;
  DWORD dwFlags;
  DWORD dwCaps;
  WORD wPriority;
  WORD wLanguage;
  DWORD dwScale;
  DWORD dwRate;  // dwRate / dwScale pictures a second
  DWORD dwStart;
  DWORD dwLength;
  DWORD dwInitialFrames;
  DWORD dwSuggestedBufferSize;
  DWORD dwQuality;
  DWORD dwSampleSize;
  RECT rcFrame;
  DWORD dwEditCount;
  DWORD dwFormatChangeCount;
  WCHAR szName[64];
};

struct AVICOMPRESSOPTIONS {
  DWORD fccType;
  DWORD fccHandler;  // 0: uncompressed
  DWORD dwKeyFrameEvery;
  DWORD dwQuality;
  DWORD dwBytesPerSecond;
  DWORD dwFlags;
  LPVOID lpFormat;
  DWORD cbFormat;
  LPVOID lpParms;
  DWORD cbParms;
  DWORD dwInterleaveEvery;
};

// The library's version word (above 0x0109FFFF: the file calls work).
DWORD VideoForWindowsVersion();
void AVIFileInit();
void AVIFileExit();
// Creates (OF_CREATE | OF_WRITE) the file; nothing is written before the
// first picture.
HRESULT AVIFileOpenW(PAVIFILE* file, const wchar_t* fileName, UINT mode, void* handler);
HRESULT AVIFileCreateStreamW(PAVIFILE file, PAVISTREAM* stream, const AVISTREAMINFOW* info);
// A stream that compresses what is written to it with `options`' codec
// handler (only "MSVC"; 0 keeps the rows as they are).
HRESULT AVIMakeCompressedStream(PAVISTREAM* compressed, PAVISTREAM source, const AVICOMPRESSOPTIONS* options,
                                void* handler);
// The picture format: a BITMAPINFOHEADER (colour table after it), 24 or 32
// bits for a compressed stream.
HRESULT AVIStreamSetFormat(PAVISTREAM stream, LONG position, LPVOID format, LONG size);
HRESULT AVIStreamWrite(PAVISTREAM stream, LONG start, LONG samples, LPVOID buffer, LONG size, DWORD flags,
                       LONG* samplesWritten, LONG* bytesWritten);
ULONG AVIStreamRelease(PAVISTREAM stream);
// Finishes the file (trailer, index) and frees it with its streams.
ULONG AVIFileRelease(PAVIFILE file);
// The operator's choice of compression: no chooser is offered, so the
// options stay as they are (0: uncompressed) and the answer is yes.
BOOL AVISaveOptions(HWND owner, UINT flags, int streams, PAVISTREAM* stream, AVICOMPRESSOPTIONS** options);
