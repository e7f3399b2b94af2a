// Pictures (DIBs, device bitmaps) into an AVI file, one key-frame sample
// each, at a fixed frame rate: uncompressed, or Video-1 compressed once
// CreateStream chose it. The first picture fixes the size and creates the
// file; a picture of another size is refused. Any failure leaves the object
// not ok, and every later call does nothing.
//
// Threads: one thread at a time; the owner deletes it, which finishes the
// file.
#pragma once

#include "platform/base/cstring.h"
#include "platform/media/avifile/avifile.h"
#include "platform/ui/gdi/dib.h"

class CAVIFile {
 public:
  CAVIFile(const CString& fileName, int frameRate);
  virtual ~CAVIFile();
  CAVIFile(const CAVIFile&) = delete;
  CAVIFile& operator=(const CAVIFile&) = delete;

  // Chooses Video-1 ("MSVC"), a key frame every 30 pictures, quality 8000.
  virtual BOOL CreateStream(int width, int height);
  // 1 when the picture was written, 0 when refused or failed.
  virtual int AddFrameDib(HWND window, BITMAPINFO* info, BYTE* bits);
  virtual int AddFrameBitmap(HBITMAP bitmap);
  // A header, colour table and rows in one block; -1 for a picture of
  // another size.
  virtual int AddPackedDib(BITMAPINFO* packed);
  virtual BOOL IsOk() const { return ok_; }

 private:
  bool StartFile(const BITMAPINFO* info, int rate, DWORD pictureBytes);
  int WritePicture(const BITMAPINFO* info, const BYTE* bits);

  CString fileName_;
  int width_ = -1;
  int height_ = -1;
  int count_ = 0;
  bool ok_ = true;
  int frameRate_;
  PAVIFILE file_ = nullptr;
  PAVISTREAM stream_ = nullptr;
  PAVISTREAM compressed_ = nullptr;
  AVISTREAMINFOW info_{};
  AVICOMPRESSOPTIONS options_{};
  bool optionsChosen_ = false;
};
